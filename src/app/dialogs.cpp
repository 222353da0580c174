#include "app/dialogs.h"

#include "app/fixedfont.h"

#include "common/columns.h"
#include "obsfile/records.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <new>

namespace {

QMessageBox::Icon ToQt(Dialogs::Icon icon) {
    switch (icon) {
    case Dialogs::Icon::Stop:
        return QMessageBox::Critical;
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    case Dialogs::Icon::Exclamation:
        return QMessageBox::Warning;
    case Dialogs::Icon::Information:
        break;
    }
    return QMessageBox::Information;
}

struct ButtonPair {
    Dialogs::Button ours;
    QMessageBox::StandardButton qt;
};

// The order in which the buttons appear follows the platform's button layout, not this table.
constexpr ButtonPair Buttons[] = {
    {Dialogs::Ok, QMessageBox::Ok}, {Dialogs::Cancel, QMessageBox::Cancel}, {Dialogs::Yes, QMessageBox::Yes},
    {Dialogs::No, QMessageBox::No}, {Dialogs::Save, QMessageBox::Save},
};

} // namespace

void RunCommand(QWidget* parent, Dialogs& dialogs, const QString& caption,
                const std::function<void()>& command) {
    try {
        command();
        return;
    } catch (const std::bad_alloc&) {
    }
    QString name = caption;
    name.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
    name = name.trimmed();
    if (name.endsWith(QChar(0x2026)))
        name.chop(1);
    try {
        dialogs.message(parent, Dialogs::Icon::Stop,
                        Dialogs::tr("There is not enough memory to complete \"%1\". The command has been "
                                    "stopped; the data are as they were before it.")
                            .arg(name),
                        Dialogs::Ok, Dialogs::Ok);
    } catch (const std::bad_alloc&) {
        // Not even the message fits: the command has ended all the same, and the window goes on.
    }
}

QString MessageText(const QString& text) {
    constexpr qsizetype Longest = 500, Kept = 200;
    const qsizetype n = common::CharCount(text);
    if (n <= Longest)
        return text;
    return common::Columns(text, 1, Kept) + Dialogs::tr("... (%1 characters in all)").arg(n);
}

bool ConfirmCuts(QWidget* parent, Dialogs& dialogs, const std::vector<obsfile::FieldCut>& cuts) {
    if (cuts.empty())
        return true;
    const QString crLf = QStringLiteral("\r\n");
    QString text = Dialogs::tr("These entries do not fit their fields and would be stored cut:") + crLf;
    for (const obsfile::FieldCut& cut : cuts) {
        text +=
            crLf +
            Dialogs::tr("%1: typed \"%2\", stored \"%3\"").arg(cut.label, MessageText(cut.typed), cut.stored);
    }
    text += crLf + crLf + Dialogs::tr("Store them cut anyway? Choose No to go back and edit them.");
    return dialogs.message(parent, Dialogs::Icon::Exclamation, text, Dialogs::Yes | Dialogs::No,
                           Dialogs::No) == Dialogs::Yes;
}

Dialogs::Button QtDialogs::message(QWidget* parent, Icon icon, const QString& text, int buttons,
                                   Button defaultButton) {
    QMessageBox box(ToQt(icon), tr("Tessarc"), text, QMessageBox::NoButton, parent);
    return ask(box, buttons, defaultButton);
}

Dialogs::Button Dialogs::recordMessage(QWidget* parent, Icon icon, const QString& question,
                                       const QString& record, int buttons, Button defaultButton) {
    return message(parent, icon, question + QStringLiteral("\r\n\r\n") + record, buttons, defaultButton);
}

// The record keeps its blanks and its columns: preformatted, in the lists' fixed-pitch font.
Dialogs::Button QtDialogs::recordMessage(QWidget* parent, Icon icon, const QString& question,
                                         const QString& record, int buttons, Button defaultButton) {
    const QString html =
        QStringLiteral("<p>%1</p><pre style=\"font-family: '%2'\">%3</pre>")
            .arg(question.toHtmlEscaped(), FixedPitchFont().family(), record.toHtmlEscaped());
    QMessageBox box(ToQt(icon), tr("Tessarc"), html, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::RichText);
    return ask(box, buttons, defaultButton);
}

Dialogs::Button QtDialogs::ask(QMessageBox& box, int buttons, Button defaultButton) {
    for (const ButtonPair& b : Buttons) {
        if (buttons & b.ours)
            box.addButton(b.qt);
    }
    // "Save As..." has no standard button of its own.
    QPushButton* saveAs =
        (buttons & SaveAs) ? box.addButton(tr("Save As\u2026"), QMessageBox::ActionRole) : nullptr;
    for (const ButtonPair& b : Buttons) {
        if (b.ours == defaultButton)
            box.setDefaultButton(b.qt);
    }
    if (saveAs && defaultButton == SaveAs)
        box.setDefaultButton(saveAs);
    // Escape or the title bar's close button backs out: Cancel where the box has one, else No,
    // else the default button. Never an answer that writes or changes something unasked.
    const Button escape = (buttons & Cancel) ? Cancel : (buttons & No) ? No : defaultButton;
    for (const ButtonPair& b : Buttons) {
        if (b.ours == escape)
            box.setEscapeButton(box.button(b.qt));
    }
    const int pressed = box.exec();
    if (saveAs && box.clickedButton() == saveAs)
        return SaveAs;
    for (const ButtonPair& b : Buttons) {
        if (pressed == b.qt)
            return b.ours;
    }
    return escape;
}

std::optional<QString> QtDialogs::chooseFile(QWidget* parent, const FileRequest& request) {
    QFileDialog dialog(parent, request.title, request.initialFolder, request.filter);
    dialog.setAcceptMode(request.forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt's own dialog matches name filters without regard to case, so "*.OBS" also lists ".obs"
    // files, and it refuses a name in a folder that does not exist.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    // Qt's dialog adds the suffix to the chosen name before it asks about overwriting it.
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.selectNameFilter(request.filter.section(QStringLiteral(";;"), 0, 0));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}
