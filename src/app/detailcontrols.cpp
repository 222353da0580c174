#include "app/detailcontrols.h"

#include "astro/astro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using obsfile::RecordKey;

constexpr const char* Seconds = QT_TRANSLATE_NOOP(
    "DetailControls", "Give a number of seconds above 0, with a period for decimals and no exponent.");
constexpr const char* Time =
    QT_TRANSLATE_NOOP("DetailControls", "Give the time as H:M:S in UT, for example 21:14:05.5.");

} // namespace

// Every key of the table has an entry here; the switch has no default, so a new key does not
// build until it is given a control or, like the light curve's keys, none (edited elsewhere).
// The row lays the controls out in the order of the key table.
DetailControls::Control DetailControls::ControlOf(RecordKey key) {
    using K = ControlKind;
    switch (key) {
    case RecordKey::Result:
        return {K::Choice, "cboResult", QT_TR_NOOP("Result"),
                QT_TR_NOOP("Whether the star was seen to disappear")};
    case RecordKey::SigmaD:
        return {K::Box, "txtSigmaD", QT_TR_NOOP("\u00b1D (s)"),
                QT_TR_NOOP("1-sigma accuracy of the disappearance time, seconds"), Seconds};
    case RecordKey::SigmaR:
        return {K::Box, "txtSigmaR", QT_TR_NOOP("\u00b1R (s)"),
                QT_TR_NOOP("1-sigma accuracy of the reappearance time, seconds"), Seconds};
    case RecordKey::Start:
        return {K::Box,
                "txtStart",
                QT_TR_NOOP("Start (UT)"),
                QT_TR_NOOP("When observing started, H:M:S UT of the event date"),
                Time,
                10,
                true};
    case RecordKey::End:
        return {K::Box,
                "txtEnd",
                QT_TR_NOOP("End (UT)"),
                QT_TR_NOOP("When observing stopped, H:M:S UT (earlier than the start: the next day)"),
                Time,
                10};
    case RecordKey::Exposure:
        return {K::Box, "txtExposure", QT_TR_NOOP("Exposure (s)"),
                QT_TR_NOOP("Exposure (integration) time, seconds"), Seconds};
    case RecordKey::Datum:
        return {K::Choice,
                "cboDatum",
                QT_TR_NOOP("Datum"),
                QT_TR_NOOP("Geodetic datum of the observer's position"),
                "",
                6,
                true};
    case RecordKey::Offset:
        return {K::Box, "txtClock", QT_TR_NOOP("Clock correction (s)"),
                QT_TR_NOOP("Seconds added to every time of the record before it is reduced"),
                QT_TR_NOOP("Give a number of seconds (a minus sign allowed), with a period for decimals and "
                           "no exponent.")};
    case RecordKey::Fit:
        return {K::Check, "chkUseInFit", QT_TR_NOOP("Use in fit"),
                QT_TR_NOOP("Unchecked: the record's ends are left out of the ellipse fit")};
    case RecordKey::Clock:
    case RecordKey::LightCurve:
    case RecordKey::LcColumn:
    case RecordKey::LcTime:
    case RecordKey::LcDelay:
    case RecordKey::LcRaw:
    case RecordKey::Detectable:
        return {};
    }
    return {};
}

namespace {

QString datumName(int n) {
    float dX, dY, dZ, f, a;
    std::string name;
    astro::DatumParameters(int16_t(n), dX, dY, dZ, f, a, name);
    return QString::fromStdString(name);
}

// The items of a choice after its default (text, value); the default's value is empty.
QList<std::pair<QString, QString>> ChoicesOf(RecordKey key) {
    QList<std::pair<QString, QString>> items;
    if (key == RecordKey::Datum)
        for (int n = 0; n <= 20; ++n)
            items.append({datumName(n), n == 0 ? QString() : QString::number(n)});
    else
        for (const char* word :
             {QT_TRANSLATE_NOOP("DetailControls", "(from the times)"),
              QT_TRANSLATE_NOOP("DetailControls", "positive"),
              QT_TRANSLATE_NOOP("DetailControls", "negative"), QT_TRANSLATE_NOOP("DetailControls", "unsure")})
            // The value is the word the file holds; only its caption is translated.
            items.append({DetailControls::tr(word), items.isEmpty() ? QString() : QString::fromLatin1(word)});
    return items;
}

QWidget* NewControl(const DetailControls::Control& c, int digit) {
    QWidget* w = nullptr;
    switch (c.kind) {
    case DetailControls::ControlKind::Choice:
        w = new QComboBox;
        break;
    case DetailControls::ControlKind::Box:
        w = new QLineEdit;
        // Of a fixed width, so the rows ask for no more room than they use; a longer value scrolls.
        w->setFixedWidth(digit * c.digits + 12);
        break;
    case DetailControls::ControlKind::Check:
        w = new QCheckBox(DetailControls::tr(c.label));
        static_cast<QCheckBox*>(w)->setChecked(true);
        break;
    case DetailControls::ControlKind::None:
        return nullptr;
    }
    w->setObjectName(QString::fromLatin1(c.name));
    w->setToolTip(DetailControls::tr(c.toolTip));
    return w;
}

// The tool tip is copied once, so the buddy's must be set before this call.
QLabel* label(const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text);
    l->setBuddy(buddy);
    l->setToolTip(buddy->toolTip());
    return l;
}

} // namespace

