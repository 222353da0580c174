#pragma once

#include <QWidget>

// The program's short guide, opened by F1 (and by Help, which sends F1).
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    /// The guide as HTML.
    static QString GuideText();
};
