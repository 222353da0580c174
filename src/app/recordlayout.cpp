// Building the recording window: its text boxes, group boxes, the observation list and the
// editing and sort buttons.
#include "app/detailcontrols.h"
#include "app/fixedfont.h"
#include "app/lightcurvecommands.h"
#include "app/listeditcontroller.h"
#include "app/recordlistdelegate.h"
#include "app/recordwindow.h"

#include "document/eventdocument.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QValidator>

#include <limits>

namespace {

// The rows of the observer's part stand closer than the style's spacing: its column is the
// window's tallest, and a 1920 x 1080 screen at 200 % leaves 540 px of height.
constexpr int CloseRows = 3;

// Degrees, minutes and seconds (or h, m, s) side by side in three columns of one row.
void AddInRow(QGridLayout* g, int row, int firstColumn, std::initializer_list<QWidget*> boxes) {
    int column = firstColumn;
    for (QWidget* box : boxes)
        g->addWidget(box, row, column++);
}

using E = obsfile::EventField;
using R = obsfile::RecordField;

// The labels "Date of the event", "Disappear (UT)" and "Reappear (UT)" share the tool tips of
// their boxes. The field table's tool tips are translated in its own context, "obsfile".
QString TipOf(E field) {
    return QCoreApplication::translate("obsfile", obsfile::LayoutOf(field).toolTip);
}
QString TipOf(R field) {
    return QCoreApplication::translate("obsfile", obsfile::LayoutOf(field).toolTip);
}

// What a single-line box can hold of a paste. A line break becomes a blank, since a record with
// a break inside would come back from the file as two lines; half of a surrogate pair, which no
// file encoding can hold, becomes the replacement character, so the box shows what will be
// stored. Nothing else is checked: every text is acceptable.
class SingleLineText : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            if (c == u'\r' && i + 1 < input.size() && input[i + 1] == u'\n') {
                input.replace(i, 2, QLatin1Char(' '));
                if (pos > i + 1)
                    --pos;
            } else if (c == u'\r' || c == u'\n') {
                input[i] = QLatin1Char(' ');
            } else if (c.isHighSurrogate() && i + 1 < input.size() && input[i + 1].isLowSurrogate()) {
                ++i;
            } else if (c.isSurrogate()) {
                input[i] = QChar::ReplacementCharacter;
            }
        }
        return Acceptable;
    }
};

// Column heads, each as wide as the box below it and centred, so it sits over its own box.
void AddHeads(QGridLayout* g, int row, int firstColumn, std::initializer_list<QLineEdit*> boxes,
              const QStringList& heads) {
    int column = firstColumn;
    auto head = heads.begin();
    for (QLineEdit* box : boxes) {
        auto* label = new QLabel(*head++);
        label->setObjectName(box->objectName() + QStringLiteral("Head"));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        label->setFixedWidth(box->width());
        g->addWidget(label, row, column++, Qt::AlignLeft);
    }
}

QLabel* Label(const QString& text, const QString& toolTip = QString()) {
    auto* label = new QLabel(text);
    label->setToolTip(toolTip);
    return label;
}

// A box per field of the table: its object name (the window's own: "txt" and the field's name,
// txtRAS for RAS), its tool tip, and a width for the field's characters (the boxes take longer
// entries too).
template <typename Layout> QLineEdit* NewBox(const Layout& field) {
    auto* box = new QLineEdit;
    box->setObjectName(QStringLiteral("txt") + QLatin1StringView(field.name));
    box->setToolTip(QCoreApplication::translate("obsfile", field.toolTip));
    // The boxes have no length limit (QLineEdit's own stops at 32767 characters).
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setValidator(new SingleLineText(box));
    const int digit = box->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    box->setFixedWidth(digit * (field.width + 1) + 12);
    return box;
}

} // namespace

void RecordWindow::createBoxes() {
    for (size_t i = 0; i < eventBoxes_.size(); ++i)
        eventBoxes_[i] = NewBox(obsfile::EventFields()[i]);
    for (size_t i = 0; i < recordBoxes_.size(); ++i)
        recordBoxes_[i] = NewBox(obsfile::RecordFields()[i]);
}

