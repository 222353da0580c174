// Building the recording window: its text boxes, group boxes, the observation list and the
// editing and sort buttons.
#include "app/fixedfont.h"
#include "app/recordwindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QValidator>

#include <limits>

namespace {

// Degrees, minutes and seconds (or h, m, s) side by side in three columns of one row.
void AddInRow(QGridLayout* g, int row, int firstColumn, std::initializer_list<QWidget*> boxes) {
    int column = firstColumn;
    for (QWidget* box : boxes)
        g->addWidget(box, row, column++);
}

const QString DateTip = QStringLiteral("Date of the Event. Important for analysis of observations.");
const QString PersonalEquationTip = QStringLiteral("Specify the time corrected for Personal Equation");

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

QLabel* Label(const QString& text, const QString& toolTip = QString()) {
    auto* label = new QLabel(text);
    label->setToolTip(toolTip);
    return label;
}

} // namespace

QLineEdit* frmRecordObservation::addBox(const char* name, int chars, const QString& toolTip) {
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(toolTip);
    // The boxes have no length limit (QLineEdit's own stops at 32767 characters).
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setValidator(new SingleLineText(box));
    // Wide enough for the field's characters; the boxes take longer entries too.
    const int digit = box->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    box->setFixedWidth(digit * (chars + 1) + 12);
    return box;
}

QGroupBox* frmRecordObservation::createEventDetails() {
    auto* group = new QGroupBox(QStringLiteral("Event details"));
    auto* g = new QGridLayout(group);
    const auto row = [g](int r, const QString& title, const QString& sub, const QString& tip = QString()) {
        g->addWidget(Label(title, tip), r, 0);
        if (!sub.isEmpty())
            g->addWidget(Label(sub, tip), r, 1);
    };

    txtYear = addBox("txtYear", 4, DateTip);
    txtMonth = addBox("txtMonth", 2, DateTip);
    txtDay = addBox("txtDay", 2, DateTip);
    g->addWidget(Label(QStringLiteral(" Year   Mth  Day")), 0, 2, 1, 3);
    row(1, QStringLiteral("Date of the event"), QString(), DateTip);
    AddInRow(g, 1, 2, {txtYear, txtMonth, txtDay});

    txtAsteroid = addBox("txtAsteroid", 20, QStringLiteral("Asteroid identifier. Used only for information"));
    txtAsteroid->setMinimumWidth(txtAsteroid->width());
    txtAsteroid->setMaximumWidth(QWIDGETSIZE_MAX);
    row(2, QStringLiteral("Asteroid"), QStringLiteral("Identifier"));
    g->addWidget(txtAsteroid, 2, 2, 1, 4);

    txtDRA = addBox("txtDRA", 6,
                    QStringLiteral("Hourly motion in RA, units - secs of time.  Value is critical for the "
                                   "analysis of the observations"));
    txtDDec = addBox("txtDDec", 6,
                     QStringLiteral("Hourly motion in Dec, units - arcsecs. Value is critical for the "
                                    "analysis of the observations"));
    row(3, QStringLiteral("Hourly motion"), QStringLiteral("RA (sec)"));
    g->addWidget(txtDRA, 3, 2, 1, 2);
    row(4, QString(), QStringLiteral("Dec (\")"));
    g->addWidget(txtDDec, 4, 2, 1, 2);

    txtParallax = addBox("txtParallax", 6,
                         QStringLiteral("Parallax of the asteroid, in arcsecs. Value is critical for the "
                                        "analysis of the observations."));
    row(5, QStringLiteral("Parallax"), QString());
    g->addWidget(txtParallax, 5, 2, 1, 2);
    g->addWidget(Label(QStringLiteral("\"")), 5, 4);

    txtStar = addBox("txtStar", 10, QStringLiteral("Star identifier. Used only for information"));
    row(6, QStringLiteral("Star"), QStringLiteral("Identifier"));
    g->addWidget(txtStar, 6, 2, 1, 3);

    txtRAH = addBox("txtRAH", 2);
    txtRAM = addBox("txtRAM", 2);
    txtRAS = addBox("txtRAS", 6);
    g->addWidget(Label(QStringLiteral("  h     m      s")), 7, 2, 1, 3);
    row(8, QStringLiteral("RA(2000)"), QString());
    AddInRow(g, 8, 2, {txtRAH, txtRAM, txtRAS});

    txtDD = addBox("txtDD", 3);
    txtDM = addBox("txtDM", 2);
    txtDS = addBox("txtDS", 5);
    g->addWidget(Label(QStringLiteral("  \u00b0     '      \"")), 9, 2, 1, 3);
    row(10, QStringLiteral("Dec (2000)"), QString());
    AddInRow(g, 10, 2, {txtDD, txtDM, txtDS});

    g->setRowStretch(11, 1);
    g->setColumnStretch(5, 1);
    return group;
}

