// The stock windows offscreen: the card dialog with its PLU picker, the value box, the
// sales-load options, and both pages with their commands, row heights, the value box beside the
// cell, the widths, the prints and the help page.

#include "widgets/TTiskForm.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "records/JournalFlowFakes.h"
#include "records/stock/StockBook.h"
#include "records/stock/SalesLoadFlow.h"
#include "recordsforms/stock/HelpPage.h"
#include "recordsforms/stock/StockCommands.h"
#include "recordsforms/stock/StockDialogRunner.h"
#include "recordsforms/stock/StockGridModel.h"
#include "recordsforms/stock/StockPages.h"
#include "recordsforms/stock/THodnotaDialog.h"
#include "recordsforms/stock/TProdejSkladDialog.h"
#include "recordsforms/stock/TSklKartaDialog.h"
#include "recordsforms/stock/TVyberPLUDialog.h"
#include "support/EnvironmentScope.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/RecordingShellOpener.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"
#include "support/StockUnits.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// Builds a QString from UTF-8 bytes so that expected Czech texts with diacritics compare equal to
// what the windows show.
QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Sends the press and then the release straight to target with sendEvent, so they arrive at once
// and without the widget needing focus; handlers that react on either event see the key.
void Type(QWidget *target, Qt::Key key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Digits go out with their own key code (for example '4' as Key_0 + 4), so handlers that test
// key() see a digit; every other character goes as Key_unknown, with the character only in the
// event text, so filters that read text() decide what it is.
void TypeText(QWidget *target, const QString &text)
{
    for (const QChar c : text)
        Type(target, c.isDigit() ? Qt::Key(Qt::Key_0 + c.digitValue()) : Qt::Key_unknown, QString(c));
}

// Three PLU rows go into file 3 of a fresh set, and code 100 appears twice (rows 0 and 2). The
// picker and the card dialog therefore meet a duplicate code, and the tests expect the later row.
// With withPlu false the table stays empty, which makes the picker refuse.
std::unique_ptr<TSoubory> MakeSet(bool withPlu = true)
{
    auto set = NewSet("ECR 512T/512TF");
    if (withPlu) {
        TSoubor *plu = set->GetSoubor(3);
        plu->AddRow(-1, "1|100|ROHLIK|");
        plu->AddRow(-1, "2|200|CHLEB|");
        plu->AddRow(-1, "3|100|ROHLIK VELKY|");
    }
    return set;
}

// Links are copied in order from slot 0, so an empty {} link leaves its slot unused; the unit is
// always "ks".
std::unique_ptr<TSkladKarta> Card(int number, const std::string &name, std::vector<TSkladKarta::Link> links = {})
{
    auto card = std::make_unique<TSkladKarta>();
    card->Number = number;
    card->Name = name;
    card->Unit = "ks";
    for (size_t i = 0; i < links.size(); ++i)
        card->Links[i] = links[i];
    return card;
}

// Sales-load ports answering from fields.
class FakeSalesPorts : public ISalesLoadPorts {
public:
    // Counts each read, notes which file was asked for, appends the scripted rows to the report
    // and returns the scripted Answer. Its default error count of 0 makes a read succeed.
    Transfer ReadReport(TSoubory &, TSoubor &report) override
    {
        ++Reads;
        ReadFile = report.Number;
        for (const std::string &row : Rows)
            report.AddRow(-1, row);
        return Answer;
    }
    std::string ConnectionName() override { return "Bar"; }
    bool IrcNetwork() override { return false; }
    // Errors and printed documents are only collected here, so the tests can count them instead of
    // seeing dialogs or prints.
    void ShowError(const std::string &text) override { Errors.push_back(text); }
    void PrintDocument(const PrintText &document) override { Documents.push_back(document); }

    std::vector<std::string> Rows;
    Transfer Answer{true, 0, 0, {}};
    int Reads = 0;
    int ReadFile = 0;
    std::vector<std::string> Errors;
    std::vector<PrintText> Documents;
};

// The viewer start of the prints, recorded.
class RecordingStarter : public IViewerStarter {
public:
    // Records the program and arguments and always reports success, so the prints never start a
    // real viewer; Starts counts the calls.
    bool StartDetached(const std::string &program, const std::vector<std::string> &arguments, std::string &) override
    {
        Program = program;
        Arguments = arguments;
        ++Starts;
        return true;
    }
    std::string Program;
    std::vector<std::string> Arguments;
    int Starts = 0;
};

class StockWindows : public ::testing::Test {
protected:
    // Declared before every other member, so the language is in force before SetUp builds any
    // window.
    LanguageScope m_language{12000};
    void SetUp() override
    {
        owner = std::make_unique<QWidget>();
        owner->resize(1000, 600);
        // Every test starts from a fresh set with the three PLU rows and an empty card list.
        set = MakeSet();
        ports = std::make_shared<FakeSalesPorts>();
        StockCommands::Hooks hooks;
        // Each hook reads or writes a fixture field, so the tests control the open set, the sort
        // mode, the report choice and the column widths, and can check afterwards what the windows
        // stored. OpenSet gives null while setOpen is false.
        hooks.OpenSet = [this] { return setOpen ? set.get() : nullptr; };
        hooks.MainTitle = [] { return std::string("VIT-Manager v. 3.04.05"); };
        hooks.SortMode = [this] { return sortMode; };
        hooks.SetSortMode = [this](int mode) { sortMode = mode; };
        hooks.ReportChoice = [this] { return reportChoice; };
        hooks.SetReportChoice = [this](int report) { reportChoice = report; };
        hooks.Width = [this](int grid, int column) { return widths[{grid, column}]; };
        hooks.SetWidth = [this](int grid, int column, int width) { widths[{grid, column}] = width; };
        hooks.SalesPorts = ports;
        hooks.Help = [this] { ++helps; };
        // Grid 0, the definition page, gets five widths (50, 150, 30, 100, 200). Grid 1, the list
        // page, gets ten: 80, 150 and 30 for columns 0 to 2, 120 for column 9, and 90 for every
        // other column.
        for (int c = 0; c < 5; ++c)
            widths[{0, c}] = std::vector<int>{50, 150, 30, 100, 200}[static_cast<size_t>(c)];
        for (int c = 0; c < 10; ++c)
            widths[{1, c}] = c == 1 ? 150 : c == 2 ? 30 : c == 0 ? 80 : c == 9 ? 120 : 90;
        commands = new StockCommands(services, owner.get(), std::move(hooks));
        // Replaces the menu popup with a recorder, so clicking a menu button never blocks in a
        // menu loop; popped tells which menu would have shown.
        commands->SetMenuPopupForTesting([this](QWidget *menu, const QPoint &) { popped = menu; });
    }
    void TearDown() override
    {
        // Destroys the owner widget after each test, so no window outlives its test.
        owner.reset();
    }
    void AddCards()
    {
        // Cards are added in the order 10, 2, 7, and their names mix case, so the sort tests can
        // show both number order and case-blind name order. Card 10 links PLU 100 with coefficient
        // 2, card 2 links PLU 200 with coefficient 1, and card 7 uses only slot 2, linking PLU 100
        // with 0.5.
        set->SkladKarty.Add(Card(10, platform::FromQ(U("Zelí")), {{"100", Units(2)}}));
        set->SkladKarty.Add(Card(2, platform::FromQ(U("chléb")), {{"200", Units(1)}}));
        set->SkladKarty.Add(Card(7, platform::FromQ(U("Anýz")), {{}, {}, {"100", Units(0.5)}}));
    }
    QTableView *DefGrid() const { return commands->DefPage()->SklDefGrid; }
    QTableView *ListGrid() const { return commands->ListPage()->SklSezGrid; }
    QString ListText(int row, int column) const { return commands->ListPage()->Model->Text(row, column); }
    QString DefText(int row, int column) const { return commands->DefPage()->Model->Text(row, column); }

    journal_test::FakeServices services;
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<TSoubory> set;
    std::shared_ptr<FakeSalesPorts> ports;
    StockCommands *commands = nullptr;
    bool setOpen = true;
    int sortMode = 0;
    int reportChoice = 0;
    int helps = 0;
    QWidget *popped = nullptr;
    std::map<std::pair<int, int>, int> widths;
};

TEST_F(StockWindows, AnEmptyListShowsOneEmptyRowAndDisablesChangeAndDelete)
{
    // Both pages are shown with no cards at all.
    commands->ShowDefPage();
    commands->ShowListPage();
    // An empty list still has one placeholder row, but HasCards tells it apart from a real card.
    EXPECT_EQ(commands->DefPage()->Model->rowCount(), 1);
    EXPECT_FALSE(commands->DefPage()->Model->HasCards());
    EXPECT_FALSE(commands->DefPage()->SklDefZmenaButton->isEnabled());
    EXPECT_FALSE(commands->DefPage()->SklDefSmazatButton->isEnabled());
    EXPECT_EQ(ListText(0, 0), QString());
    // Nothing to change or delete, no message.
    ScriptedMessages messages;
    // With the buttons disabled, calling the click handlers directly must also do nothing: no
    // question is asked and the set is not marked modified.
    commands->SklDefZmenaButtonClick();
    commands->SklDefSmazatButtonClick();
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_FALSE(set->Modified);
    EXPECT_EQ(commands->DefPage()->Model->Heading(0), U("Číslo"));
    EXPECT_EQ(commands->ListPage()->Model->Heading(9), U("Fin.rozdíl"));
    EXPECT_EQ(commands->DefPage()->SklDefNovaButton->toolTip(), U("Nová skladová karta (Insert)"));
}

TEST_F(StockWindows, GridsSortFillAndSizeTheirRows)
{
    AddCards();
    commands->ShowDefPage();
    EXPECT_TRUE(commands->DefPage()->SklDefZmenaButton->isEnabled());
    // The default sort is by number, so row 0 is card 2 and row 2 is card 10 even though card 10
    // was added first. The price shows with two decimals.
    EXPECT_EQ(DefText(0, 0), QStringLiteral("2"));
    EXPECT_EQ(DefText(2, 0), QStringLiteral("10"));
    EXPECT_EQ(DefText(0, 3), QStringLiteral("0,00"));
    const int line = QFontMetrics(DefGrid()->font()).height();
    // Row 0 (card 2, link in slot 0) keeps the base height of 20. Row 1 (card 7, link only in slot
    // 2) grows by two font lines, so the height follows the last slot in use, not the number of
    // links.
    EXPECT_EQ(DefGrid()->rowHeight(0), 20);
    EXPECT_EQ(DefGrid()->rowHeight(1), 20 + 2 * line); // card 7: only link 3
    // Sort by name through the menu: both grids follow, case ignored.
    commands->DefPage()->SklDefTridButton->click();
    EXPECT_EQ(popped, static_cast<QWidget *>(commands->DefPage()->SklTridMenu));
    EXPECT_TRUE(commands->DefPage()->SklTridMenu1->isChecked());
    commands->DefPage()->SklTridMenu2->trigger();
    EXPECT_EQ(sortMode, 1);
    EXPECT_EQ(DefText(0, 1), U("Anýz"));
    EXPECT_EQ(DefText(1, 1), U("chléb"));
    EXPECT_EQ(ListText(2, 1), U("Zelí"));
    // After the name sort the set's first card is 7, the same card both grids show first.
    EXPECT_EQ(set->SkladKarty.Card(0).Number, 7); // the list keeps the order
}

TEST_F(StockWindows, NewChangeAndDeleteCards)
{
    AddCards();
    commands->ShowDefPage();
    ScriptedMessages messages;
    {
        // The runner takes the place of the dialog's exec: the lambda fills the fields, presses OK
        // and returns the result the caller then sees.
        ScopedStockDialogRunner runner([](QDialog &dialog) {
            auto &karta = dynamic_cast<TSklKartaDialog &>(dialog);
            // The proposed number is the highest existing number plus one: 10 + 1 = 11.
            EXPECT_EQ(karta.CisloEdit->text(), QStringLiteral("11"));
            EXPECT_FALSE(karta.CisloEdit->isReadOnly());
            karta.NazevEdit->setText(U("Mák"));
            karta.MJEdit->setText(QStringLiteral("kg"));
            // The comma is the decimal separator, so "12,5" is stored as 12.5 units.
            karta.CenaEdit->setText(QStringLiteral("12,5"));
            karta.PLUEdit[1]->setText(QStringLiteral("200"));
            karta.KoefEdit[1]->setText(QStringLiteral("0,25"));
            // A coefficient in a slot with no PLU is not kept; the slot stores a zero quantity.
            karta.KoefEdit[3]->setText(QStringLiteral("5")); // no PLU: stored as 0
            karta.OKButtonClick();
            return karta.result();
        });
        commands->SklDefNovaButtonClick();
    }
    EXPECT_TRUE(set->Modified);
    ASSERT_EQ(set->SkladKarty.Count(), 4);
    // The new card is number 11, so it sorts last (index 3), and the grid selects its row.
    const TSkladKarta &added = set->SkladKarty.Card(3);
    EXPECT_EQ(added.Number, 11);
    EXPECT_EQ(platform::ToQ(added.Name), U("Mák"));
    EXPECT_EQ(added.Price, Units(12.5));
    EXPECT_EQ(added.Links[1].Coef, Units(0.25));
    EXPECT_EQ(added.Links[3].Coef, StockQuantity());
    EXPECT_EQ(DefGrid()->currentIndex().row(), 3);

    // Change: the number stays, read-only; the values are taken.
    set->Modified = false;
    DefGrid()->setCurrentIndex(commands->DefPage()->Model->index(0, 0));
    // Sales is set outside the dialog, which never shows it, to prove that a change keeps the
    // fields the dialog does not edit.
    set->SkladKarty.Card(0).Sales = Units(4);
    {
        ScopedStockDialogRunner runner([](QDialog &dialog) {
            auto &karta = dynamic_cast<TSklKartaDialog &>(dialog);
            EXPECT_TRUE(karta.CisloEdit->isReadOnly());
            // The label shows the PLU name looked up by the code (200, CHLEB), and coefficients
            // show with three decimals; an unused slot shows empty.
            EXPECT_EQ(karta.PLULabel[0]->text(), QStringLiteral("CHLEB"));
            EXPECT_EQ(karta.KoefEdit[0]->text(), QStringLiteral("1,000"));
            EXPECT_EQ(karta.KoefEdit[1]->text(), QString());
            karta.CisloEdit->setText(QStringLiteral("10")); // never checked on a change
            karta.NazevEdit->setText(QStringLiteral("Chleba"));
            karta.OKButtonClick();
            return karta.result();
        });
        // Return on the definition grid opens the change dialog for the current row.
        Type(DefGrid(), Qt::Key_Return);
    }
    EXPECT_TRUE(set->Modified);
    // The number typed into the read-only field (10, which card 10 already uses) is ignored, so
    // card 2 keeps its number and there is no clash.
    EXPECT_EQ(set->SkladKarty.Card(0).Number, 2);
    EXPECT_EQ(set->SkladKarty.Card(0).Name, "Chleba");
    EXPECT_EQ(set->SkladKarty.Card(0).Sales, Units(4));

    // Insert opens the dialog for a new card; cancelled, nothing changes.
    {
        bool opened = false;
        ScopedStockDialogRunner runner([&opened](QDialog &dialog) {
            opened = true;
            dialog.reject();
            return dialog.result();
        });
        set->Modified = false;
        // Insert on the grid opens the new-card dialog like the New button does; rejecting it adds
        // nothing and leaves the set unmodified.
        Type(DefGrid(), Qt::Key_Insert);
        EXPECT_TRUE(opened);
        EXPECT_EQ(set->SkladKarty.Count(), 4);
        EXPECT_FALSE(set->Modified);
        set->Modified = true;
    }

    // Delete asks with the name; No keeps it, Yes removes it.
    Type(DefGrid(), Qt::Key_Delete);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, U("Opravdu si přejete odstranit skladovou kartu \"Chleba\"?"));
    EXPECT_EQ(messages.asked[0].defaultButton, QMessageBox::No);
    EXPECT_EQ(set->SkladKarty.Count(), 4);
    messages.answers.push_back(QMessageBox::Yes);
    // With Yes queued the button removes card 2 ("Chleba"), and the set's first card becomes 7,
    // the lowest remaining number.
    commands->DefPage()->SklDefSmazatButton->click();
    EXPECT_EQ(set->SkladKarty.Count(), 3);
    EXPECT_EQ(set->SkladKarty.Card(0).Number, 7);
    // Every suspend taken during these operations was matched by a resume.
    EXPECT_EQ(services.Suspends, services.Resumes);
}