QGroupBox* RecordWindow::createEventDetails() {
    auto* group = new QGroupBox(tr("Event details"));
    auto* g = new QGridLayout(group);
    const auto row = [g](int r, const QString& title, const QString& sub, const QString& tip = QString()) {
        g->addWidget(Label(title, tip), r, 0);
        if (!sub.isEmpty())
            g->addWidget(Label(sub, tip), r, 1);
    };

    AddHeads(g, 0, 2, {box(E::Year), box(E::Month), box(E::Day)}, {tr("Year"), tr("Mth"), tr("Day")});
    row(1, tr("Date of the event"), QString(), TipOf(E::Year));
    AddInRow(g, 1, 2, {box(E::Year), box(E::Month), box(E::Day)});

    box(E::Asteroid)->setMinimumWidth(box(E::Asteroid)->width());
    box(E::Asteroid)->setMaximumWidth(QWIDGETSIZE_MAX);
    row(2, tr("Asteroid"), tr("Identifier"));
    g->addWidget(box(E::Asteroid), 2, 2, 1, 4);

    // Both motions on one row: the window has little height at 200 %.
    row(3, tr("Hourly motion"), tr("RA (sec)"));
    auto* motions = new QHBoxLayout;
    motions->addWidget(box(E::DRA));
    motions->addSpacing(8);
    motions->addWidget(Label(tr("Dec (\")")));
    motions->addWidget(box(E::DDec));
    motions->addStretch(1);
    g->addLayout(motions, 3, 2, 1, 4);

    row(4, tr("Parallax"), QString());
    g->addWidget(box(E::Parallax), 4, 2, 1, 2);
    g->addWidget(Label(tr("\"")), 4, 4);

    row(5, tr("Star"), tr("Identifier"));
    g->addWidget(box(E::Star), 5, 2, 1, 3);

    AddHeads(g, 6, 2, {box(E::RAH), box(E::RAM), box(E::RAS)}, {tr("h"), tr("m"), tr("s")});
    row(7, tr("RA(2000)"), QString());
    AddInRow(g, 7, 2, {box(E::RAH), box(E::RAM), box(E::RAS)});

    AddHeads(g, 8, 2, {box(E::DD), box(E::DM), box(E::DS)}, {tr("\u00b0"), tr("'"), tr("\"")});
    row(9, tr("Dec (2000)"), QString());
    AddInRow(g, 9, 2, {box(E::DD), box(E::DM), box(E::DS)});

    g->setRowStretch(10, 1);
    g->setColumnStretch(5, 1);
    return group;
}

QWidget* RecordWindow::createObservationList() {
    auto* panel = new QWidget;
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Label(tr("Recorded Observations")));

    list_ = new QListView;
    list_->setObjectName(QStringLiteral("lstObs"));
    list_->setToolTip(tr("List all the records"));
    list_->setModel(document_.linesModel());
    // The document's selection, which the plot window sets when a chord is clicked.
    QItemSelectionModel* own = list_->selectionModel();
    list_->setSelectionModel(document_.lineSelection());
    delete own;
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A fixed-pitch font lines up the columns of the 60-character lines.
    list_->setFont(FixedPitchFont());
    list_->setUniformItemSizes(true); // a file may bring tens of thousands of lines
    list_->setItemDelegate(new RecordListDelegate(list_));
    // The style draws no focus frame around a list without a current line: the frame here shows
    // where typing goes, of the same width focused or not, so that nothing moves.
    list_->setStyleSheet(QStringLiteral("QListView { border: 2px solid palette(mid); }"
                                        "QListView:focus { border: 2px solid palette(highlight); }"));
    const int digit = QFontMetrics(list_->font()).horizontalAdvance(QLatin1Char('0'));
    const int frame = 2 * list_->frameWidth() + list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    list_->setMinimumWidth(digit * int(RecordListDelegate::HeaderText().size() + 1) + frame + 8);
    // Three lines at the least (a 200 % screen has little height), more where there is room.
    list_->setMinimumHeight(QFontMetrics(list_->font()).height() * 3 + frame);
    v->addWidget(createListHeader());
    // One line stays selected: a Ctrl+click on it must not leave a current line unselected.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        QItemSelectionModel* selection = list_->selectionModel();
        if (!selection->hasSelection() && selection->currentIndex().isValid()) {
            const QSignalBlocker block(selection);
            selection->select(selection->currentIndex(), QItemSelectionModel::Select);
            list_->viewport()->update();
        }
    });
    v->addWidget(list_, 1);
    return panel;
}

// The names of the list's columns, in the list's font, each over the column the list's delegate
// draws its fields in. The lines themselves stay as the file holds them.
QWidget* RecordWindow::createListHeader() {
    auto* header = new QLabel(RecordListDelegate::HeaderText());
    header->setObjectName(QStringLiteral("lstObsHeader"));
    header->setFont(list_->font());
    header->setTextFormat(Qt::PlainText);
    // An item view's text stands in by the frame and the focus frame's margin plus one pixel.
    const int inset =
        list_->frameWidth() + list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1;
    header->setContentsMargins(inset, 0, 0, 0);
    return header;
}