DetailControls::DetailControls(QWidget* parent) : QWidget(parent) {
    // Three rows (the accuracies; the interval and exposure; the datum, clock and fit): one row
    // would make the window too wide to leave the plot window room beside it.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(3);
    auto* row = new QHBoxLayout;
    rows->addLayout(row);
    firstRow_ = row;
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (const obsfile::RecordKeyEntry& e : obsfile::RecordKeys) {
        const Control c = ControlOf(e.key);
        QWidget* w = NewControl(c, digit);
        if (!w)
            continue;
        controls_[size_t(e.key)] = w;
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (const auto& [text, value] : ChoicesOf(e.key))
                combo->addItem(text, value);
        if (c.startsRow) {
            row->addStretch(1);
            row = new QHBoxLayout;
            rows->addLayout(row);
        }
        if (c.kind != ControlKind::Check)
            row->addWidget(label(tr(c.label), w));
        row->addWidget(w);
    }
    row->addStretch(1);
    showLine(QString());
}

QComboBox* DetailControls::result() const {
    return qobject_cast<QComboBox*>(controls_[size_t(RecordKey::Result)]);
}

QComboBox* DetailControls::datum() const {
    return qobject_cast<QComboBox*>(controls_[size_t(RecordKey::Datum)]);
}

QCheckBox* DetailControls::useInFit() const {
    return qobject_cast<QCheckBox*>(controls_[size_t(RecordKey::Fit)]);
}

void DetailControls::addBesideAccuracies(QWidget* widget) {
    firstRow_->insertWidget(firstRow_->count() - 1, widget); // before the stretch
}

QLineEdit* DetailControls::box(RecordKey key) const {
    return qobject_cast<QLineEdit*>(controls_[size_t(key)]);
}

QList<QWidget*> DetailControls::walk() const {
    QList<QWidget*> order;
    for (QWidget* w : controls_)
        if (w)
            order.append(w);
    return order;
}

QString DetailControls::HelpList() {
    QString list = QStringLiteral("<ul>\n");
    for (const obsfile::RecordKeyEntry& e : obsfile::RecordKeys)
        if (const Control c = ControlOf(e.key); c.kind != ControlKind::None) {
            QString what = tr(c.toolTip);
            what[0] = what[0].toLower();
            list += QStringLiteral("<li><b>%1</b> (<tt>%2=</tt>): %3.</li>\n")
                        .arg(tr(c.label).toHtmlEscaped(), obsfile::KeyName(e.key), what.toHtmlEscaped());
        }
    return list + QStringLiteral("</ul>\n");
}

// A value the combo does not list (one that did not read) gets an item of its own, so that it is
// shown and written back as it was.
void DetailControls::loadCombo(QComboBox* combo, const QString& value, qsizetype choices) {
    while (combo->count() > choices)
        combo->removeItem(combo->count() - 1);
    int index = 0;
    if (!value.isEmpty()) {
        index = combo->findData(value);
        if (index <= 0) {
            combo->addItem(value + tr(" (does not read)"), value);
            index = combo->count() - 1;
        }
    }
    combo->setCurrentIndex(index);
}

void DetailControls::showLine(const QString& line) {
    // Only the values the controls show are read: a click on a line of megabytes stays quick.
    const std::array<QString, obsfile::RecordKeyCount> values = obsfile::LastRecordValues(line);
    shown_.clear();
    for (const obsfile::RecordKeyEntry& e : obsfile::RecordKeys) {
        QWidget* w = controls_[size_t(e.key)];
        const QString& loaded = values[size_t(e.key)];
        if (auto* combo = qobject_cast<QComboBox*>(w))
            // datum=0 is WGS84, the default entry, and is written back as it stands while shown.
            loadCombo(combo, e.key == RecordKey::Datum && loaded == u"0" ? QString() : loaded,
                      ChoicesOf(e.key).size());
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            check->setChecked(loaded != u"no");
        else if (auto* b = qobject_cast<QLineEdit*>(w))
            b->setText(loaded);
        if (w)
            shown_.push_back({e.key, loaded, currentText(e.key)});
    }
}

QString DetailControls::currentText(RecordKey key) const {
    QWidget* w = controls_[size_t(key)];
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentData().toString();
    if (auto* check = qobject_cast<QCheckBox*>(w))
        return check->isChecked() ? QString() : QStringLiteral("no");
    return QString(box(key)->text()).trimmed();
}

std::optional<std::vector<obsfile::DetailEdit>> DetailControls::edits(QString* refusal, QWidget** control,
                                                                      bool fresh) const {
    std::vector<obsfile::DetailEdit> out;
    for (const Shown& s : shown_) {
        const QString text = currentText(s.key);
        // Still as shown: the line keeps the key as it stands (a value that did not read too),
        // and a new line takes it as it was loaded.
        if (text == s.atLoad) {
            if (fresh && !text.isEmpty())
                out.push_back({obsfile::KeyName(s.key), s.loaded});
            continue;
        }
        if (text.isEmpty() && fresh)
            continue;
        if (text.isEmpty()) {
            out.push_back({obsfile::KeyName(s.key), std::nullopt});
            continue;
        }
        if (!obsfile::DetailValueReads(obsfile::KeyName(s.key), text)) {
            QLineEdit* typed = box(s.key);
            if (refusal)
                *refusal = tr("The entry \"%1\" in %2 cannot be read.\r\n\r\n%3")
                               .arg(text, labelOf(s.key), typed ? tr(ControlOf(s.key).hint) : QString());
            if (control)
                *control = typed;
            return std::nullopt;
        }
        out.push_back({obsfile::KeyName(s.key), text});
    }
    return out;
}

QString DetailControls::labelOf(RecordKey key) const {
    return QStringLiteral("\"%1\"").arg(box(key) ? tr(ControlOf(key).label) : obsfile::KeyName(key));
}