TEST_F(StockWindows, CardDialogChecksFiltersKeysAndWalksWithEnter)
{
    AddCards();
    TSklKartaDialog &karta = commands->KartaDialog();
    // PrepareNew fills the dialog for a new card without running it, so the test can drive the
    // dialog's own handlers directly.
    karta.PrepareNew(*set);
    ScriptedMessages messages;
    karta.CisloEdit->setText(QStringLiteral("7"));
    // Number 7 already belongs to a card, so OK shows the clash, returns focus to the number (or
    // finds no focused window offscreen) and does not accept.
    karta.OKButtonClick();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, U("Již existuje jiná karta s tímto číslem."));
    EXPECT_EQ(messages.asked[0].title, U("Definice skladové karty"));
    EXPECT_EQ(QApplication::focusWidget() == nullptr || karta.CisloEdit->hasFocus() || !karta.isVisible(), true);
    EXPECT_NE(karta.result(), QDialog::Accepted);

    // Typing: letters dropped, "." becomes the decimal comma, digits only in the number.
    karta.CenaEdit->clear();
    // 'a' and '-' are dropped and '.' becomes ',', so "1a2.5-" gives "12,5". The number field
    // keeps only digits, so "4,x2" gives "42".
    TypeText(karta.CenaEdit, QStringLiteral("1a2.5-"));
    EXPECT_EQ(karta.CenaEdit->text(), QStringLiteral("12,5"));
    karta.CisloEdit->clear();
    TypeText(karta.CisloEdit, QStringLiteral("4,x2"));
    EXPECT_EQ(karta.CisloEdit->text(), QStringLiteral("42"));

    // Unit labels follow the unit; a code nobody has leaves the name label empty.
    karta.MJEdit->setText(QStringLiteral("kg"));
    // The unit labels beside the coefficients copy the unit field; label 4 is the last of the five
    // slots.
    EXPECT_EQ(karta.MJLabel[4]->text(), QStringLiteral("kg"));
    karta.PLUEdit[2]->setText(QStringLiteral("999"));
    EXPECT_EQ(karta.PLULabel[2]->text(), QString());
    karta.PLUEdit[2]->setText(QStringLiteral("100"));
    // Code 100 is on rows 0 and 2, and the label shows the later row's name.
    EXPECT_EQ(karta.PLULabel[2]->text(), QStringLiteral("ROHLIK VELKY"));

    // Enter walks the fields in order and ends on OK, where it presses OK.
    karta.show();
    QApplication::setActiveWindow(&karta);
    // The expected Enter order is number, name, unit and price, then each slot's PLU and
    // coefficient fields, then OK: fifteen widgets and fourteen Returns.
    std::vector<QWidget *> order = {karta.CisloEdit, karta.NazevEdit, karta.MJEdit, karta.CenaEdit};
    for (int i = 0; i < 5; ++i) {
        order.push_back(karta.PLUEdit[i]);
        order.push_back(karta.KoefEdit[i]);
    }
    order.push_back(karta.OKButton);
    order[0]->setFocus();
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        Type(order[i], Qt::Key_Return);
        EXPECT_TRUE(order[i + 1]->hasFocus()) << order[i + 1]->objectName().toStdString();
    }
    messages.asked.clear();
    // Return on OK presses it, which checks the card: 42 is free, so the complaint is the empty
    // name, and focus goes to the name.
    Type(karta.OKButton, Qt::Key_Return);
    ASSERT_EQ(messages.asked.size(), 1u); // OK checked the card: the number 42 is free, the name empty
    EXPECT_EQ(messages.asked[0].text, U("Musíte určit název."));
    EXPECT_TRUE(karta.NazevEdit->hasFocus());
    karta.hide();
}

