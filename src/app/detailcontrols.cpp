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

// The text boxes, in the order of boxes_.
struct BoxLayout {
    RecordKey key;
    const char* name;
    const char* label;
    const char* toolTip;
    const char* hint; // how to write a value that reads
};
constexpr const char* Seconds =
    "Give a number of seconds above 0, with a period for decimals and no exponent.";
constexpr const char* Time = "Give the time as H:M:S in UT, for example 21:14:05.5.";
const BoxLayout boxLayouts[] = {
    {RecordKey::SigmaD, "txtSigmaD", "\u00b1D (s)", "1-sigma accuracy of the disappearance time, seconds",
     Seconds},
    {RecordKey::SigmaR, "txtSigmaR", "\u00b1R (s)", "1-sigma accuracy of the reappearance time, seconds",
     Seconds},
    {RecordKey::Start, "txtStart", "Start (UT)", "When observing started, H:M:S UT of the event date", Time},
    {RecordKey::End, "txtEnd", "End (UT)",
     "When observing stopped, H:M:S UT (earlier than the start: the next day)", Time},
    {RecordKey::Exposure, "txtExposure", "Exposure (s)", "Exposure (integration) time, seconds", Seconds},
    {RecordKey::Offset, "txtClock", "Clock correction (s)",
     "Seconds added to every time of the record before it is reduced",
     "Give a number of seconds (a minus sign allowed), with a period for decimals and no exponent."},
};

const BoxLayout* layoutOf(RecordKey key) {
    for (const BoxLayout& s : boxLayouts)
        if (s.key == key)
            return &s;
    return nullptr;
}

QString datumName(int n) {
    float dX, dY, dZ, f, a;
    std::string name;
    astro::DatumParameters(int16_t(n), dX, dY, dZ, f, a, name);
    return QString::fromStdString(name);
}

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

    result_ = new QComboBox;
    result_->setObjectName(QStringLiteral("cboResult"));
    result_->setToolTip(QStringLiteral("Whether the star was seen to disappear"));
    result_->addItem(QStringLiteral("(from the times)"), QString());
    for (const char* word : {"positive", "negative", "unsure"})
        result_->addItem(QString::fromLatin1(word), QString::fromLatin1(word));
    row->addWidget(label(QStringLiteral("Result"), result_));
    row->addWidget(result_);

    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const BoxLayout& s = boxLayouts[i];
        auto* b = new QLineEdit;
        b->setObjectName(QString::fromLatin1(s.name));
        b->setToolTip(QString::fromUtf8(s.toolTip));
        // Of a fixed width, so the rows ask for no more room than they use; a longer value scrolls.
        b->setFixedWidth(digit * (s.key == RecordKey::Start || s.key == RecordKey::End ? 10 : 6) + 12);
        boxes_[i] = b;
        if (s.key == RecordKey::Start || s.key == RecordKey::Offset) {
            row->addStretch(1);
            row = new QHBoxLayout;
            rows->addLayout(row);
        }
        if (s.key == RecordKey::Offset) {
            datum_ = new QComboBox;
            datum_->setObjectName(QStringLiteral("cboDatum"));
            datum_->setToolTip(QStringLiteral("Geodetic datum of the observer's position"));
            for (int n = 0; n <= 20; ++n)
                datum_->addItem(datumName(n), n == 0 ? QString() : QString::number(n));
            row->addWidget(label(QStringLiteral("Datum"), datum_));
            row->addWidget(datum_);
        }
        row->addWidget(label(QString::fromUtf8(s.label), b));
        row->addWidget(b);
    }
    useInFit_ = new QCheckBox(QStringLiteral("Use in fit"));
    useInFit_->setObjectName(QStringLiteral("chkUseInFit"));
    useInFit_->setToolTip(QStringLiteral("Unchecked: the record's ends are left out of the ellipse fit"));
    useInFit_->setChecked(true);
    row->addWidget(useInFit_);
    row->addStretch(1);
    showLine(QString());
}

QLineEdit* DetailControls::box(RecordKey key) const {
    for (size_t i = 0; i < boxes_.size(); ++i)
        if (boxLayouts[i].key == key)
            return boxes_[i];
    return nullptr;
}

QList<QWidget*> DetailControls::walk() const {
    return {result_, boxes_[0], boxes_[1], boxes_[2], boxes_[3], boxes_[4], datum_, boxes_[5], useInFit_};
}

// A value the combo does not list (one that did not read) gets an item of its own, so that it is
// shown and written back as it was.
void DetailControls::loadCombo(QComboBox* combo, const QString& value, const QStringList& values) {
    while (combo->count() > values.size() + 1)
        combo->removeItem(combo->count() - 1);
    int index = 0;
    if (!value.isEmpty()) {
        index = int(values.indexOf(value)) + 1;
        if (index == 0) {
            combo->addItem(value + QStringLiteral(" (does not read)"), value);
            index = combo->count() - 1;
        }
    }
    combo->setCurrentIndex(index);
}

void DetailControls::showLine(const QString& line) {
    // Only the values the controls show are read: a click on a line of megabytes stays quick.
    const std::array<QString, obsfile::RecordKeyCount> values = obsfile::LastRecordValues(line);
    shown_.clear();
    auto loaded = [&values](RecordKey key) { return values[size_t(key)]; };
    loadCombo(result_, loaded(RecordKey::Result), {"positive", "negative", "unsure"});
    QStringList datums;
    for (int n = 1; n <= 20; ++n)
        datums << QString::number(n);
    // datum=0 is WGS84, the default entry, and is written back as it stands while shown.
    const QString datum = loaded(RecordKey::Datum);
    loadCombo(datum_, datum == u"0" ? QString() : datum, datums);
    for (size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setText(loaded(boxLayouts[i].key));
    useInFit_->setChecked(loaded(RecordKey::Fit) != u"no");
    for (RecordKey key :
         {RecordKey::Result, RecordKey::SigmaD, RecordKey::SigmaR, RecordKey::Start, RecordKey::End,
          RecordKey::Exposure, RecordKey::Datum, RecordKey::Offset, RecordKey::Fit})
        shown_.push_back({key, loaded(key), currentText(key)});
}

QString DetailControls::currentText(RecordKey key) const {
    switch (key) {
    case RecordKey::Result:
        return result_->currentData().toString();
    case RecordKey::Datum:
        return datum_->currentData().toString();
    case RecordKey::Fit:
        return useInFit_->isChecked() ? QString() : QStringLiteral("no");
    default:
        return QString(box(key)->text()).trimmed();
    }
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
            const BoxLayout* layout = layoutOf(s.key);
            if (refusal)
                *refusal =
                    QStringLiteral("The entry \"%1\" in %2 cannot be read.\r\n\r\n%3")
                        .arg(text, labelOf(s.key), layout ? QString::fromUtf8(layout->hint) : QString());
            if (control)
                *control = layout ? static_cast<QWidget*>(box(s.key)) : nullptr;
            return std::nullopt;
        }
        out.push_back({obsfile::KeyName(s.key), text});
    }
    return out;
}

QString DetailControls::labelOf(RecordKey key) const {
    const BoxLayout* layout = layoutOf(key);
    return QStringLiteral("\"%1\"").arg(layout ? QString::fromUtf8(layout->label) : obsfile::KeyName(key));
}
