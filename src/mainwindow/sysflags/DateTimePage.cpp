/*
 * Edits system-flag file 14: the date in record 1, the time in record 2 and seven dealer options
 * packed into record 3's cell through SysFlagCodec. ApplyDescriptions fills the option labels and
 * combo items from the set's register text lines. Fill loads the pickers and combos from the file
 * inside a PageFilling scope, and the change handlers do nothing while filling. Outside filling,
 * each change writes one cell back through ChangeCell. A file with fewer than three records leaves
 * the controls disabled and turns an edit into a warning, and the seventh option is hidden for the
 * language base kSlovakBase.
 */
#include "mainwindow/sysflags/DateTimePage.h"

#include "mainwindow/ProgramVersion.h"
#include "model/files/TSoubory.h"
#include "model/sysflags/SysFlagCodec.h"
#include "model/text/LangStrings.h"
#include "model/text/Language.h"
#include "model/text/LanguageFormats.h"
#include "platform/CodePage.h"
#include "widgets/AccessibleNames.h"
#include "widgets/MessageBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kSlovakBase = 39000;
constexpr int kDateRecord = 1;
constexpr int kTimeRecord = 2;
// Records are counted from 1, so a record's row is read at index record − 1.
constexpr int kOptionRecord = 3;

// Lines of the file-14 option list: the label line, then the first and last item line.
struct DateOptionLines {
    int label;
    int first;
    int last;
};
constexpr DateOptionLines kDateOptionLines[7] = {
    {0, 1, 4}, {5, 6, 11}, {12, 13, 14}, {15, 16, 18}, {19, 20, 22}, {23, 24, 26}, {27, 28, 33},
};

} // namespace

bool DateTimePage::F147Shown(int languageBase) { return languageBase != kSlovakBase; }

DateTimePage::DateTimePage(SysFlagPageContext context, QWidget *parent)
    : SysFlagPage(14, "F14", std::move(context), parent)
{
    m_defaultsBevel->setObjectName(QStringLiteral("F14Bevel"));
    F14AktCasButton = AddToolButton("AktCasButton");
    F14AktCasButton->setEnabled(false); // until the window binds its command

    auto *body = new QWidget(this);
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    DatumLabel = new QLabel(body);
    DatumLabel->setObjectName(QStringLiteral("DatumLabel"));
    CasLabel = new QLabel(body);
    CasLabel->setObjectName(QStringLiteral("CasLabel"));
    DatumPicker = new QDateEdit(body);
    DatumPicker->setObjectName(QStringLiteral("DatumPicker"));
    // Only dates from 2000 to 2099 can be picked.
    DatumPicker->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
    DatumPicker->setCalendarPopup(true);
    DatumPicker->setDisplayFormat(QString::fromLatin1(LanguageFormats::DateFormat(Language::Current().Base())));
    CasPicker = new QTimeEdit(body);
    CasPicker->setObjectName(QStringLiteral("CasPicker"));
    CasPicker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    DatumLabel->setBuddy(DatumPicker);
    CasLabel->setBuddy(CasPicker);
    grid->addWidget(DatumLabel, 0, 0);
    grid->addWidget(DatumPicker, 0, 1, Qt::AlignLeft);
    grid->addWidget(CasLabel, 1, 0);
    grid->addWidget(CasPicker, 1, 1, Qt::AlignLeft);
    F14WarnLabel = new QLabel(body);
    F14WarnLabel->setObjectName(QStringLiteral("F14WarnLabel"));
    F14WarnLabel->setVisible(false);
    grid->addWidget(F14WarnLabel, 2, 0, 1, 2);
    // Combo i reports itself as option number 141 + i, so DealerComboClick gets 141 to 147.
    for (int i = 0; i < 7; ++i) {
        auto *label = new QLabel(body);
        label->setObjectName(QStringLiteral("F14%1Label").arg(i + 1));
        auto *combo = new QComboBox(body);
        combo->setObjectName(QStringLiteral("F14%1Combo").arg(i + 1));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        Labels[static_cast<size_t>(i)] = label;
        Combos[static_cast<size_t>(i)] = combo;
        grid->addWidget(label, 3 + i, 0);
        grid->addWidget(combo, 3 + i, 1, Qt::AlignLeft);
        const int number = 141 + i;
        // This also fires while Fill or ApplyDescriptions changes the index, and DealerComboClick
        // returns at once while the page is filling.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, number] { DealerComboClick(number); });
    }
    // An empty panel, hidden with the bevel once the descriptions are applied: the dealer
    // options are the seven combos above.
    F14DealerPanel = new QFrame(body);
    F14DealerPanel->setObjectName(QStringLiteral("F14DealerPanel"));
    grid->addWidget(F14DealerPanel, 10, 0, 1, 2);
    // The spare column and row take the free room, so the controls stay at the top left.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(11, 1);
    static_cast<QVBoxLayout *>(layout())->addWidget(body, 1);
    connect(DatumPicker, &QDateEdit::dateChanged, this, [this] { DatumPickerChange(); });
    connect(CasPicker, &QTimeEdit::timeChanged, this, [this] { CasPickerChange(); });
    ApplyTexts();
}

