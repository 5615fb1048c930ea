/*
 * Shows and edits one clerk's report rights in file 26. ApplyDescriptions lists one checkable item
 * per grid text, and Fill rebuilds the clerk combo and ticks the items from the chosen record's
 * mask. Ticking an item, or pressing the all or none button, writes the mask back into column 1 of
 * that record. Every write calls RightsMask::ExtendTo first and writes nothing if it fails. Fill
 * and ApplyDescriptions hold a PageFilling scope, so the itemChanged and currentIndexChanged
 * signals they set off neither write back nor refill.
 */
#include "mainwindow/sysflags/F26Page.h"

#include "model/files/TSoubory.h"
#include "model/sysflags/RightsMask.h"
#include "platform/CodePage.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

F26Page::F26Page(SysFlagPageContext context, QWidget *parent) : SysFlagPage(26, "F26", std::move(context), parent)
{
    VychoziButton->setVisible(false);
    m_defaultsBevel->setVisible(false);

    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(8, 8, 8, 8);
    auto *top = new QHBoxLayout;
    F26Combo = new QComboBox(body);
    F26Combo->setObjectName(QStringLiteral("F26Combo"));
    F26Combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    F26Combo->setMinimumContentsLength(20);
    F26VseButton = new QPushButton(body);
    F26VseButton->setObjectName(QStringLiteral("F26VseButton"));
    F26NicButton = new QPushButton(body);
    F26NicButton->setObjectName(QStringLiteral("F26NicButton"));
    top->addWidget(F26Combo);
    top->addSpacing(10);
    top->addWidget(F26VseButton);
    top->addWidget(F26NicButton);
    top->addStretch(1);
    column->addLayout(top);
    F26ListView = new QListWidget(body);
    F26ListView->setObjectName(QStringLiteral("F26ListView"));
    column->addWidget(F26ListView, 1);
    static_cast<QVBoxLayout *>(layout())->addWidget(body, 1);

    connect(F26Combo, &QComboBox::currentIndexChanged, this, [this] {
        if (!Filling())
            Fill();
    });
    // itemChanged fires for every check-state change, including those Fill makes; the Filling()
    // check in F26ListViewClick drops those.
    connect(F26ListView, &QListWidget::itemChanged, this, [this] { F26ListViewClick(); });
    connect(F26VseButton, &QPushButton::clicked, this, [this] { F26VseButtonClick(); });
    connect(F26NicButton, &QPushButton::clicked, this, [this] { F26NicButtonClick(); });
    ApplyTexts();
}

const widgets::WindowTexts &F26Page::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        .controls =
            {
                {"F26NacistButton", 7, 8},
                {"F26OdeslatButton", 9, 10},
                // Hidden (the file has no defaults), but named like every page's.
                {"F26VychoziButton", 622, 0},
                {"F26ImportCSVButton", 879, 871},
                {"F26ExportCSVButton", 880, 876},
                {"F26VseButton", 863, 0},
                {"F26NicButton", 864, 0},
            },
        .names = {{"F26Combo", 1468}, {"F26ListView", 1469}},
    };
    return texts;
}

void F26Page::ApplyTexts()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    SizeToolButtons();
}

void F26Page::ApplyDescriptions(const TSoubory &set)
{
    // Items start unchecked; Fill sets their ticks from the chosen record.
    PageFilling::Scope filling(*m_context.Filling);
    F26ListView->clear();
    for (const std::string &text : set.GridTexts) {
        auto *item = new QListWidgetItem(platform::ToQ(text), F26ListView);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

int F26Page::F26ComboIndex() const { return F26Combo->currentIndex(); }

void F26Page::Fill()
{
    // The scope is taken before the null checks, so the combo rebuild below never re-enters Fill.
    PageFilling::Scope filling(*m_context.Filling);
    TSoubory *set = m_context.Set ? m_context.Set() : nullptr;
    const TSoubor *file = File();
    if (set == nullptr || file == nullptr)
        return;
    // One entry per possible clerk: the name from the clerk file, else its first column's
    // caption with the number.
    const TSoubor *clerks = set->GetSoubor(RegisterFile::Clerks);
    const int chosen = F26Combo->currentIndex();
    F26Combo->clear();
    // The combo lists every possible record up to MaxRows, not just the rows present. For i = 4
    // with a two-row clerk file, the entry is the caption of the clerk file's first column
    // followed by " 5"; with no clerk file it is just "5".
    for (int i = 0; i < file->MaxRows; ++i) {
        std::string name;
        if (clerks != nullptr && i < clerks->RowCount())
            name = clerks->Row(i).GetCell(1);
        else if (clerks != nullptr && clerks->GetColumn(0) != nullptr)
            name = clerks->GetColumn(0)->Caption + " " + std::to_string(i + 1);
        else
            name = std::to_string(i + 1);
        F26Combo->addItem(platform::ToQ(name));
    }
    // The old choice is kept while it is in range, else the first entry is chosen, or nothing when
    // MaxRows is 0.
    F26Combo->setCurrentIndex(chosen >= 0 && chosen < F26Combo->count() ? chosen : (F26Combo->count() > 0 ? 0 : -1));

    const int record = Record();
    // A record beyond the file's rows reads as an empty mask.
    const std::string mask = record <= file->RowCount() ? file->Row(record - 1).GetCell(1) : std::string{};
    const std::vector<bool> on = RightsMask::Read(mask, F26ListView->count());
    for (int i = 0; i < F26ListView->count(); ++i)
        F26ListView->item(i)->setCheckState(on[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
}

void F26Page::F26ListViewClick()
{
    if (Filling())
        return;
    TSoubory *set = m_context.Set ? m_context.Set() : nullptr;
    TSoubor *file = File();
    // ExtendTo must succeed so that the clerk's record exists before it is written; otherwise the
    // tick stays on screen but nothing is stored.
    if (set == nullptr || file == nullptr || !RightsMask::ExtendTo(*file, Record()))
        return;
    std::vector<bool> on(static_cast<size_t>(F26ListView->count()));
    for (int i = 0; i < F26ListView->count(); ++i)
        on[static_cast<size_t>(i)] = F26ListView->item(i)->checkState() == Qt::Checked;
    // The whole mask is rebuilt from every item's state, not only from the item that changed.
    file->Row(Record() - 1).SetCell(1, RightsMask::Write(on));
    set->Modified = true;
}

void F26Page::WriteAll(char digit)
{
    if (Filling())
        return;
    TSoubory *set = m_context.Set ? m_context.Set() : nullptr;
    TSoubor *file = File();
    if (set == nullptr || file == nullptr || !RightsMask::ExtendTo(*file, Record()))
        return;
    // RightsMask::Digits copies of one digit: 'F' from F26VseButton, '0' from F26NicButton.
    file->Row(Record() - 1).SetCell(1, std::string(RightsMask::Digits, digit));
    // Refilling re-ticks every item under a fill scope, so the itemChanged signals this causes
    // write nothing.
    Fill();
    set->Modified = true;
}