QGroupBox* RecordWindow::createObserverLocation() {
    auto* group = new QGroupBox(tr("Observer location"));
    auto* g = new QGridLayout(group);
    g->setVerticalSpacing(CloseRows);
    g->addWidget(Label(tr("Observer Name")), 0, 0);
    g->addWidget(box(R::Name), 0, 1, 1, 3);

    g->addWidget(Label(tr("Longitude (east)")), 1, 0);
    AddInRow(g, 1, 1, {box(R::LongD), box(R::LongM), box(R::LongS)});

    g->addWidget(Label(tr("Latitude")), 2, 0);
    AddInRow(g, 2, 1, {box(R::LatD), box(R::LatM), box(R::LatS)});

    g->addWidget(Label(tr("Altitude (m)")), 3, 0);
    g->addWidget(box(R::Alt), 3, 1);
    g->setColumnStretch(4, 1);
    return group;
}

QGroupBox* RecordWindow::createEventTimes() {
    auto* group = new QGroupBox(tr("Event Times"));
    auto* g = new QGridLayout(group);
    g->setVerticalSpacing(CloseRows);
    AddHeads(g, 0, 1, {box(R::TdH), box(R::TdM), box(R::TdS)}, {tr("h"), tr("m"), tr("s")});

    g->addWidget(Label(tr("Disappear (UT)"), TipOf(R::TdS)), 1, 0);
    AddInRow(g, 1, 1, {box(R::TdH), box(R::TdM), box(R::TdS)});

    g->addWidget(Label(tr("Reappear (UT)"), TipOf(R::TdS)), 2, 0);
    AddInRow(g, 2, 1, {box(R::TrH), box(R::TrM), box(R::TrS)});
    g->setRowStretch(3, 1);
    g->setColumnStretch(4, 1);
    return group;
}

QGroupBox* RecordWindow::createAddEdit() {
    auto* group = new QGroupBox(tr("Add / Edit   Observations"));
    auto* g = new QGridLayout(group);
    g->setVerticalSpacing(CloseRows);
    // The location over the times, the buttons beside them and the details under all: narrow
    // enough that the plot window has room beside this one on a 1920 screen, and low enough for
    // a 960 x 540 screen (1920 x 1080 at 200 %).
    g->addWidget(createObserverLocation(), 0, 0);
    g->addWidget(createEventTimes(), 1, 0);
    details_ = new DetailControls;
    g->addWidget(details_, 2, 0, 1, 3);
    lightCurves_ = new LightCurveCommands(document_, dialogs_, this);
    details_->addBesideAccuracies(lightCurves_->button());

    // Each command a lambda of its own, not a pointer to a member: with the sanitizers, GCC 12
    // warns (falsely) that a captured pointer to a member may be used uninitialised.
    const auto button = [this](const char* name, const QString& caption, std::function<void()> command) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this,
                [this, b, command = std::move(command)] { RunCommand(this, dialogs_, b->text(), command); });
        return b;
    };
    addButton_ = button("cmdAdd", tr("Add as new record"), [this] { listEditing_->addRecord(); });
    replaceButton_ =
        button("cmdEdit", tr("Replace selected record"), [this] { listEditing_->replaceRecord(); });
    deleteButton_ =
        button("cmdDelete", tr("Delete selected record"), [this] { listEditing_->deleteRecord(); });
    renumberButton_ =
        button("cmdReNumber", tr("Re-Number the records"), [this] { listEditing_->renumberRecords(); });
    sortByNumberButton_ = button("cmdSortNumber", tr("by Number"), [this] { listEditing_->sortByNumber(); });
    sortByNameButton_ = button("cmdSortName", tr("by Name"), [this] { listEditing_->sortByName(); });
    sortByDistanceButton_ =
        button("cmdSortDistance", tr("by Distance"), [this] { listEditing_->sortByDistance(); });

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {addButton_, replaceButton_, deleteButton_, renumberButton_})
        buttons->addWidget(b);
    buttons->addWidget(createSortButtons());
    buttons->addStretch(1);
    g->addLayout(buttons, 0, 1, 2, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);
    return group;
}

QGroupBox* RecordWindow::createSortButtons() {
    auto* group = new QGroupBox(tr("Sort observations"));
    auto* v = new QVBoxLayout(group);
    for (QPushButton* b : {sortByNumberButton_, sortByNameButton_, sortByDistanceButton_})
        v->addWidget(b);
    v->addStretch(1);
    return group;
}