const widgets::WindowTexts &DateTimePage::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        0,
        {
            {"F14NacistButton", 7, 8},
            {"F14OdeslatButton", 9, 10},
            {"F14VychoziButton", 622, 0},
            {"F14ImportCSVButton", 879, 871},
            {"F14ExportCSVButton", 880, 876},
            {"F14AktCasButton", 1070, 0},
            {"DatumLabel", 1992, 0},
            {"CasLabel", 1993, 0},
        },
        {},
        {},
    };
    return texts;
}

void DateTimePage::ApplyTexts()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    SizeToolButtons();
    NameCombos();
}

void DateTimePage::NameCombos()
{
    // The labels come from the set's option list; without a set the combos go by number.
    for (size_t i = 0; i < Combos.size(); ++i)
        widgets::NameByLabelOr(*Labels[i], *Combos[i], NumberedName(1464, i));
}

void DateTimePage::ApplyLanguageRules(int languageBase)
{
    m_f147Shown = F147Shown(languageBase);
    Labels[6]->setVisible(m_f147Shown);
    Combos[6]->setVisible(m_f147Shown);
}

void DateTimePage::ApplyDescriptions(const TSoubory &set)
{
    // The scope marks the page as filling, so the combos' clear and refill write nothing back to
    // the file.
    PageFilling::Scope filling(*m_context.Filling);
    const auto &lines = set.SRegisterTexts;
    auto line = [&lines](int i) {
        return static_cast<size_t>(i) < lines.size() ? platform::ToQ(lines[static_cast<size_t>(i)]) : QString();
    };
    for (size_t i = 0; i < 7; ++i) {
        const DateOptionLines &at = kDateOptionLines[i];
        Labels[i]->setText(line(at.label));
        QComboBox *combo = Combos[i];
        // A selection is kept across the rebuild while it is still in range. Index 5 in a combo
        // that now has 3 items becomes -1, no selection.
        const int current = combo->currentIndex();
        combo->clear();
        // The items stop where the lines end, so a short text list gives fewer items or none.
        for (int l = at.first; l <= at.last && static_cast<size_t>(l) < lines.size(); ++l)
            combo->addItem(line(l));
        combo->setCurrentIndex(current < combo->count() ? current : -1);
    }
    F14WarnLabel->setText(platform::ToQ(SysFlagFileWarning(SysFlagFileName(set, 14))));
    NameCombos();
    // Neither the dealer's panel nor defaults and CSV exchange apply to the clock.
    for (QWidget *hidden : {static_cast<QWidget *>(F14DealerPanel), static_cast<QWidget *>(m_defaultsBevel),
                            static_cast<QWidget *>(VychoziButton), static_cast<QWidget *>(ImportCSVButton),
                            static_cast<QWidget *>(ExportCSVButton)})
        hidden->setVisible(false);
}