TEST_F(StockWindows, PickerRefusesAnEmptyPluTableAndFillsOnlyAnEmptyName)
{
    TVyberPLUDialog &picker = commands->VyberPLUDialog();
    ScriptedMessages messages;
    auto empty = MakeSet(false);
    std::string code = "100";
    // An empty PLU table makes Execute return false with a message, before any dialog would open.
    EXPECT_FALSE(picker.Execute(*empty, code));
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, U("V tabulce Programování-PLU není nadefinováno žádné PLU."));
    EXPECT_EQ(messages.asked[0].title, QStringLiteral("PLU"));

    // The last row with the code is selected.
    ASSERT_TRUE(picker.Prepare(*set, "100"));
    EXPECT_EQ(picker.PLUGrid->rowCount(), 3);
    EXPECT_EQ(picker.PLUGrid->currentRow(), 2);
    ASSERT_TRUE(picker.Prepare(*set, "nothing"));
    EXPECT_EQ(picker.PLUGrid->currentRow(), 0);

    TSklKartaDialog &karta = commands->KartaDialog();
    karta.PrepareNew(*set);
    {
        // The scripted picker chooses row 1 (code 200, CHLEB) and accepts.
        ScopedStockDialogRunner runner([](QDialog &dialog) {
            auto &vyber = dynamic_cast<TVyberPLUDialog &>(dialog);
            vyber.PLUGrid->setCurrentCell(1, 0);
            vyber.accept();
            return vyber.result();
        });
        karta.PLUButton[0]->click();
        // The code goes into the slot, and the PLU name fills the card name only while the name is
        // empty; after "Vlastní" is typed, a second pick leaves the name alone.
        EXPECT_EQ(karta.PLUEdit[0]->text(), QStringLiteral("200"));
        EXPECT_EQ(karta.NazevEdit->text(), QStringLiteral("CHLEB"));
        karta.NazevEdit->setText(QStringLiteral("Vlastní"));
        karta.PLUButton[1]->click();
        EXPECT_EQ(karta.PLUEdit[1]->text(), QStringLiteral("200"));
        EXPECT_EQ(karta.NazevEdit->text(), QStringLiteral("Vlastní"));
    }
    // Cancelled: the code stays.
    ScopedStockDialogRunner cancel([](QDialog &dialog) {
        dialog.reject();
        return dialog.result();
    });
    karta.PLUEdit[2]->setText(QStringLiteral("100"));
    karta.PLUButton[2]->click();
    EXPECT_EQ(karta.PLUEdit[2]->text(), QStringLiteral("100"));
}

