#pragma once

#include "app/dialogs.h"

#include <QList>
#include <QQueue>
#include <QTest>

#include <functional>
#include <new>
#include <optional>
#include <utility>

// Answers the program's message boxes and file choices from a queue and records what was asked.
// A dialog the test did not script fails the test.
class ScriptedDialogs : public Dialogs {
public:
    struct Message {
        Icon icon;
        QString text;
        int buttons;
        Button defaultButton;
        QString record; ///< a record question's record, shown apart from the text
    };

    QList<Message> messages;
    QList<FileRequest> fileRequests;

    void answer(Button button) { messageAnswers_.enqueue(button); }
    void choose(const QString& path) { fileAnswers_.enqueue(path); }
    void cancelChooser() { fileAnswers_.enqueue(std::nullopt); }
    /// The next form is left with these texts (nothing: cancelled).
    void fill(const std::optional<QStringList>& texts) { formAnswers_.enqueue(texts); }
    QList<QStringList> formValues; ///< what each form offered
    /// The next chooser with filters answers with this filter left chosen, whatever the name;
    /// without it, the filter is the one the name's extension matches.
    void leaveFilter(int filter) { filterAnswer_ = filter; }
    /// The next printer dialog is accepted or cancelled; `look` (when given) sees its printer.
    void answerPrinter(bool accept, std::function<void(QPrinter&)> look = {}) {
        printerAnswers_.enqueue({accept, std::move(look)});
    }
    /// The next file chooser fails as an allocation inside the command would: std::bad_alloc.
    void failChooserAllocation() { failAllocation_ = true; }

    bool allAnswersUsed() const {
        return messageAnswers_.isEmpty() && fileAnswers_.isEmpty() && formAnswers_.isEmpty() &&
               printerAnswers_.isEmpty();
    }
    void clear() {
        messages.clear();
        fileRequests.clear();
        messageAnswers_.clear();
        filterAnswer_.reset();
        fileAnswers_.clear();
        formAnswers_.clear();
        formValues.clear();
    }

    Button message(QWidget*, Icon icon, const QString& text, int buttons, Button defaultButton) override {
        messages.append({icon, text, buttons, defaultButton, QString()});
        if (messageAnswers_.isEmpty()) {
            QTest::qFail(qPrintable(QStringLiteral("unexpected message box: ") + text), __FILE__, __LINE__);
            return defaultButton;
        }
        return messageAnswers_.dequeue();
    }

    // A record question is recorded with its record apart, so a test sees what the fixed font shows.
    Button recordMessage(QWidget* parent, Icon icon, const QString& question, const QString& record,
                         int buttons, Button defaultButton) override {
        const Button answer = message(parent, icon, question, buttons, defaultButton);
        messages.last().record = record;
        return answer;
    }

    std::optional<QString> chooseFile(QWidget*, const FileRequest& request) override {
        fileRequests.append(request);
        if (std::exchange(failAllocation_, false))
            throw std::bad_alloc();
        if (fileAnswers_.isEmpty()) {
            QTest::qFail(qPrintable(QStringLiteral("unexpected file chooser: ") + request.title), __FILE__,
                         __LINE__);
            return std::nullopt;
        }
        return fileAnswers_.dequeue();
    }

    std::optional<QStringList> fillForm(QWidget*, const QString& title, const QString&, const QStringList&,
                                        const QStringList& values) override {
        formValues.append(values);
        if (formAnswers_.isEmpty()) {
            QTest::qFail(qPrintable(QStringLiteral("unexpected form: ") + title), __FILE__, __LINE__);
            return std::nullopt;
        }
        return formAnswers_.dequeue();
    }

    std::optional<FileChoice> chooseFileAndFilter(QWidget* parent, const FileRequest& request) override {
        std::optional<FileChoice> choice = Dialogs::chooseFileAndFilter(parent, request);
        if (choice && filterAnswer_)
            choice->filter = *filterAnswer_;
        filterAnswer_.reset();
        return choice;
    }

    bool setUpPrinter(QWidget*, QPrinter& printer) override {
        if (printerAnswers_.isEmpty()) {
            QTest::qFail("unexpected printer dialog", __FILE__, __LINE__);
            return false;
        }
        const auto [accept, look] = printerAnswers_.dequeue();
        if (look)
            look(printer);
        return accept;
    }

private:
    QQueue<std::pair<bool, std::function<void(QPrinter&)>>> printerAnswers_;
    QQueue<std::optional<QStringList>> formAnswers_;
    std::optional<int> filterAnswer_;
    QQueue<Button> messageAnswers_;
    QQueue<std::optional<QString>> fileAnswers_;
    bool failAllocation_ = false;
};
