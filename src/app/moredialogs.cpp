// The questions of Dialogs beyond a message box and one file: their plain forms, and the Qt form
// of each.
#include "app/dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "app/fixedfont.h"

namespace {

// The index of the first filter of "Desc (*.a *.b);;..." whose patterns take the name.
int filterOf(const QString& filters, const QString& path) {
    const QStringList parts = filters.split(QStringLiteral(";;"));
    // The pattern captures the extension after each "*.", so "Data (*.dat *.obs)" yields dat and
    // obs. An entry such as "All (*.*)" yields nothing, since the second star is no word
    // character, and so is never the match. Being static, it is compiled once.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    // Only the text after the last dot counts: "run.tar.gz" is looked up as "gz".
    const QString suffix = QFileInfo(path).suffix();
    for (int i = 0; i < parts.size(); ++i)
        for (const QRegularExpressionMatch& m : pattern.globalMatch(parts[i]))
            if (m.captured(1).compare(suffix, Qt::CaseInsensitive) == 0)
                return i;
    // A name with no extension, or with one that no filter lists, counts as the first filter.
    return 0;
}

// The setup shared by the three Qt file questions. Each caller sets the file mode itself
// afterwards, since that is where they differ.
void prepare(QFileDialog& dialog, const Dialogs::FileRequest& request) {
    dialog.setAcceptMode(request.forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The sense is inverted here: the request says whether to ask before overwriting, the Qt
    // option says not to.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.selectNameFilter(request.filter.section(QStringLiteral(";;"), 0, 0));
}

} // namespace

// The plain form asks for one file through chooseFile, so the list holds at most one path; an
// empty list means nothing was chosen.
QStringList Dialogs::chooseFiles(QWidget* parent, const FileRequest& request) {
    const std::optional<QString> path = chooseFile(parent, request);
    return path ? QStringList{*path} : QStringList();
}

std::optional<QString> Dialogs::chooseFolder(QWidget* parent, const FileRequest& request) {
    return chooseFile(parent, request);
}

// chooseFile reports no filter, so the index is worked out from the chosen name: with "Text
// (*.txt);;Data (*.dat *.obs)", the path "run.OBS" gives 1, as case is ignored.
std::optional<Dialogs::FileChoice> Dialogs::chooseFileAndFilter(QWidget* parent, const FileRequest& request) {
    const std::optional<QString> path = chooseFile(parent, request);
    if (!path)
        return std::nullopt;
    return FileChoice{*path, filterOf(request.filter, *path)};
}

// Answers as if the user had accepted, leaving the printer's settings untouched.
bool Dialogs::setUpPrinter(QWidget*, QPrinter&) {
    return true;
}

bool QtDialogs::setUpPrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// Accepts the starting value without asking; the limits are not applied to it.
std::optional<int> Dialogs::chooseNumber(QWidget*, const QString&, const QString&, int value, int, int) {
    return value;
}

// Hands the starting values back as they came, without matching their count to the labels.
std::optional<QStringList> Dialogs::fillForm(QWidget*, const QString&, const QString&, const QStringList&,
                                             const QStringList& values) {
    return values;
}

// Fits three outcomes into a message box, whose text must therefore explain what Yes and No stand
// for. Cancel is the default button, and any answer other than Yes or No adds nothing.
Dialogs::ImportChoice Dialogs::reviewImport(QWidget* parent, const QString& text) {
    const QString question = text + tr("\r\nYes: add all. No: add those without problems.");
    switch (message(parent, Icon::Question, question, Yes | No | Cancel, Cancel)) {
    case Yes:
        return ImportChoice::All;
    case No:
        return ImportChoice::WithoutProblems;
    default:
        return ImportChoice::Cancel;
    }
}

QStringList QtDialogs::chooseFiles(QWidget* parent, const FileRequest& request) {
    QFileDialog dialog(parent, request.title, request.initialFolder, request.filter);
    prepare(dialog, request);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

std::optional<QString> QtDialogs::chooseFolder(QWidget* parent, const FileRequest& request) {
    QFileDialog dialog(parent, request.title, request.initialFolder);
    prepare(dialog, request);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<Dialogs::FileChoice> QtDialogs::chooseFileAndFilter(QWidget* parent,
                                                                  const FileRequest& request) {
    QFileDialog dialog(parent, request.title, request.initialFolder, request.filter);
    prepare(dialog, request);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() ||
        dialog.selectedFiles().first().isEmpty())
        return std::nullopt;
    // The index follows the filter the user picked, not the name typed: with "Text (*.txt);;Data
    // (*.dat)", Data picked and "a.txt" typed gives 1, where the plain form gives 0. A filter text
    // not found in the list gives -1, which is raised to 0.
    const int filter = int(request.filter.split(QStringLiteral(";;")).indexOf(dialog.selectedNameFilter()));
    return FileChoice{dialog.selectedFiles().first(), qMax(filter, 0)};
}

std::optional<int> QtDialogs::chooseNumber(QWidget* parent, const QString& title, const QString& label,
                                           int value, int minimum, int maximum) {
    bool ok = false;
    // getInt returns a number even when cancelled, so only the flag tells a cancel from an
    // accepted value.
    const int n = QInputDialog::getInt(parent, title, label, value, minimum, maximum, 1, &ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The list in a fixed-pitch box that scrolls, and the three answers as buttons of their own.
Dialogs::ImportChoice QtDialogs::reviewImport(QWidget* parent, const QString& text) {
    QDialog dialog(parent);
    dialog.setWindowTitle(tr("Tessarc"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QPlainTextEdit(text, &dialog);
    list->setReadOnly(true);
    // Without wrapping, each line of the text stays on one row and its columns line up in the
    // fixed-pitch font.
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setFont(FixedPitchFont());
    list->setMinimumSize(720, 360);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* all = buttons->addButton(tr("Add all"), QDialogButtonBox::AcceptRole);
    QPushButton* good = buttons->addButton(tr("Add those without problems"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    // Enter takes the cautious way of adding, whereas the plain form's default is Cancel.
    good->setDefault(true);
    layout->addWidget(buttons);
    // Both adding buttons have the accept role, so the dialog's result alone cannot tell them
    // apart; the handler remembers which one was clicked.
    QAbstractButton* pressed = nullptr;
    QObject::connect(buttons, &QDialogButtonBox::clicked, &dialog, [&](QAbstractButton* b) {
        pressed = b;
        b == all || b == good ? dialog.accept() : dialog.reject();
    });
    if (dialog.exec() != QDialog::Accepted)
        return ImportChoice::Cancel;
    // The dialog is accepted only through the handler above, by one of two buttons, so a press
    // that is not "all" must be the other.
    return pressed == all ? ImportChoice::All : ImportChoice::WithoutProblems;
}

std::optional<QStringList> QtDialogs::fillForm(QWidget* parent, const QString& title, const QString& note,
                                               const QStringList& labels, const QStringList& values) {
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    if (!note.isEmpty()) {
        auto* text = new QLabel(note, &dialog);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    auto* form = new QFormLayout;
    QList<QLineEdit*> boxes;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // value(i) gives an empty string past the end, so three labels with two values leave the
        // third box blank; surplus values are ignored.
        auto* box = new QLineEdit(values.value(i), &dialog);
        box->setMinimumWidth(240);
        form->addRow(labels[i], box);
        boxes << box;
    }
    // The form layout was made without a parent; adding it here passes its ownership to the
    // dialog's layout.
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The texts are copied out in label order while the dialog still exists, because the boxes are
    // destroyed with it.
    QStringList texts;
    for (QLineEdit* box : boxes)
        texts << box->text();
    return texts;
}
