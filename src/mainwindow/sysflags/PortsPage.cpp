/*
 * Builds the page for file 23 (one record per port) and moves values between its combos and the
 * selected record's column-1 text. ApplyDescriptions fills the port chooser, the five setting
 * labels and their items from the set's option list. Fill decodes the selected port's record with
 * SysFlagCodec::ReadPort and selects the matching items. Each change to a setting combo goes
 * through ChangeCell, which writes nothing while a fill is running, so ApplyDescriptions and Fill
 * can repopulate the combos without touching the file.
 */
#include "mainwindow/sysflags/PortsPage.h"

#include "model/files/TSoubory.h"
#include "model/sysflags/SysFlagCodec.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/AccessibleNames.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kPeripheralLines = 30; // the peripheral combo drops down this many lines
// ApplyDescriptions compares the set's PortCount against this value: fewer ports take their names
// from option-list lines starting at kFirstPortLine, and this many or more take them from
// PortNames.
constexpr int kPortNameLines = 6;    // from this many ports the model's own port names are used
constexpr int kFirstPortLine = 15;   // else lines 15.. of the option list

// Lines of the file-23 option list for F232 .. F236: label, first item, last item (-1 = to
// the end of the list).
struct PortOptionLines {
    int label;
    int first;
    int last;
};
constexpr PortOptionLines kPortOptionLines[5] = {
    {20, 21, -1}, {0, 1, 4}, {5, 6, 7}, {8, 9, 11}, {12, 13, 14}};

} // namespace

// Every widget goes into body, which is added below the base class's tool row.
PortsPage::PortsPage(SysFlagPageContext context, QWidget *parent) : SysFlagPage(23, "F23", std::move(context), parent)
{
    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(8, 8, 8, 8);
    F23ComCombo = new QComboBox(body);
    F23ComCombo->setObjectName(QStringLiteral("F23ComCombo"));
    F23ComCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    column->addWidget(F23ComCombo, 0, Qt::AlignLeft);
    // F231Combo has neither items nor a meaning: the peripheral is F232Combo's two digits.
    // It stays hidden, takes no focus and its choice writes nothing.
    F231Combo = new QComboBox(body);
    F231Combo->setObjectName(QStringLiteral("F231Combo"));
    F231Combo->setVisible(false);
    F231Combo->setFocusPolicy(Qt::NoFocus);
    column->addWidget(F231Combo, 0, Qt::AlignLeft);
    F23WarnLabel = new QLabel(body);
    F23WarnLabel->setObjectName(QStringLiteral("F23WarnLabel"));
    F23WarnLabel->setVisible(false);
    column->addWidget(F23WarnLabel);
    F23Group = new QGroupBox(body);
    F23Group->setObjectName(QStringLiteral("F23Group"));
    auto *grid = new QGridLayout(F23Group);
    grid->setHorizontalSpacing(6);
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(F23Group);
        label->setObjectName(QStringLiteral("F23%1Label").arg(i + 2));
        auto *combo = new QComboBox(F23Group);
        combo->setObjectName(QStringLiteral("F23%1Combo").arg(i + 2));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        Labels[static_cast<size_t>(i)] = label;
        Combos[static_cast<size_t>(i)] = combo;
        grid->addWidget(label, i, 0);
        grid->addWidget(combo, i, 1, Qt::AlignLeft);
        const int number = 232 + i;
        // These connections have no fill guard: ChangeCell refuses to write while Filling() is
        // true, so repopulating a combo does not change the record.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, number] { PortComboClick(number); });
    }
    Combos[0]->setMaxVisibleItems(kPeripheralLines);
    grid->setColumnStretch(2, 1);
    column->addWidget(F23Group, 0, Qt::AlignLeft);
    column->addStretch(1);
    // This cast relies on the base constructor having installed a QVBoxLayout as the page's
    // layout.
    static_cast<QVBoxLayout *>(layout())->addWidget(body, 1);
    connect(F231Combo, &QComboBox::currentIndexChanged, this, [this] { F231ComboClick(); });
    // The guard stops the clear() and addItem() calls in ApplyDescriptions from re-entering Fill.
    // ApplyDescriptions opens its own fill scope.
    connect(F23ComCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (!Filling())
            F23ComComboClick();
    });
    // This runs last so that every object name the text table and the accessible names look up
    // already exists.
    ApplyTexts();
}

