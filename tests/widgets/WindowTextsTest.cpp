#include "widgets/WindowTexts.h"
#include "widgets/Mnemonics.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include <map>

namespace {

// A small dialog with one control of each kind the texts reach.
struct SampleDialog {
    QDialog dialog;
    QPushButton *ok = new QPushButton(&dialog);
    QLabel *label = new QLabel(&dialog);
    QGroupBox *group = new QGroupBox(&dialog);
    QComboBox *combo = new QComboBox(&dialog);
    QTabWidget *tabs = new QTabWidget(&dialog);
    QWidget *page = new QWidget;
    QMenu *menu = new QMenu(&dialog);
    QAction *action = new QAction(&dialog);

    SampleDialog()
    {
        ok->setObjectName(QStringLiteral("OKButton"));
        label->setObjectName(QStringLiteral("Label1"));
        group->setObjectName(QStringLiteral("GroupBox1"));
        combo->setObjectName(QStringLiteral("SizeCombo"));
        page->setObjectName(QStringLiteral("FirstTab"));
        tabs->addTab(page, QStringLiteral("design"));
        menu->setObjectName(QStringLiteral("FileMenu"));
        action->setObjectName(QStringLiteral("OpenMenu"));
    }
};

// Texts by id under a base; ids not in the map are missing.
class InjectedTexts {
public:
    explicit InjectedTexts(std::map<int, const char *> texts) : texts_(std::move(texts))
    {
        widgets::SetTextLookup([this](int id, int base) {
            lookups_.push_back(base);
            auto it = texts_.find(id);
            return it == texts_.end() ? QString() : QString::fromUtf8(it->second);
        });
    }
    ~InjectedTexts() { widgets::SetTextLookup({}); }
    const std::vector<int> &Bases() const { return lookups_; }

private:
    std::map<int, const char *> texts_;
    std::vector<int> lookups_;
};

const widgets::WindowTexts kTexts{
    .caption = 10,
    .controls = {{"OKButton", 134, 135},
                 {"Label1", 11},
                 {"GroupBox1", 12},
                 {"FirstTab", 13},
                 {"FileMenu", 14},
                 {"OpenMenu", 15, 0, true},
                 {"Absent", 16}},
    .lists = {{"SizeCombo", {20, 21, 22}}},
    .fixed = {{"Label1", "Datum exportu"}},
};

} // namespace

TEST(WindowTexts, EveryKindOfControlGetsItsTextAndListsAreNotDoubled)
{
    InjectedTexts texts({{10, "Caption"}, {134, "OK"}, {135, "Confirm"}, {11, "Label"},
                         {12, "Group"}, {13, "Page"}, {14, "File"}, {15, "Open"},
                         {20, "small"}, {21, "regular"}, {22, "big"}});
    SampleDialog sample;
    widgets::WindowTexts texts1 = kTexts;
    texts1.fixed.clear();
    sample.combo->addItem(QStringLiteral("design-time item"));
    for (int round = 0; round < 2; ++round) {
        widgets::ApplyWindowTexts(sample.dialog, texts1);
        sample.combo->setCurrentIndex(2);
    }
    EXPECT_EQ(sample.dialog.windowTitle(), QStringLiteral("Caption"));
    EXPECT_EQ(widgets::WithoutMnemonic(sample.ok->text()), QStringLiteral("OK"));
    EXPECT_EQ(sample.ok->toolTip(), QStringLiteral("Confirm"));
    EXPECT_EQ(sample.label->text(), QStringLiteral("Label"));
    EXPECT_EQ(widgets::WithoutMnemonic(sample.group->title()), QStringLiteral("Group"));
    EXPECT_EQ(sample.tabs->tabText(0), QStringLiteral("Page"));
    EXPECT_EQ(sample.menu->title(), QStringLiteral("File"));
    EXPECT_EQ(sample.action->text(), QStringLiteral("Open..."));
    ASSERT_EQ(sample.combo->count(), 3);
    EXPECT_EQ(sample.combo->itemText(0), QStringLiteral("small"));
    EXPECT_EQ(sample.combo->currentIndex(), 2) << "the chosen item survives a second apply";
}

TEST(WindowTexts, MissingIdsGiveEmptyTextsAndFixedTextsStayVerbatim)
{
    InjectedTexts texts({{10, "Caption"}});
    SampleDialog sample;
    sample.label->setText(QStringLiteral("design"));
    sample.ok->setText(QStringLiteral("design"));
    widgets::ApplyWindowTexts(sample.dialog, kTexts);
    EXPECT_EQ(sample.ok->text(), QString());
    EXPECT_EQ(sample.label->text(), QStringLiteral("Datum exportu"));
}