TEST_F(StockWindows, ValueBoxSetsAddsSubtractsAndBeepsOnAnEmptyNumber)
{
    THodnotaDialog &box = commands->HodnotaDialog();
    // The value box has a fixed size of 152 by 24, which the placement test below uses too.
    EXPECT_EQ(box.size(), QSize(152, 24));
    struct Case {
        char sign;
        QChar first;
        const char *typed;
        double expected;
    };
    // The old value is 10 each time. '=' with first key '5' starts the edit with "5" and gives 5.
    // '+' with "2,5" gives 12.5. '-' with "-3.5" drops the minus and turns '.' into ',', so 10 -
    // 3.5 = 6.5. '=' with a space as the first key, then "7", gives 7.
    const std::vector<Case> cases = {
        {'=', QLatin1Char('5'), "", 5}, {'+', QChar(), "2,5", 12.5}, {'-', QChar(), "-3.5", 6.5},
        {'=', QLatin1Char(' '), "7", 7}};
    for (const Case &c : cases) {
        ScopedStockDialogRunner runner([&c](QDialog &dialog) {
            auto &hodnota = dynamic_cast<THodnotaDialog &>(dialog);
            // The label shows which operation the box performs.
            EXPECT_EQ(hodnota.AkceLabel->text(), QString(QLatin1Char(c.sign)));
            TypeText(hodnota.CisloEdit, QString::fromLatin1(c.typed));
            Type(hodnota.CisloEdit, Qt::Key_Return);
            hodnota.OKButton->click();
            return hodnota.result();
        });
        const StockQuantity result = c.sign == '+'   ? box.ExecuteAdd(Units(10))
                                      : c.sign == '-' ? box.ExecuteSubtract(Units(10))
                                                      : box.ExecuteSet(c.first, Units(10));
        EXPECT_EQ(result, Units(c.expected)) << c.sign << c.typed;
    }
    // An empty edit beeps and stays open; Escape keeps the old value.
    ScopedStockDialogRunner runner([](QDialog &dialog) {
        auto &hodnota = dynamic_cast<THodnotaDialog &>(dialog);
        // OK on an empty edit counts one beep and leaves the box open; Button2 then cancels, and
        // ExecuteAdd returns the old value 4 unchanged.
        const int beeps = hodnota.Beeps;
        hodnota.OKButtonClick();
        EXPECT_EQ(hodnota.Beeps, beeps + 1);
        EXPECT_NE(hodnota.result(), QDialog::Accepted);
        hodnota.Button2->click();
        return hodnota.result();
    });
    EXPECT_EQ(box.ExecuteAdd(Units(4)), Units(4));
}

// A value beyond 64 bits of thousandths is never taken as 0 or dropped without a word: the card
// dialog, the value box and the balance each say it is too large, and nothing changes.
TEST_F(StockWindows, NumbersBeyondWhatACardStoresAreRefusedWithAMessage)
{
    // Each part below must be refused with exactly one message, and nothing may change.
    AddCards();
    ScriptedMessages messages;

    // The card dialog: a price beyond 64 bits keeps the dialog open and the card as it was.
    commands->ShowDefPage();
    // Row 0 is card 2 in number order; its price is set to 3 so that a change would show.
    set->SkladKarty.Card(0).Price = Units(3);
    DefGrid()->setCurrentIndex(commands->DefPage()->Model->index(0, 0));
    {
        ScopedStockDialogRunner runner([&messages](QDialog &dialog) {
            auto &karta = dynamic_cast<TSklKartaDialog &>(dialog);
            karta.CenaEdit->clear();
            // 99999999999999999 units is about 1e20 thousandths, above the int64 maximum of about
            // 9.22e18. The message quotes that maximum as 9223372036854775,807 units.
            TypeText(karta.CenaEdit, QStringLiteral("99999999999999999"));
            karta.OKButtonClick();
            EXPECT_NE(karta.result(), QDialog::Accepted);
            // Focus goes back to the price field, or the dialog is no longer visible.
            EXPECT_TRUE(karta.CenaEdit->hasFocus() || !karta.isVisible());
            karta.reject();
            return karta.result();
        });
        Type(DefGrid(), Qt::Key_Return);
    }
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text,
              U("Cena je příliš velká; skladová karta uloží nejvýše 9223372036854775,807."));
    EXPECT_EQ(set->SkladKarty.Card(0).Price, Units(3));
    EXPECT_FALSE(set->Modified);

    // The value box: a sum beyond 64 bits and a typed number beyond them, each said, the value kept.
    const StockQuantity top = StockQuantity::FromThousandths(INT64_MAX);
    const QString range = U("Hodnota je příliš velká; skladová karta uloží hodnoty od -9223372036854775,808 do "
                            "9223372036854775,807. Hodnota se nezměnila.");
    THodnotaDialog &box = commands->HodnotaDialog();
    struct Case {
        char sign;
        StockQuantity old;
        const char *typed;
    };
    // top + 0,001 is one thousandth too many, INT64_MIN - 1 is one unit too few, and the typed
    // 99999999999999999 is too large by itself.
    for (const Case &c : {Case{'+', top, "0,001"}, Case{'-', StockQuantity::FromThousandths(INT64_MIN), "1"},
                          Case{'=', Units(4), "99999999999999999"}}) {
        SCOPED_TRACE(c.sign);
        messages.asked.clear();
        ScopedStockDialogRunner runner([&c](QDialog &dialog) {
            auto &hodnota = dynamic_cast<THodnotaDialog &>(dialog);
            const int beeps = hodnota.Beeps;
            TypeText(hodnota.CisloEdit, QString::fromLatin1(c.typed));
            hodnota.OKButtonClick();
            EXPECT_NE(hodnota.result(), QDialog::Accepted);
            // Unlike the empty edit, a refused value does not beep; it shows the range message
            // instead.
            EXPECT_EQ(hodnota.Beeps, beeps);
            hodnota.Button2->click();
            return hodnota.result();
        });
        // Each call returns its old value, so the caller's quantity stays as it was.
        const StockQuantity result = c.sign == '+'   ? box.ExecuteAdd(c.old)
                                      : c.sign == '-' ? box.ExecuteSubtract(c.old)
                                                      : box.ExecuteSet(QChar(), c.old);
        EXPECT_EQ(result, c.old);
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].text, range);
    }

    // The balance: one card's expected stock beyond 64 bits changes no card.
    commands->ShowListPage();
    TSkladKarta &first = set->SkladKarty.Card(0);
    // Card 0's expected stock is opening + receipts - sales = 9223372036854775,807 + 1 =
    // 9223372036854776,807, past the int64 limit. Card 1's 5 would fit.
    first.OpeningStock = top;
    first.Receipts = Units(1);
    set->SkladKarty.Card(1).OpeningStock = Units(5);
    messages.asked.clear();
    messages.answers = {QMessageBox::Yes};
    // The Yes answers the confirmation question, message 0; message 1 is the overflow. Neither
    // card's physical stock changes, so one overflowing card stops the whole balance.
    commands->ListPage()->SklSezPrevodZustButton->click();
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_TRUE(messages.asked[1].text.startsWith(U("Očekávaný stav skladové karty ") +
                                                  QString::number(first.Number) +
                                                  U(" (9223372036854776,807) je příliš velký")))
        << messages.asked[1].text.toStdString();
    EXPECT_EQ(first.PhysicalStock, StockQuantity());
    EXPECT_EQ(set->SkladKarty.Card(1).PhysicalStock, StockQuantity());
    EXPECT_FALSE(set->Modified);
}