const widgets::WindowTexts &PortsPage::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        .controls =
            {
                {"F23NacistButton", 7, 8},
                {"F23OdeslatButton", 9, 10},
                {"F23VychoziButton", 622, 0},
                {"F23ImportCSVButton", 879, 871},
                {"F23ExportCSVButton", 880, 876},
                {"F23Group", 11, 0},
            },
        .names = {{"F23ComCombo", 1465}},
    };
    return texts;
}

void PortsPage::ApplyTexts()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    SizeToolButtons();
    NameCombos();
}

void PortsPage::NameCombos()
{
    // The labels come from the set's option list; without a set the combos go by number.
    for (size_t i = 0; i < Combos.size(); ++i)
        widgets::NameByLabelOr(*Labels[i], *Combos[i], NumberedName(1466, i));
}

void PortsPage::ApplyDescriptions(const TSoubory &set)
{
    // The fill scope keeps the clear() and addItem() calls below from writing to the record or
    // triggering Fill.
    PageFilling::Scope filling(*m_context.Filling);
    const auto &lines = set.ComPortTexts;
    // An index past the end of the option list gives an empty item or label instead of failing.
    auto line = [&lines](int i) {
        return static_cast<size_t>(i) < lines.size() ? platform::ToQ(lines[static_cast<size_t>(i)]) : QString();
    };
    // The old selection is kept where it still fits. If the new count is smaller, selection falls
    // back to the first port, or to no selection when there are no ports.
    const int port = F23ComCombo->currentIndex();
    F23ComCombo->clear();
    const int ports = std::max(0, static_cast<int>(set.PortCount));
    for (int p = 0; p < ports; ++p) {
        if (ports < kPortNameLines)
            F23ComCombo->addItem(line(kFirstPortLine + p));
        else
            F23ComCombo->addItem(static_cast<size_t>(p) < set.PortNames.size() ? platform::ToQ(set.PortNames[static_cast<size_t>(p)]) : QString());
    }
    F23ComCombo->setCurrentIndex(port >= 0 && port < F23ComCombo->count() ? port : (F23ComCombo->count() > 0 ? 0 : -1));
    const int count = static_cast<int>(lines.size());
    for (size_t i = 0; i < 5; ++i) {
        const PortOptionLines &at = kPortOptionLines[i];
        Labels[i]->setText(line(at.label));
        QComboBox *combo = Combos[i];
        combo->clear();
        // The item range is clipped to the end of the list. If the list ends before at.first, the
        // combo is left empty.
        const int last = at.last < 0 ? count - 1 : std::min(at.last, count - 1);
        for (int l = at.first; l <= last; ++l)
            combo->addItem(line(l));
    }
    F23WarnLabel->setText(platform::ToQ(SysFlagFileWarning(SysFlagFileName(set, 23))));
    NameCombos();
}

// No selection (-1) maps to record 1, and index 2 maps to record 3.
int PortsPage::PortRecord() const { return std::max(0, F23ComCombo->currentIndex()) + 1; }

void PortsPage::Fill()
{
    PageFilling::Scope filling(*m_context.Filling);
    const TSoubor *file = File();
    const int record = PortRecord();
    // A port beyond the file's records reads as an empty text.
    const std::string cell = file != nullptr && record <= file->RowCount() ? file->Row(record - 1).GetCell(1) : std::string{};
    const SysFlagCodec::PortSettings port = SysFlagCodec::ReadPort(cell);
    // When the text does not decode, the settings group is disabled, the warning becomes visible
    // and every combo is cleared.
    F23Group->setEnabled(port.Valid);
    F23WarnLabel->setVisible(!port.Valid);
    const int values[5] = {port.F232, port.F233, port.F234, port.F235, port.F236};
    for (size_t i = 0; i < 5; ++i)
        Combos[i]->setCurrentIndex(port.Valid ? SysFlagCodec::Item(values[i], Combos[i]->count()) : -1);
}

void PortsPage::PortComboClick(int combo)
{
    const int item = Combo(combo)->currentIndex();
    if (combo == 232) {
        // F232 holds the two-digit peripheral, which is written by its own codec call. The other
        // four combos each write one digit.
        ChangeCell(PortRecord(), [item](std::string &cell) { return SysFlagCodec::WritePeripheral(cell, item); });
        return;
    }
    const int position = combo - 230; // 233 -> 3 .. 236 -> 6
    ChangeCell(PortRecord(), [position, item](std::string &cell) { return SysFlagCodec::WriteDigit(cell, position, item); });
}