TEST(WindowTexts, ATableCanReadAFixedLanguage)
{
    InjectedTexts texts({{10, "Caption"}});
    SampleDialog sample;
    widgets::WindowTexts czech{.caption = 10, .controls = {{"OKButton", 134}}, .base = 12000};
    widgets::ApplyWindowTexts(sample.dialog, czech);
    ASSERT_FALSE(texts.Bases().empty());
    for (int base : texts.Bases())
        EXPECT_EQ(base, 12000);
}

TEST(WindowTexts, BindingCheckNamesControlsTheWindowLacksAndListsUsedIds)
{
    SampleDialog sample;
    EXPECT_EQ(widgets::MissingControls(sample.dialog, kTexts), std::vector<std::string>{"Absent"});
    EXPECT_EQ(widgets::UsedIds(kTexts),
              (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 134, 135}));
}

// A window that holds a dialog of its own with a control of the same name (the main window and
// its online windows both have a "DataGrid") gives its texts to its own control, whichever was
// made first.
TEST(WindowTexts, AWindowsOwnControlWinsOverOneOfADialogItHolds)
{
    InjectedTexts texts({{30, "Table data"}, {31, "OK"}});
    QDialog window;
    auto *inner = new QDialog(&window);
    auto *innerGrid = new QTableWidget(inner);
    innerGrid->setObjectName(QStringLiteral("DataGrid"));
    auto *innerOk = new QPushButton(inner);
    innerOk->setObjectName(QStringLiteral("OKButton"));
    auto *panel = new QWidget(&window);
    auto *grid = new QTableWidget(panel);
    grid->setObjectName(QStringLiteral("DataGrid"));
    widgets::WindowTexts table{.controls = {{"OKButton", 31}}};
    table.names = {{"DataGrid", 30}};
    widgets::ApplyWindowTexts(window, table);
    EXPECT_EQ(grid->accessibleName(), QStringLiteral("Table data"));
    EXPECT_EQ(innerGrid->accessibleName(), QString());
    EXPECT_EQ(innerOk->text(), QStringLiteral("OK")) << "a control only the inner dialog has still gets its text";
}

TEST(WindowTexts, GridTitlesRadioItemsAndFileDialogsFollowTheTable)
{
    InjectedTexts texts({{905, "Number"}, {904, "Name"}, {281, "append"}, {282, "replace"}, {51, "Journal|*.zur"},
                         {52, "Save journal"}});
    QDialog dialog;
    auto *grid = new QTableWidget(3, 4, &dialog);
    grid->setObjectName(QStringLiteral("SklDefGrid"));
    auto *column = new QTableWidget(5, 2, &dialog);
    column->setObjectName(QStringLiteral("Flash11Grid"));
    auto *radios = new QGroupBox(&dialog);
    radios->setObjectName(QStringLiteral("JakRadioGroup"));
    auto *first = new QRadioButton(QStringLiteral("a"), radios);
    auto *second = new QRadioButton(QStringLiteral("b"), radios);
    second->setChecked(true);
    const widgets::WindowTexts table{
        .controls = {{"JakRadioGroup", 280}},
        .lists = {{"JakRadioGroup", {281, 282}}},
        .grids = {{"SklDefGrid", {905, 904}, {"Datum exportu"}},
                  {"Flash11Grid", {904, 999}, {}, 3, true}},
        .fileDialogs = {{"SaveZurnalDialog", 51, 52}},
    };
    for (int round = 0; round < 2; ++round)
        widgets::ApplyWindowTexts(dialog, table);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Number"));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Name"));
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QString::fromUtf8("Datum exportu"));
    EXPECT_EQ(grid->horizontalHeaderItem(3), nullptr);
    EXPECT_EQ(column->verticalHeaderItem(3)->text(), QStringLiteral("Name"));
    EXPECT_EQ(column->verticalHeaderItem(4)->text(), QString()) << "a missing id is an empty title";
    EXPECT_EQ(widgets::WithoutMnemonic(first->text()), QStringLiteral("append"));
    EXPECT_EQ(widgets::WithoutMnemonic(second->text()), QStringLiteral("replace"));
    EXPECT_TRUE(second->isChecked());
    EXPECT_EQ(radios->title(), QString());

    const widgets::FileDialogStrings save = widgets::FileDialogTextsFor(table, "SaveZurnalDialog");
    EXPECT_EQ(save.title, QStringLiteral("Save journal"));
    EXPECT_EQ(save.filter, QStringLiteral("Journal|*.zur"));
    EXPECT_TRUE(widgets::FileDialogTextsFor(table, "OpenDialog").title.isEmpty());
    EXPECT_TRUE(widgets::MissingControls(dialog, table).empty());
    EXPECT_EQ(widgets::UsedIds(table), (std::vector<int>{51, 52, 280, 281, 282, 904, 905, 999}));
}