void DateTimePage::Fill()
{
    PageFilling::Scope filling(*m_context.Filling);
    F14WarnLabel->setVisible(false);
    const TSoubor *file = File();
    // A file is complete only with at least three records. Anything less disables every control.
    const bool complete = file != nullptr && file->RowCount() >= kOptionRecord;
    DatumPicker->setEnabled(complete);
    CasPicker->setEnabled(complete);
    for (QComboBox *combo : Combos)
        combo->setEnabled(complete);
    // A stored date or time that is no real one shows the first moment of 2000.
    const auto date = complete ? SysFlagCodec::ReadDate(file->Row(kDateRecord - 1).GetCell(1)) : std::nullopt;
    const auto time = complete ? SysFlagCodec::ReadTime(file->Row(kTimeRecord - 1).GetCell(1)) : std::nullopt;
    DatumPicker->setDate(date.value_or(QDate(2000, 1, 1)));
    CasPicker->setTime(time.value_or(QTime(0, 0, 0)));
    if (!complete) {
        for (QComboBox *combo : Combos)
            combo->setCurrentIndex(-1);
        return;
    }
    // All seven options are decoded from one cell, and SysFlagCodec::Item turns each stored value
    // into an index for that combo's item count.
    const auto o = SysFlagCodec::ReadDealerOptions(file->Row(kOptionRecord - 1).GetCell(1));
    const int values[7] = {o.F141, o.F142, o.F143, o.F144, o.F145, o.F146, o.F147};
    for (size_t i = 0; i < 7; ++i)
        Combos[i]->setCurrentIndex(SysFlagCodec::Item(values[i], Combos[i]->count()));
}

void DateTimePage::WarnTooFewRecords()
{
    // Without a set, or without the means to get one, the warning names no file.
    TSoubory *set = m_context.Set ? m_context.Set() : nullptr;
    const std::string name = set == nullptr ? std::string{} : SysFlagFileName(*set, 14);
    widgets::ShowWarning(this, platform::ToQ(ProgramTitle()), platform::ToQ(SysFlagFileWarning(name)));
}

void DateTimePage::DatumPickerChange()
{
    if (Filling())
        return;
    const TSoubor *file = File();
    // The same completeness test as Fill applies here: an edit on a short file only warns and
    // writes nothing.
    if (file == nullptr || file->RowCount() < kOptionRecord) {
        WarnTooFewRecords();
        return;
    }
    const std::string text = SysFlagCodec::DateText(DatumPicker->date());
    // An empty text from DateText is never written.
    if (!text.empty())
        ChangeCell(kDateRecord, [&text](std::string &cell) { cell = text; return true; });
}

void DateTimePage::CasPickerChange()
{
    if (Filling())
        return;
    const TSoubor *file = File();
    if (file == nullptr || file->RowCount() < kOptionRecord) {
        WarnTooFewRecords();
        return;
    }
    const std::string text = SysFlagCodec::TimeText(CasPicker->time());
    if (!text.empty())
        ChangeCell(kTimeRecord, [&text](std::string &cell) { cell = text; return true; });
}

void DateTimePage::DealerComboClick(int combo)
{
    if (Filling())
        return;
    // Options 143 and 144 share one place in the cell, so both combos are written together by
    // WritePosition3. Every other option is one digit at its DealerPosition.
    if (combo == 143 || combo == 144) {
        const int f143 = Combo(143)->currentIndex();
        const int f144 = Combo(144)->currentIndex();
        ChangeCell(kOptionRecord, [f143, f144](std::string &cell) { return SysFlagCodec::WritePosition3(cell, f143, f144); });
        return;
    }
    const int position = SysFlagCodec::DealerPosition(combo);
    const int item = Combo(combo)->currentIndex();
    ChangeCell(kOptionRecord, [position, item](std::string &cell) { return SysFlagCodec::WriteDigit(cell, position, item); });
}
