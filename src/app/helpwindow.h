#pragma once

#include <QWidget>

// The program's short guide, opened by F1 (and by Help, which sends F1).
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    /// The guide as HTML.
    static QString GuideText();

    /// Shows `window`, creating it as a window of `parent` the first time, and brings it to the
    /// front. Each main window keeps its own guide window.
    static void ShowFor(HelpWindow*& window, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