TEST_F(StockWindows, SalesOptionsNeedAChoiceAndCancelStillStoresTheReport)
{
    TProdejSkladDialog &dialog = commands->ProdejDialog();
    // Prepare(true) leaves both storage choices unchecked and checks the periodic report.
    dialog.Prepare(true);
    EXPECT_FALSE(dialog.PricistRadio->isChecked());
    EXPECT_FALSE(dialog.NahraditRadio->isChecked());
    EXPECT_TRUE(dialog.PeriodickaRadio->isChecked());
    ScriptedMessages messages;
    // OK with neither add nor replace chosen is refused with a message.
    dialog.OKButtonClick();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, U("Musíte určit způsob uložení prodaného množství."));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.NahraditRadio->setChecked(true);
    // Prepare clears a choice left over from the last use.
    dialog.Prepare(false); // every use starts with nothing chosen
    EXPECT_FALSE(dialog.NahraditRadio->isChecked());

    reportChoice = 0;
    // The report choice made in the dialog is stored through the hook even when the dialog is
    // cancelled, while nothing is read from the register.
    ScopedStockDialogRunner runner([](QDialog &d) {
        dynamic_cast<TProdejSkladDialog &>(d).PeriodickaRadio->setChecked(true);
        d.reject();
        return d.result();
    });
    commands->ListPage()->SklSezProdejButton->click();
    EXPECT_EQ(reportChoice, 1);
    EXPECT_EQ(ports->Reads, 0);
}

TEST_F(StockWindows, SalesLoadFromThePage)
{
    AddCards();
    // Before the page is shown the set keeps insertion order, so Card(0) is card 10.
    set->SkladKarty.Card(0).Sales = Units(1);
    commands->ShowListPage();
    // Each row is a pipe-separated sales line. Row 1 sells 1.500 of PLU 100. Row 2 sells 2.000 of
    // PLU 300, which no card links, so it adds nothing.
    ports->Rows = {"1|PLU 1|3|100|1.500|0|450|", "2|PLU 2|1|300|2.000|0|300|"};
    ScopedStockDialogRunner runner([](QDialog &d) {
        auto &prodej = dynamic_cast<TProdejSkladDialog &>(d);
        // "Add" mode adds the sold quantity to the card's current sales.
        prodej.PricistRadio->setChecked(true);
        prodej.OKButtonClick();
        return prodej.result();
    });
    // While Busy is set, the load is refused before any read.
    services.Busy = true; // another communication runs: refused
    commands->SklSezProdejButtonClick();
    EXPECT_EQ(ports->Reads, 0);
    services.Busy = false;
    commands->SklSezProdejButtonClick();
    EXPECT_EQ(ports->Reads, 1);
    // The load reads report file 74, stores the result and prints one document.
    EXPECT_EQ(ports->ReadFile, 74);
    ASSERT_EQ(ports->Documents.size(), 1u);
    EXPECT_TRUE(set->Modified);
    // Card 10 (row 2): 1 + 1.5 x 2; card 7 (row 1): 1.5 x 0.5.
    EXPECT_EQ(ListText(2, 5), QStringLiteral("4,000"));
    EXPECT_EQ(ListText(1, 5), QStringLiteral("0,750"));
    // When the load ends, the communication flag is cleared and the services are resumed.
    EXPECT_FALSE(services.CommBusy);
    EXPECT_FALSE(services.Suspended);

    // A failed read changes nothing and prints nothing.
    ports->Answer.ErrorCount = 1;
    set->Modified = false;
    commands->SklSezProdejButtonClick();
    EXPECT_EQ(ports->Documents.size(), 1u);
    EXPECT_EQ(ListText(2, 5), QStringLiteral("4,000"));
    EXPECT_FALSE(set->Modified);
}