QWidget* frmRecordObservation::createObservationList() {
    auto* panel = new QWidget;
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Label(QStringLiteral("Recorded Observations")));

    lstObs = new QListWidget;
    lstObs->setObjectName(QStringLiteral("lstObs"));
    lstObs->setToolTip(QStringLiteral("List all the records"));
    lstObs->setSelectionMode(QAbstractItemView::SingleSelection);
    // A fixed-pitch font lines up the columns of the 60-character lines.
    lstObs->setFont(FixedPitchFont());
    lstObs->setUniformItemSizes(true); // a file may bring tens of thousands of lines
    const int digit = QFontMetrics(lstObs->font()).horizontalAdvance(QLatin1Char('0'));
    const int frame = 2 * lstObs->frameWidth() + lstObs->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    lstObs->setMinimumWidth(digit * 62 + frame + 8);
    lstObs->setMinimumHeight(QFontMetrics(lstObs->font()).height() * 12);
    connect(lstObs, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            selectionChanged();
    });
    // One line stays selected: a Ctrl+click on it must not leave a current line unselected.
    connect(lstObs, &QListWidget::itemSelectionChanged, this, [this] {
        if (lstObs->selectedItems().isEmpty() && lstObs->currentItem()) {
            const QSignalBlocker block(lstObs);
            lstObs->currentItem()->setSelected(true);
        }
    });
    v->addWidget(lstObs, 1);
    return panel;
}

QGroupBox* frmRecordObservation::createObserverLocation() {
    auto* group = new QGroupBox(QStringLiteral("Observer location"));
    auto* g = new QGridLayout(group);
    txtName = addBox("txtName", 16);
    g->addWidget(Label(QStringLiteral("Observer Name")), 0, 0);
    g->addWidget(txtName, 0, 1, 1, 3);

    txtLongD = addBox("txtLongD", 4);
    txtLongM = addBox("txtLongM", 2);
    txtLongS = addBox("txtLongS", 4);
    g->addWidget(Label(QStringLiteral("Longitude (east)")), 1, 0);
    AddInRow(g, 1, 1, {txtLongD, txtLongM, txtLongS});

    txtLatD = addBox("txtLatD", 3);
    txtLatM = addBox("txtLatM", 2);
    txtLatS = addBox("txtLatS", 4);
    g->addWidget(Label(QStringLiteral("Latitude")), 2, 0);
    AddInRow(g, 2, 1, {txtLatD, txtLatM, txtLatS});

    txtAlt = addBox("txtAlt", 4);
    g->addWidget(Label(QStringLiteral("Altitude (m)")), 3, 0);
    g->addWidget(txtAlt, 3, 1);
    g->setColumnStretch(4, 1);
    return group;
}

QGroupBox* frmRecordObservation::createEventTimes() {
    auto* group = new QGroupBox(QStringLiteral("Event Times"));
    auto* g = new QGridLayout(group);
    g->addWidget(Label(QStringLiteral("  h     m      s")), 0, 1, 1, 3);

    txtTdH = addBox("txtTdH", 2);
    txtTdM = addBox("txtTdM", 2);
    txtTdS = addBox("txtTdS", 5, PersonalEquationTip);
    g->addWidget(Label(QStringLiteral("Disappear (UT)"), PersonalEquationTip), 1, 0);
    AddInRow(g, 1, 1, {txtTdH, txtTdM, txtTdS});

    txtTrH = addBox("txtTrH", 2);
    txtTrM = addBox("txtTrM", 2);
    txtTrS = addBox("txtTrS", 5, PersonalEquationTip);
    g->addWidget(Label(QStringLiteral("Reappear (UT)"), PersonalEquationTip), 2, 0);
    AddInRow(g, 2, 1, {txtTrH, txtTrM, txtTrS});
    g->setRowStretch(3, 1);
    g->setColumnStretch(4, 1);
    return group;
}

QGroupBox* frmRecordObservation::createAddEdit() {
    auto* group = new QGroupBox(QStringLiteral("Add / Edit   Observations"));
    auto* g = new QGridLayout(group);
    g->addWidget(createObserverLocation(), 0, 0);
    g->addWidget(createEventTimes(), 0, 1);

    const auto button = [this](const char* name, const QString& caption,
                               void (frmRecordObservation::*command)()) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, command);
        return b;
    };
    cmdAdd = button("cmdAdd", QStringLiteral("Add as new record"), &frmRecordObservation::addRecord);
    cmdEdit =
        button("cmdEdit", QStringLiteral("Replace selected record"), &frmRecordObservation::replaceRecord);
    cmdDelete =
        button("cmdDelete", QStringLiteral("Delete selected record"), &frmRecordObservation::deleteRecord);
    cmdReNumber = button("cmdReNumber", QStringLiteral("Re-Number the records"),
                         &frmRecordObservation::renumberRecords);
    cmdSortNumber = button("cmdSortNumber", QStringLiteral("by Number"), &frmRecordObservation::sortByNumber);
    cmdSortName = button("cmdSortName", QStringLiteral("by Name"), &frmRecordObservation::sortByName);
    cmdSortDistance =
        button("cmdSortDistance", QStringLiteral("by Distance"), &frmRecordObservation::sortByDistance);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdDelete, cmdReNumber})
        buttons->addWidget(b);
    buttons->addStretch(1);
    g->addLayout(buttons, 0, 2);
    g->addWidget(createSortButtons(), 0, 3);
    g->setColumnStretch(4, 1);
    return group;
}

QGroupBox* frmRecordObservation::createSortButtons() {
    auto* group = new QGroupBox(QStringLiteral("Sort observations"));
    auto* v = new QVBoxLayout(group);
    for (QPushButton* b : {cmdSortNumber, cmdSortName, cmdSortDistance})
        v->addWidget(b);
    v->addStretch(1);
    return group;
}
