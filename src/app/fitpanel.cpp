#include "app/fitpanel.h"
#include "results/astrometryreport.h"

#include "app/dialogs.h"
#include "app/fitsummary.h"
#include "common/number.h"
#include "document/documentcommands.h"
#include "document/eventdocument.h"
#include "document/fitmodel.h"
#include "document/observerlistmodel.h"
#include "fit/chords.h"
#include "fit/report.h"
#include "obsfile/details.h"
#include "obsfile/fields.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <iterator>

namespace {

const char* const NoFitYet = QT_TRANSLATE_NOOP("FitPanel", "No fit yet: Fit, Fit ellipse (Ctrl+F).");

const char* const Columns[] = {
    QT_TRANSLATE_NOOP("FitPanel", "Record"),       QT_TRANSLATE_NOOP("FitPanel", "Observer"),
    QT_TRANSLATE_NOOP("FitPanel", "End"),          QT_TRANSLATE_NOOP("FitPanel", "Residual (km)"),
    QT_TRANSLATE_NOOP("FitPanel", "Residual (s)"), QT_TRANSLATE_NOOP("FitPanel", "σ (km)")};

// The column headers as shown.
QStringList ColumnTitles() {
    QStringList titles;
    for (const char* c : Columns)
        titles << FitPanel::tr(c);
    return titles;
}

// The clock's choices are the words the record's clock= holds (or its absence): typed or picked,
// they go into the file as they stand, and so are not translated.
const QString Fixed = QStringLiteral("fixed");

// The rows of the residuals table in sight when the panel opens where the window has the room,
// and at the panel's least height.
constexpr int ShownResidualRows = 12;
constexpr int LeastResidualRows = 3;
// The lines of the figures in sight at the panel's least height.
constexpr int LeastFigureLines = 3;

// The figures and the editors under them, scrolled where the panel is lower than they are: the
// panel's least height, and so the window's, stays a few lines however many lines a fit has to
// say (a line for each miss, clock and warning), and a window that opened as high as the screen
// keeps its height when the panel appears. As high as all its contents at a width, so that the
// panel opens showing them unscrolled where the window has the room.
class FiguresArea : public QScrollArea {
public:
    // `contents` from the start, so that every size asked of the area has them to measure.
    FiguresArea(QWidget* contents, QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        setWidget(contents);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const int h = widget()->heightForWidth(width);
        return h >= 0 ? h : widget()->sizeHint().height();
    }
    QSize sizeHint() const override { return widget()->sizeHint(); }
    // As wide as the editors with a scroll bar beside them.
    QSize minimumSizeHint() const override {
        return {widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width(),
                LeastFigureLines * fontMetrics().lineSpacing()};
    }
};

// The detail edits take nullopt as the order to remove a key, so an emptied box clears the detail
// instead of writing one without a value.
std::optional<QString> ValueOrClear(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

FitPanel::FitPanel(FitModel& model, EventDocument& document, QMainWindow& window, Dialogs& dialogs,
                   QItemSelectionModel& observers)
    : QDockWidget(tr("Ellipse fit"), &window), model_(model), document_(document), dialogs_(dialogs),
      observers_(observers), observerList_(*qobject_cast<ObserverListModel*>(observers.model())) {
    setObjectName(QStringLiteral("fitPanel"));
    auto* body = new QWidget(this);
    summary_ = new QLabel(tr(NoFitYet), body);
    summary_->setObjectName(QStringLiteral("lblFitResult"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_->setWordWrap(true);
    // The panel keeps its width whatever a fit has to say: a refit does not move the plot.
    QSizePolicy wrapped(QSizePolicy::Ignored, QSizePolicy::Preferred);
    wrapped.setHeightForWidth(true);
    summary_->setSizePolicy(wrapped);
    summary_->setToolTip(tr("PA: the position angle of the major axis, measured from north through "
                            "east. The Orientation box turns the other way: orientation = "
                            "\u2212PA modulo 180."));
    residuals_ = new QTableWidget(0, int(std::size(Columns)), body);
    residuals_->setObjectName(QStringLiteral("tblResiduals"));
    residuals_->setHorizontalHeaderLabels(ColumnTitles());
    residuals_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    residuals_->setSelectionBehavior(QAbstractItemView::SelectRows);
    residuals_->verticalHeader()->hide();
    // Every column in sight without scrolling, and a few rows at the least (the panel opens with
    // a dozen where the window has the room).
    residuals_->verticalHeader()->setDefaultSectionSize(residuals_->fontMetrics().height() + 6);
    // Sized to their contents once a table is filled, not at every cell: a header that resizes
    // itself to its contents measures every row at each change of a cell, so that filling the
    // table of a 901-record event took minutes. The widths are those of the rows in sight (the
    // cells of a column are much alike; a column can still be widened by hand), so that a fit of
    // many records costs no measuring of every row.
    residuals_->horizontalHeader()->setResizeContentsPrecision(0);
    residuals_->resizeColumnsToContents();
    residuals_->horizontalHeader()->setStretchLastSection(true);
    residuals_->setMinimumHeight(residuals_->horizontalHeader()->sizeHint().height() +
                                 LeastResidualRows * residuals_->verticalHeader()->defaultSectionSize() +
                                 2 * residuals_->frameWidth());
    residuals_->setToolTip(
        tr("Each end's residual against the fitted ellipse, observed minus fitted, and its σ. Along "
           "the track (the default) a timing error moves an end along its track, as these residuals "
           "measure it; radial residuals, as most published fits take them, weigh it as if it lay "
           "along the radius, so their σ are conservative (too wide). Greyed rows: records left "
           "out of the fit (fit=no), against its ellipse."));
    auto* copy = new QPushButton(tr("Copy residuals"), body);
    copy->setObjectName(QStringLiteral("cmdCopyResiduals"));
    connect(copy, &QPushButton::clicked, this, [this] {
        guarded(tr("Copy residuals"), [this] { QApplication::clipboard()->setText(residualsText()); });
    });
    // The figures at the left, the residuals at the right, under the plot and its controls: the
    // plot keeps the window's width and the table has room for all its columns.
    auto* figures = new QWidget;
    auto* column = new QVBoxLayout(figures);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(summary_);
    column->addLayout(createEditors(figures));
    column->addStretch(1);
    column->addWidget(copy);
    auto* layout = new QHBoxLayout(body);
    layout->addWidget(new FiguresArea(figures, body), 2);
    layout->addWidget(residuals_, 3);
    setWidget(body);
    window.addDockWidget(Qt::BottomDockWidgetArea, this);
    // Hidden until the first fit (or "Show fit panel"), so the window opens with its designed
    // layout; the window keeps its boxes beside the plot while the panel is docked.
    hide();
    createMenu(window);
    connect(&model_, &FitModel::resultChanged, this, &FitPanel::resultCame);
    connect(&model_, &FitModel::cleared, this, &FitPanel::clear);
    connect(&document_, &EventDocument::headerDetailsChanged, this, &FitPanel::showLimb);
    connect(&document_, &EventDocument::fileChanged, this, &FitPanel::showLimb);
    connect(&document_, &EventDocument::linesChanged, this, &FitPanel::showClock);
    connect(&observers_, &QItemSelectionModel::currentChanged, this, [this] {
        followSelection();
        showClock();
    });
    connect(&observerList_, &ObserverListModel::useInFitRequested, this, [this](int row, bool used) {
        guarded(tr("Use in fit"), [this, row, used] { observerTicked(row, used); });
    });
    showLimb();
    showClock();
}

// The limb allowance box and the selected record's clock, with a line for an entry refused.
QLayout* FitPanel::createEditors(QWidget* body) {
    auto* form = new QFormLayout;
    limb_ = new QLineEdit(body);
    limb_->setObjectName(QStringLiteral("txtLimb"));
    limb_->setToolTip(tr("Added to the uncertainty of every end, km: the header's limb=. "
                         "Empty: none."));
    connect(limb_, &QLineEdit::editingFinished, this,
            [this] { guarded(tr("Limb allowance"), [this] { limbEdited(); }); });
    form->addRow(tr("Limb allowance (km)"), limb_);
    clock_ = new QComboBox(body);
    clock_->setObjectName(QStringLiteral("cboClock"));
    clock_->setEditable(true);
    clock_->setInsertPolicy(QComboBox::NoInsert);
    clock_->addItems({Fixed, QStringLiteral("free")});
    clock_->setToolTip(tr("The clock of the record selected in the list: fixed, free (the fit "
                          "finds its offset), or free within a 1-sigma prior of so many seconds."));
    // A pick from the list and a typed entry (Enter, or leaving the box) alike.
    const auto clockEntered = [this] { guarded(tr("Clock"), [this] { clockEdited(); }); };
    connect(clock_, &QComboBox::activated, this, clockEntered);
    connect(clock_->lineEdit(), &QLineEdit::editingFinished, this, clockEntered);
    form->addRow(tr("Clock:"), clock_);
    note_ = new QLabel(body);
    note_->setObjectName(QStringLiteral("lblFitNote"));
    note_->setWordWrap(true);
    form->addRow(note_);
    return form;
}

// Another event opened (or a new one): no fit to show.
void FitPanel::clear() {
    summary_->setText(tr(NoFitYet));
    residuals_->setRowCount(0);
    emit marksChanged();
}

void FitPanel::createMenu(QMainWindow& window) {
    QMenu* menu = window.menuBar()->addMenu(tr("F&it"));
    auto add = [&](const char* name, const QString& caption, bool checkable) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        return a;
    };
    QAction* ellipse = add("mnuFitEllipse", tr("Fit ellipse"), false);
    ellipse->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(ellipse, &QAction::triggered, this,
            [this, ellipse] { guarded(ellipse->text(), [this] { model_.fit(false); }); });
    connect(add("mnuFitCircle", tr("Fit a circle"), false), &QAction::triggered, this,
            [this] { guarded(tr("Fit a circle"), [this] { model_.fit(true); }); });
    menu->addSeparator();
    holdOrientation_ = add("mnuHoldOrientation", tr("Hold orientation"), true);
    holdRatio_ = add("mnuHoldRatio", tr("Hold axis ratio"), true);
    menu->addSeparator();
    auto* modes = new QActionGroup(this);
    radialResiduals_ = add("mnuResidualsRadial", tr("Radial residuals"), true);
    QAction* track = add("mnuResidualsTrack", tr("Residuals along the track"), true);
    radialResiduals_->setToolTip(
        tr("Radial residuals, as most published fits: their σ are conservative, since a timing "
           "error moves an end along its track and not along the radius."));
    menu->setToolTipsVisible(true);
    modes->addAction(radialResiduals_);
    modes->addAction(track);
    track->setChecked(true);
    menu->addSeparator();
    connect(add("mnuApplyClocks", tr("Apply clock corrections"), false), &QAction::triggered, this,
            [this] { guarded(tr("Apply clock corrections"), [this] { model_.applyClockCorrections(); }); });
    refitOnChange_ = add("mnuRefit", tr("Refit when the observations change"), true);
    connect(refitOnChange_, &QAction::toggled, &model_, &FitModel::setRefitOnChange);
    connect(&model_, &FitModel::refitOnChangeChanged, refitOnChange_, &QAction::setChecked);
    menu->addSeparator();
    showEnvelope_ = add("mnuShowEnvelope", tr("Show ±1σ envelope"), true);
    connect(showEnvelope_, &QAction::toggled, this, &FitPanel::marksChanged);
    QAction* panel = toggleViewAction();
    panel->setObjectName(QStringLiteral("mnuShowFitPanel"));
    panel->setText(tr("Show fit panel"));
    menu->addAction(panel);
    for (QAction* choice : {holdOrientation_, holdRatio_, radialResiduals_})
        connect(choice, &QAction::toggled, this, &FitPanel::takeChoices);
    takeChoices();
}

// The model fits, and refits, with the menu's choices as they stand.
void FitPanel::takeChoices() {
    FitModel::Choices choices;
    choices.holdOrientation = holdOrientation_->isChecked();
    choices.holdRatio = holdRatio_->isChecked();
    choices.residuals = radialResiduals_->isChecked() ? fit::ResidualMode::Radial : fit::ResidualMode::Track;
    model_.setChoices(choices);
}

// The result, or why there is none; the intervals of an estimate shown change the marks only
// through the envelope.
void FitPanel::resultCame(bool intervals) {
    showResult();
    const bool appearing = isHidden();
    show();
    // As low as it can be with all it holds at the window's width, leaving the plot all the
    // height it can have; where the window is lower than that, the plot keeps its least height
    // and the panel scrolls.
    if (auto* window = qobject_cast<QMainWindow*>(parentWidget()); appearing && window) {
        const int chrome = sizeHint().height() - widget()->sizeHint().height();
        const QMargins margins = widget()->layout()->contentsMargins();
        const int table =
            residuals_->minimumHeight() +
            (ShownResidualRows - LeastResidualRows) * residuals_->verticalHeader()->defaultSectionSize();
        const int wanted =
            std::max(table + margins.top() + margins.bottom(), widget()->heightForWidth(window->width())) +
            chrome;
        window->resizeDocks({this}, {wanted}, Qt::Vertical);
    }
    if (!intervals || showEnvelope_->isChecked())
        emit marksChanged();
}

plot::FitMarks FitPanel::marks() const {
    if (!model_.stands())
        return {};
    return plot::FitMarksOf(model_.result(), showEnvelope_->isChecked());
}

void FitPanel::showResult() {
    const fit::Result& r = model_.result();
    if (!r.ok) {
        summary_->setText(tr("No fit: ") + r.message);
        residuals_->setRowCount(0);
        return;
    }
    QStringList lines = FitSummary::Lines(r, document_.reduction().ChordLabel, model_.intervalsPending());
    lines << results::AstrometrySummary(
        results::AstrometryOf(document_.data().dataSet(), document_.data().headerLine(),
                              document_.eventTexts(), document_.lines(), document_.reduction(), r));
    summary_->setText(lines.join(u'\n'));
    showResiduals();
}

// The residuals of the ends used, then greyed those of the records left out.
void FitPanel::showResiduals() {
    const reduce::Reduction& red = document_.reduction();
    const std::vector<fit::Residual>& unused = model_.unusedResiduals();
    residuals_->setRowCount(int(model_.result().residuals.size() + unused.size()));
    int i = 0;
    for (const std::vector<fit::Residual>* list : {&model_.result().residuals, &unused})
        for (const fit::Residual& e : *list) {
            const QStringList cells = {red.ChordLabel.value(e.row),
                                       red.Observers.value(e.row).mid(4).trimmed(),
                                       e.disappearance ? tr("D", "the end: disappearance")
                                                       : tr("R", "the end: reappearance"),
                                       QString::number(e.km, 'f', 3),
                                       e.seconds ? QString::number(*e.seconds, 'f', 3) : QStringLiteral("-"),
                                       QString::number(e.sigma, 'f', 3)};
            for (int c = 0; c < int(cells.size()); ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                if (list == &unused)
                    item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
                residuals_->setItem(i, c, item);
            }
            ++i;
        }
    residuals_->resizeColumnsToContents();
    // Sized to their contents, the columns leave the last one as narrow as its cells until the
    // table is next resized: it takes the rest of the width again at once.
    residuals_->horizontalHeader()->setStretchLastSection(false);
    residuals_->horizontalHeader()->setStretchLastSection(true);
}

// An observer ticked off gets fit=no on its line, ticked on loses it (one undoable change each),
// and a fit made of this event is made again at once. The list shows the tick once the edited
// line is reduced, on the next turn of the loop.
void FitPanel::observerTicked(int row, bool used) {
    QString error;
    const FitModel::UseEdit edit = model_.setUsedInFit(row, used, &error);
    if (edit == FitModel::UseEdit::Refused) { // other text after the fixed columns: the tick stays
        summary_->setText(error);
        return;
    }
    // The ticked record stays the selected one through the reduction that follows.
    if (edit == FitModel::UseEdit::Done)
        document_.lineSelection()->setCurrentIndex(document_.linesModel()->index(row, 0),
                                                   QItemSelectionModel::ClearAndSelect);
}

void FitPanel::showLimb() {
    // The text is shown as the header has it, not as a parsed number, so an unreadable value stays
    // visible. limbShown_ keeps it for limbEdited to compare with, since editingFinished also
    // comes when the user merely leaves the box.
    limbShown_ = obsfile::LastValue(
        obsfile::ReadTail(document_.data().headerLine(), obsfile::HeaderDetailColumn).items,
        obsfile::KeyName(obsfile::HeaderKey::Limb));
    limb_->setText(limbShown_);
}

// A box still as shown changes nothing (a value that does not read stays as written); empty
// clears limb=.
void FitPanel::limbEdited() {
    const QString text = limb_->text().trimmed();
    if (text == limbShown_)
        return;
    if (!text.isEmpty() && !obsfile::DetailValueReads(obsfile::KeyName(obsfile::HeaderKey::Limb), text)) {
        note_->setText(tr("The entry \"%1\" in \"Limb allowance (km)\" cannot be read. Give a "
                          "number of km, 0 or more, with a period for decimals and no exponent.")
                           .arg(text));
        return;
    }
    QString error;
    if (!document_.setHeaderDetail(obsfile::HeaderKey::Limb, ValueOrClear(text), &error)) {
        note_->setText(error);
        return;
    }
    note_->clear();
}

void FitPanel::showClock() {
    clockRow_ = observerList_.lineRow(observers_.currentIndex());
    const bool shown = clockRow_ >= 0 && clockRow_ < document_.lineCount();
    clockShown_.clear();
    if (shown) {
        clockShown_ =
            obsfile::LastRecordValues(document_.lines()[clockRow_])[size_t(obsfile::RecordKey::Clock)];
        if (clockShown_.isEmpty())
            clockShown_ = Fixed;
    }
    clock_->setEnabled(shown);
    clock_->setCurrentIndex(clock_->findText(clockShown_));
    clock_->setEditText(clockShown_);
}

// "fixed" (or nothing) clears the record's clock=, "free" or a number of seconds above 0 sets it.
void FitPanel::clockEdited() {
    const QString text = clock_->currentText().trimmed();
    if (clockRow_ < 0 || clockRow_ >= document_.lineCount() || text == clockShown_)
        return;
    const QString key = obsfile::KeyName(obsfile::RecordKey::Clock);
    const std::optional<QString> value = ValueOrClear(text == Fixed ? QString() : text);
    if (value && !obsfile::DetailValueReads(key, *value)) {
        note_->setText(tr("The entry \"%1\" in \"Clock\" cannot be read. Choose fixed or free, "
                          "or give the 1-sigma of its prior in seconds above 0, with a period for "
                          "decimals and no exponent.")
                           .arg(text));
        return;
    }
    const QString line = document_.lines()[clockRow_];
    QString error;
    const std::optional<QString> edited = obsfile::EditRecordDetails(line, {{key, value}}, &error);
    if (!edited) {
        note_->setText(error);
        return;
    }
    note_->clear();
    if (*edited == line)
        return;
    // The record becomes the document's selected one, as a click on its chord makes it: the
    // reduction that follows rebuilds the observer list around that selection.
    document_.lineSelection()->setCurrentIndex(document_.linesModel()->index(clockRow_, 0),
                                               QItemSelectionModel::ClearAndSelect);
    const QString name = value ? tr("Free the clock of record %1") : tr("Fix the clock of record %1");
    document_.undoStack()->beginMacro(name.arg(RecordNumberOf(line)));
    document_.replaceLine(clockRow_, *edited);
    document_.undoStack()->endMacro();
}

void FitPanel::followSelection() {
    const QString label =
        obsfile::RecordNumberField(observers_.currentIndex().data().toString()).trimmed().toString();
    residuals_->clearSelection();
    for (int i = 0; i < residuals_->rowCount(); ++i)
        if (residuals_->item(i, 0)->text() == label) {
            residuals_->selectRow(i);
            residuals_->scrollToItem(residuals_->item(i, 0));
        }
}

QString FitPanel::summaryText() const {
    return summary_->text();
}

QString FitPanel::residualsText() const {
    QString text = ColumnTitles().join(u'\t') + QStringLiteral("\r\n");
    for (int i = 0; i < residuals_->rowCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < residuals_->columnCount(); ++c)
            cells << residuals_->item(i, c)->text();
        text += cells.join(u'\t') + QStringLiteral("\r\n");
    }
    return text;
}

void FitPanel::guarded(const QString& caption, const std::function<void()>& command) {
    // Only std::bad_alloc is caught on this way; a command must deal with other exceptions itself.
    // The main window is the parent of the message.
    RunCommand(parentWidget(), dialogs_, caption, command);
}