TEST_F(StockWindows, QuantityEntryByKeysOnlyInTheQuantityColumns)
{
    AddCards();
    commands->ShowListPage();
    struct Case {
        int column;
        QString key;
        const char *typed;
        bool escape;
        QString cell;     // text of the column after
        bool modified;
    };
    // Row 0 is card 2, all zeros. Column 7 is physical stock: key '7' gives 7, then '+' with 2,5
    // gives 9,5. Column 3 is opening stock: '-' with 1 gives -1. In column 4, Escape after '5'
    // keeps 0 but still marks the set modified. A letter opens no box. In column 6 (expected
    // stock), a key opens no box.
    const std::vector<Case> cases = {
        {7, QStringLiteral("7"), "", false, QStringLiteral("7,000"), true},
        {7, QStringLiteral("+"), "2,5", false, QStringLiteral("9,500"), true},
        {3, QStringLiteral("-"), "1", false, QStringLiteral("-1,000"), true},
        {4, QStringLiteral("5"), "", true, QStringLiteral("0,000"), true}, // cancelled, still marked
        {4, QStringLiteral("a"), "", false, QStringLiteral("0,000"), false},
        {6, QStringLiteral("+"), "3", false, QStringLiteral("-1,000"), false}, // expected stock: no box
    };
    for (const Case &c : cases) {
        set->Modified = false;
        bool opened = false;
        ScopedStockDialogRunner runner([&c, &opened](QDialog &d) {
            opened = true;
            auto &hodnota = dynamic_cast<THodnotaDialog &>(d);
            // A digit key starts the box's edit with that digit.
            if (c.key.at(0).isDigit()) {
                EXPECT_EQ(hodnota.CisloEdit->text(), c.key);
            }
            TypeText(hodnota.CisloEdit, QString::fromLatin1(c.typed));
            if (c.escape)
                hodnota.Button2->click();
            else
                hodnota.OKButtonClick();
            return hodnota.result();
        });
        ListGrid()->setCurrentIndex(commands->ListPage()->Model->index(0, c.column));
        // The key goes to the grid as text with Key_unknown, the way a typed character would
        // arrive.
        Type(ListGrid(), Qt::Key_unknown, c.key);
        EXPECT_EQ(ListText(0, c.column), c.cell) << c.column << c.key.toStdString();
        EXPECT_EQ(opened, c.modified) << c.column << c.key.toStdString();
        EXPECT_EQ(set->Modified, c.modified) << c.column << c.key.toStdString();
    }
    // The derived columns follow: opening -1, physical 9.5 -> expected -1, difference 10.5.
    EXPECT_EQ(ListText(0, 6), QStringLiteral("-1,000"));
    EXPECT_EQ(ListText(0, 8), QStringLiteral("10,500"));
}

TEST_F(StockWindows, ValueBoxGoesBesideTheCellOrBelowItAtTheScreenEdge)
{
    const QRect screen(0, 0, 1024, 768);
    // The box goes at the cell's top-right when it fits: 190 + 152 = 342 <= 1024. At x 800 it
    // would end at 1042, so it goes below the cell at (800, 220). At x 782 it ends exactly at
    // 1024, which still counts as fitting.
    EXPECT_EQ(StockCommands::ValueBoxPosition(QRect(100, 200, 90, 20), QSize(152, 24), screen), QPoint(190, 200));
    EXPECT_EQ(StockCommands::ValueBoxPosition(QRect(800, 200, 90, 20), QSize(152, 24), screen), QPoint(800, 220));
    EXPECT_EQ(StockCommands::ValueBoxPosition(QRect(782, 200, 90, 20), QSize(152, 24), screen), QPoint(872, 200));

    AddCards();
    // The page is put in a shown window with a known size, so that cell rectangles and global
    // positions are real.
    owner->show();
    commands->ListPage()->setParent(owner.get());
    commands->ListPage()->setGeometry(0, 0, 1000, 400);
    commands->ListPage()->show();
    commands->ShowListPage();
    ListGrid()->setCurrentIndex(commands->ListPage()->Model->index(1, 3));
    QPoint placed;
    ScopedStockDialogRunner runner([&placed](QDialog &d) {
        placed = d.pos();
        d.reject();
        return d.result();
    });
    // '+' in the opening-stock cell of row 1 opens the box; the runner records where it was placed
    // and cancels it.
    Type(ListGrid(), Qt::Key_Plus, QStringLiteral("+"));
    const QRect cell = ListGrid()->visualRect(ListGrid()->currentIndex());
    const QPoint cellTopRight = ListGrid()->viewport()->mapToGlobal(QPoint(cell.x() + cell.width(), cell.y()));
    EXPECT_EQ(placed, cellTopRight);

    // The physical-stock cell near the right edge of the screen: the box goes below the cell.
    ListGrid()->setCurrentIndex(commands->ListPage()->Model->index(1, 7));
    const QRect screen7 = ListGrid()->screen()->geometry();
    const QRect cell7 = ListGrid()->visualRect(ListGrid()->currentIndex());
    const QPoint topLeft7 = ListGrid()->viewport()->mapToGlobal(cell7.topLeft());
    // The premise of this check is that the cell lies close enough to the screen's right edge that
    // the box cannot go beside it; the assert stops the test if the screen is too wide for that.
    ASSERT_GT(topLeft7.x() + cell7.width() + 152, screen7.x() + screen7.width()) << "the screen is wider than thought";
    Type(ListGrid(), Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_EQ(placed, QPoint(topLeft7.x(), topLeft7.y() + cell7.height()));
}

TEST_F(StockWindows, ColumnOperationsAskFirstAndTheSettlementQuestion)
{
    AddCards();
    for (int i = 0; i < 3; ++i) {
        TSkladKarta &card = set->SkladKarty.Card(i);
        // Every card gets opening 5, receipts 2, sales 1 and physical 4, so each step's result can
        // be checked in row 0.
        card.OpeningStock = Units(5);
        card.Receipts = Units(2);
        card.Sales = Units(1);
        card.PhysicalStock = Units(4);
    }
    commands->ShowListPage();
    ScriptedMessages messages;
    // No answer is scripted, so the default No leaves receipts at 2 and the set unmodified.
    commands->ListPage()->SklSezNulPrijemButton->click(); // No by default
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, U("Opravdu si přejete \"Vynulovat příjem\"?"));
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Question);
    EXPECT_EQ(set->SkladKarty.Card(0).Receipts, Units(2));
    EXPECT_FALSE(set->Modified);
    messages.answers = {QMessageBox::Yes, QMessageBox::Yes};
    // With Yes, expected stock is copied into physical stock: 5 + 2 - 1 = 6.
    commands->ListPage()->SklSezPrevodZustButton->click();
    EXPECT_EQ(ListText(0, 7), QStringLiteral("6,000"));
    // The settlement asks a long, two-part question. Afterwards opening stock takes the old
    // physical stock of 6, while receipts and physical stock drop to 0.
    commands->ListPage()->SklSezPrevodPocStavyButton->click();
    EXPECT_TRUE(messages.asked[2].text.startsWith(U("Tato funkce provede nenávratně")));
    EXPECT_TRUE(messages.asked[2].text.endsWith(U("\r\rOpravdu si přejete vyúčtování převést?")));
    EXPECT_EQ(ListText(0, 3), QStringLiteral("6,000"));
    EXPECT_EQ(ListText(0, 4), QStringLiteral("0,000"));
    EXPECT_EQ(ListText(0, 7), QStringLiteral("0,000"));
    EXPECT_TRUE(set->Modified);
    // Without an open set nothing is asked.
    setOpen = false;
    commands->ListPage()->SklSezNulProdejButton->click();
    EXPECT_EQ(messages.asked.size(), 3u);
}

TEST_F(StockWindows, WidthsComeFromTheMainWindowAndGoBackWhenDragged)
{
    commands->ShowDefPage();
    commands->ShowListPage();
    // Initial widths come from the hook: 100 and 200 on the definition grid, 120 for column 9 of
    // the list grid.
    EXPECT_EQ(DefGrid()->columnWidth(3), 100);
    EXPECT_EQ(DefGrid()->columnWidth(4), 200);
    EXPECT_EQ(ListGrid()->columnWidth(9), 120);
    // Resizing a header section writes the new width back through SetWidth.
    DefGrid()->horizontalHeader()->resizeSection(4, 260);
    ListGrid()->horizontalHeader()->resizeSection(0, 55);
    EXPECT_EQ((widths[{0, 4}]), 260);
    EXPECT_EQ((widths[{1, 0}]), 55);
}

TEST_F(StockWindows, PrintsGoToTheViewerWithTheListTexts)
{
    QTemporaryDir dir;
    RecordingStarter starter;
    PrintEnvironment environment;
    // The print environment finds the viewer file only in the program folder, and every
    // environment variable it asks for reads as empty.
    environment.ProgramFolder = dir.path().toStdString() + "/";
    environment.Variable = [](const char *) { return std::string(); };
    testing_env::WriteFile(environment.ProgramFolder + "Tiskomat", "");
    commands->SetViewerStarterForTesting(&starter);
    commands->SetEnvironmentForTesting(environment);
    AddCards();
    set->SkladKarty.Card(0).OpeningStock = Units(3);
    commands->ShowListPage();
    // The print button only pops its menu; each menu item builds one print into tisk.tmp in the
    // program folder and starts the viewer once.
    commands->ListPage()->SklSezTiskButton->click();
    EXPECT_EQ(popped, static_cast<QWidget *>(commands->ListPage()->SklTiskMenu));
    commands->ListPage()->SklTiskMenu1->trigger();
    ASSERT_EQ(starter.Starts, 1);
    const std::string printed = testing_env::ReadFile(environment.ProgramFolder + "tisk.tmp");
    EXPECT_NE(printed.find("[[~+04B~Podklad inventury]]\r\n"), std::string::npos);
    // Card 2's name is written to the print file in a single-byte encoding, not as UTF-8.
    EXPECT_NE(printed.find("[2]\r\n[chl\xE9" "b]\r\n[ks]\r\n[]\r\n]"), std::string::npos) << printed;
    EXPECT_FALSE(commands->ProgressWasShown());
    commands->ListPage()->SklTiskMenu3->trigger();
    EXPECT_NE(testing_env::ReadFile(environment.ProgramFolder + "tisk.tmp").find("[0,00 K\xE8]"), std::string::npos);

    // Above 250 cards the progress window shows; without the viewer nothing is built.
    for (int i = 0; i < 248; ++i)
        set->SkladKarty.Add(Card(100 + i, "X"));
    commands->ShowListPage();
    commands->ListPage()->SklTiskMenu2->trigger();
    EXPECT_TRUE(commands->ProgressWasShown());
    EXPECT_FALSE(commands->TiskForm().isVisible());
    EXPECT_EQ(starter.Starts, 3);
    // Without the viewer file nothing is built or started; only a message names the missing file.
    QFile::remove(QString::fromStdString(environment.ProgramFolder + "Tiskomat"));
    ScriptedMessages messages;
    commands->ListPage()->SklTiskMenu1->trigger();
    EXPECT_EQ(starter.Starts, 3);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, U("Nemohu najít soubor Tiskomat."));
}

TEST_F(StockWindows, HelpPageIsLookedForInTheProgramFolderThenBesideTheExecutable)
{
    QTemporaryDir program;
    QTemporaryDir executable;
    const std::string relative = HelpPage::StockPage;
    // Neither folder has the page, so the result is empty.
    EXPECT_EQ(HelpPage::Find(relative, program.path(), executable.path()), QString());
    QDir(executable.path()).mkpath(QStringLiteral("help/cz/sklad"));
    QDir(program.path()).mkpath(QStringLiteral("help/cz/sklad"));
    testing_env::WriteFile(executable.path().toStdString() + "/" + relative, "<html></html>");
    // The page found only beside the executable is returned with the executable's path.
    EXPECT_EQ(HelpPage::Find(relative, program.path(), executable.path()),
              executable.path() + QLatin1Char('/') + QString::fromStdString(relative));
    testing_env::WriteFile(program.path().toStdString() + "/" + relative, "<html></html>");
    // Once both folders have the page, the program folder wins.
    EXPECT_EQ(HelpPage::Find(relative, program.path(), executable.path()),
              program.path() + QLatin1Char('/') + QString::fromStdString(relative));

    // Both help buttons go through the Help hook.
    commands->ListPage()->SklSezHelpButton->click();
    commands->DefPage()->SklDefHelpButton->click();
    EXPECT_EQ(helps, 2);
}

} // namespace

namespace {

TEST(StockHelp, OpensTheInstalledPageAndNamesWhyItDidNotInTheUsersWords)
{
    LanguageScope language(12000);
    QTemporaryDir program;
    // The program folder is an empty temporary directory, so the page can only be found beside the
    // test programs.
    EnvironmentScope programFolder("VITM_PROGRAM_DIR", program.path().toUtf8());
    RecordingShellOpener shell;
    ScriptedMessages messages;
    // The page installed beside the test programs.
    EXPECT_TRUE(HelpPage::Open(nullptr, QStringLiteral("VIT-Manager"), HelpPage::StockPage));
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_TRUE(QFileInfo(shell.opened[0]).isFile());
    EXPECT_TRUE(shell.opened[0].endsWith(QStringLiteral("help/cz/sklad/sklad.htm")));
    EXPECT_TRUE(messages.asked.empty());

    // With the opener failing, the message names the page that was tried. A missing page opens
    // nothing and names the native path in the program folder, with a warning icon.
    shell.result = false;
    EXPECT_FALSE(HelpPage::Open(nullptr, QStringLiteral("VIT-Manager"), HelpPage::StockPage));
    EXPECT_FALSE(HelpPage::Open(nullptr, QStringLiteral("VIT-Manager"), "help/cz/none/none.htm"));
    ASSERT_EQ(messages.asked.size(), 2u);
    // Nothing opens the page (no browser, no xdg-open): the page is named and what is missing.
    EXPECT_EQ(messages.asked[0].text,
              QString::fromUtf8("Nápověda nelze zobrazit.\r\rStránku nápovědy %1 nemá v tomto počítači co otevřít: "
                                "chybí webový prohlížeč nebo program xdg-open (balíček xdg-utils).")
                  .arg(shell.opened[1]));
    // A page that is nowhere: where the program looked for it.
    EXPECT_EQ(messages.asked[1].text,
              QString::fromUtf8("Nápověda nelze zobrazit.\r\rStránka nápovědy %1 nebyla nalezena.")
                  .arg(QDir::toNativeSeparators(program.path() + QStringLiteral("/help/cz/none/none.htm"))));
    EXPECT_EQ(messages.asked[1].icon, QMessageBox::Warning);
    EXPECT_EQ(shell.opened.size(), 2);

    // In the user's language, and nowhere the words of another system.
    Language::Current().SetBase(27000);
    EXPECT_FALSE(HelpPage::Open(nullptr, QStringLiteral("VIT-Manager"), HelpPage::StockPage));
    ASSERT_EQ(messages.asked.size(), 3u);
    EXPECT_TRUE(messages.asked[2].text.startsWith(QStringLiteral("Help cannot be shown.\r\rNo program on this computer")))
        << messages.asked[2].text.toStdString();
    for (const widgets::MessageRequest &asked : messages.asked)
        EXPECT_FALSE(asked.text.contains(QStringLiteral("ShellExecute"))) << asked.text.toStdString();
}

} // namespace

namespace {

// Runs the event loop until done or ms have passed; true when done.
bool WaitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // Each pass runs the event loop for up to 20 ms so queued signals, such as a finished process,
    // get delivered; done is tested before each pass and once more at the end.
    while (!done() && clock.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// The desktop's opener exists but cannot open the page (xdg-open finds no web browser and
// exits with 3, or its action fails with 4): the user hears why when it has ended. A stand-in
// xdg-open on PATH notes what it was asked and ends as the case says.
TEST(StockHelp, AnOpenerThatEndsWithAnErrorIsReportedInTheUsersWords)
{
    // Exit code 0 means the page opened and nobody is warned; 3 and 4 must each produce one
    // warning.
    struct Case {
        const char *name;
        int exitCode;
        bool warned;
    };
    const Case cases[] = {{"opened", 0, false}, {"no browser", 3, true}, {"action failed", 4, true}};
    LanguageScope language(12000);
    QTemporaryDir program, bin;
    EnvironmentScope programFolder("VITM_PROGRAM_DIR", program.path().toUtf8());
    // The temporary bin folder goes first on PATH, so the script named xdg-open there is found
    // before any installed one.
    EnvironmentScope searchPath("PATH", bin.path().toUtf8() + ':' + qgetenv("PATH"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString asked = bin.filePath(QStringLiteral("asked.txt"));
        QFile::remove(asked);
        const QString opener = bin.filePath(QStringLiteral("xdg-open"));
        // The note appears whole (renamed into place), so that the wait below never reads it half
        // written.
        testing_env::WriteFile(opener.toStdString(), "#!/bin/sh\necho \"$1\" > '" + asked.toStdString() +
                                                         ".part' && mv '" + asked.toStdString() + ".part' '" +
                                                         asked.toStdString() + "'\nexit " +
                                                         std::to_string(c.exitCode) + "\n");
        // The owner's read, write and execute bits are set so the script can run.
        QFile::setPermissions(opener, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ScriptedMessages messages;
        // Open returns true as soon as the opener starts; a failure shows up only later, when the
        // process ends.
        EXPECT_TRUE(HelpPage::Open(nullptr, QStringLiteral("VIT-Manager"), HelpPage::StockPage));
        // Waits until the script has written its note and, for the failing cases, until the
        // warning has arrived.
        ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(asked) && (!c.warned || !messages.asked.empty()); }, 10000));
        QFile file(asked);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString url = QString::fromUtf8(file.readAll()).trimmed();
        // The opener was given a file URL to the installed page.
        EXPECT_TRUE(url.startsWith(QStringLiteral("file:///"))) << url.toStdString();
        EXPECT_TRUE(url.endsWith(QStringLiteral("help/cz/sklad/sklad.htm"))) << url.toStdString();
        if (!c.warned) {
            // With exit code 0 the test still waits 300 ms, so that a warning that would come late
            // is not missed.
            WaitFor([] { return false; }, 300); // time for the opener's end to be heard
            EXPECT_TRUE(messages.asked.empty());
            continue;
        }
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].text,
                  QString::fromUtf8("Nápověda nelze zobrazit.\r\rStránku nápovědy %1 nemá v tomto počítači co otevřít: "
                                    "chybí webový prohlížeč nebo program xdg-open (balíček xdg-utils).")
                      .arg(QUrl(url).toLocalFile()));
        EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    }
}

} // namespace

namespace {

// Pictures of both pages and the card dialog for a person to look at
// (build/screenshots/stock-*.png).
TEST_F(StockWindows, Screenshots)
{
    AddCards();
    // Varied prices and quantities, and a second link on card 1, make the pictures show filled
    // cells and a taller row.
    TSkladKarta &a = set->SkladKarty.Card(0);
    a.Price = Units(24.9);
    a.OpeningStock = Units(12);
    a.Receipts = Units(30);
    a.Sales = Units(17.5);
    a.PhysicalStock = Units(24);
    set->SkladKarty.Card(1).Links[1] = {"100", Units(0.125)};
    set->SkladKarty.Card(1).Price = Units(31.5);
    set->SkladKarty.Card(1).OpeningStock = Units(4);
    set->SkladKarty.Card(2).PhysicalStock = Units(3.25);
    // Each page is taken out of owner and shown as its own 960 by 260 window, so it can be
    // grabbed.
    for (QWidget *page : {static_cast<QWidget *>(commands->DefPage()), static_cast<QWidget *>(commands->ListPage())}) {
        page->setParent(nullptr);
        page->resize(960, 260);
        page->show();
    }
    commands->ShowDefPage();
    commands->ShowListPage();
    QApplication::processEvents();
    EXPECT_TRUE(commands->DefPage()->grab().save(ScreenshotPath("stock-definition.png")));
    EXPECT_TRUE(commands->ListPage()->grab().save(ScreenshotPath("stock-list.png")));
    TSklKartaDialog &karta = commands->KartaDialog();
    karta.PrepareEdit(*set, set->SkladKarty.Card(0));
    karta.show();
    QApplication::processEvents();
    EXPECT_TRUE(karta.grab().save(ScreenshotPath("stock-card-dialog.png")));
    karta.hide();
    TProdejSkladDialog &prodej = commands->ProdejDialog();
    prodej.Prepare(false);
    prodej.show();
    QApplication::processEvents();
    EXPECT_TRUE(prodej.grab().save(ScreenshotPath("stock-sales-options.png")));
    prodej.hide();

    // A quantity a double cannot hold (2^53 + 1 thousandths) shows to its last thousandth.
    set->SkladKarty.Card(2).Receipts = StockQuantity::FromThousandths(9007199254740993);
    commands->ShowListPage();
    QApplication::processEvents();
    const QAbstractItemModel *list = commands->ListPage()->SklSezGrid->model();
    QStringList receipts;
    for (int r = 0; r < list->rowCount(); ++r)
        receipts << list->data(list->index(r, StockBook::ReceiptsColumn)).toString();
    // Either decimal separator is accepted, as long as the receipts column shows the value down to
    // its last thousandth.
    EXPECT_TRUE(receipts.contains(QStringLiteral("9007199254740.993")) ||
                receipts.contains(QStringLiteral("9007199254740,993")))
        << receipts.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(commands->ListPage()->grab().save(ScreenshotPath("stock-list-large-quantity.png")));
    // The pages are put back under owner, so no test leaves them as top-level windows.
    for (QWidget *page : {static_cast<QWidget *>(commands->DefPage()), static_cast<QWidget *>(commands->ListPage())}) {
        page->hide();
        page->setParent(owner.get());
    }
}

} // namespace
