// The barcode reader without the main window: where it sends a code (its target choice), what a
// scanned code does to the shown PLU table, and when it refuses to open its port.

#include "mainwindow/commands/BarcodeReader.h"

#include "mainwindow/commands/SettingsHostFakes.h"
#include "link/TNastaveni.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/text/LangStrings.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Plays the main window for the reader. The reader reads the settings, the open set and the cursor
// from the public fields. Each cell selection and each status-bar text it asks for is appended to
// selected and status, so a case can compare them once the scan is done.
class FakeBarcodeHost : public IBarcodeHost {
public:
    TNastaveni settings;
    RecordingFiles files;
    RecordedMessages messages;
    // The cell that CurrentCell reports. The cases use {-1, -1} to mean that no cell is current.
    Cell cursor;
    std::vector<Cell> selected;
    std::vector<std::string> status;

    const TNastaveni &Settings() const override { return settings; }
    IOpenFileSet &Files() override { return files; }
    IUserMessages &Messages() override { return messages; }
    Cell CurrentCell() const override { return cursor; }
    void SelectCell(int gridRow, int gridColumn) override { selected.push_back({gridRow, gridColumn}); }
    void ShowStatusMessage(const std::string &text, int) override { status.push_back(text); }
};

// Each test starts from a shop set whose file 3 holds three rows, with 555, 001234 and 777 in
// column 1. The reader is declared after host and timer, so both already exist when it is
// constructed from them.
class BarcodeReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ShopSet replaces the whole set, and the table test calls SetUp again for each case.
        // Because of that, rows inserted by an earlier scan never reach the next case.
        host.files.set = ShopSet("ECR 904F");
        TSoubor &plu = Plu();
        plu.ClearRows();
        plu.AddRow(-1, "1|555|CAJ|");
        plu.AddRow(-1, "2|001234|KAVA|");
        plu.AddRow(-1, "3|777|PIVO|");
        // Cleared after the rows are added. Modified then shows only what the scan itself did.
        host.files.set->Modified = false;
    }
    // File 3 of the open set, dereferenced without a check, so the set built in SetUp must contain
    // it.
    TSoubor &Plu() { return *host.files.set->GetSoubor(3); }

    // Declared before the host and the reader, so this language is current while they are built
    // and used.
    LanguageScope language{27000};
    FakeBarcodeHost host;
    QTimer timer;
    BarcodeReader reader{host, timer};
};

// Per the table, files 3, 20 and 65 accept a code on their own. File 1 accepts one only while the
// online PLU window is visible, and that window is enough with no file shown. A port conflict
// refuses every target, the online window included.
TEST_F(BarcodeReaderTest, TargetChoice)
{
    struct Case {
        const char *name;
        bool conflict;
        bool onlineVisible;
        int shownFile; // 0 none
        bool ready;
    };
    const Case cases[] = {
        {"nothing in front", false, false, 0, false},
        {"the PLU table", false, false, 3, true},
        {"the new PLU copy", false, false, 20, true},
        {"the long PLU names", false, false, 65, true},
        {"another table", false, false, 1, false},
        {"the online PLU window over another table", false, true, 1, true},
        {"the online PLU window alone", false, true, 0, true},
        {"the register's port, PLU table", true, false, 3, false},
        {"the register's port, online PLU window", true, true, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reader.SetPortConflict(c.conflict);
        // The shown file carries only a number. A case number of 0 leaves the host with no shown
        // file at all.
        TSoubor file;
        file.Number = c.shownFile;
        host.files.shown = c.shownFile == 0 ? nullptr : &file;
        const bool visible = c.onlineVisible;
        // The first hook answers whether the online PLU window is visible and the second is left
        // empty. visible is copied into the lambda because c changes on every pass.
        reader.SetOnlinePluHooks({[visible] { return visible; }, {}});
        EXPECT_EQ(reader.TargetReady(), c.ready);
    }
}

// Worked cases: "1234" finds the row holding "001234" despite the leading zeros. That row has
// index 1 but is selected as grid row 2, in the cursor's column 2. With the cursor on grid row 1,
// the new code "9876" becomes the second row. With no cursor, it becomes the first. With MaxRows 3
// a new code is refused and named on the status bar, while a known code is still selected.
TEST_F(BarcodeReaderTest, AScannedCodeSelectsItsRowOrTakesANewOne)
{
    struct Case {
        const char *name;
        int maxRows;          // 0: no limit
        IBarcodeHost::Cell cursor;
        std::string code;
        std::vector<std::string> codes; // column 1 of the rows after the scan
        std::vector<IBarcodeHost::Cell> selected;
        bool modified;
        bool reported; // the status bar names the code
    };
    const Case cases[] = {
        {"a code a row has (leading zeros)", 0, {3, 2}, "1234", {"555", "001234", "777"}, {{2, 2}}, false, false},
        {"found without a cursor: column 1", 0, {-1, -1}, "777", {"555", "001234", "777"}, {{3, 1}}, false, false},
        {"a new code after the cursor", 0, {1, 2}, "9876", {"555", "9876", "001234", "777"}, {}, true, false},
        {"a new code without a cursor: first", 0, {-1, -1}, "9876", {"9876", "555", "001234", "777"}, {}, true, false},
        {"a full table is not overwritten", 3, {1, 1}, "4444", {"555", "001234", "777"}, {}, false, true},
        {"a full table still finds its codes", 3, {1, 1}, "555", {"555", "001234", "777"}, {{1, 1}}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the three rows and the cleared Modified flag, because the previous case may
        // have inserted a row.
        SetUp();
        host.selected.clear();
        host.status.clear();
        // Reset so that the check below counts only this scan's redisplays.
        host.files.showFileCalls = 0;
        if (c.maxRows != 0)
            Plu().MaxRows = c.maxRows;
        // The PLU table itself is shown, so every case has a ready target.
        host.files.shown = &Plu();
        host.cursor = c.cursor;
        reader.PutScannedCode(c.code);
        std::vector<std::string> codes;
        for (int i = 0; i < Plu().RowCount(); ++i)
            codes.push_back(Plu().Row(i).GetCell(1));
        EXPECT_EQ(codes, c.codes);
        ASSERT_EQ(host.selected.size(), c.selected.size());
        for (size_t i = 0; i < c.selected.size(); ++i) {
            EXPECT_EQ(host.selected[i].Row, c.selected[i].Row);
            EXPECT_EQ(host.selected[i].Column, c.selected[i].Column);
        }
        EXPECT_EQ(host.files.set->Modified, c.modified);
        // The table is redisplayed exactly once when a row was inserted, and never otherwise.
        EXPECT_EQ(host.files.showFileCalls, c.modified ? 1 : 0);
        ASSERT_EQ(host.status.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_NE(host.status[0].find(c.code), std::string::npos);
        }
    }
}

// The first two refusals, no reader configured and a port conflict, are silent. Only a port that
// fails to open produces a message.
TEST_F(BarcodeReaderTest, StartRefusesWithoutAReaderOrOnTheRegistersPort)
{
    host.files.shown = &Plu();
    host.settings.BCR = false;
    reader.Start();
    EXPECT_FALSE(reader.Running());
    host.settings.BCR = true;
    reader.SetPortConflict(true);
    reader.Start();
    EXPECT_FALSE(reader.Running());
    EXPECT_TRUE(host.messages.shown.empty());
    // A port that cannot be opened is reported, and the reader stays off.
    reader.SetPortConflict(false);
    // Every port setting sits at the PortKindBarcode index.
    host.settings.Port[PortKindBarcode] = 62;
    host.settings.Baud[PortKindBarcode] = 9600;
    host.settings.DatBit[PortKindBarcode] = 8;
    host.settings.Parity[PortKindBarcode] = 'N';
    host.settings.StopBit[PortKindBarcode] = 1;
    host.settings.TimeOut[PortKindBarcode] = 40;
    // The variable is set only around Start and removed straight after, so later tests in the same
    // process never see it.
    setenv("VITM_COM62", "/nonexistent/ttyUSB9", 1);
    reader.Start();
    unsetenv("VITM_COM62");
    EXPECT_FALSE(reader.Running());
    // With the timer inactive, no poll is ever scheduled after the failed open.
    EXPECT_FALSE(timer.isActive());
    ASSERT_EQ(host.messages.shown.size(), 1u);
    // Streaming the message prints the whole text if the substring is missing.
    EXPECT_NE(host.messages.shown[0].find("sio_open"), std::string::npos) << host.messages.shown[0];
    // A poll without a port does nothing.
    reader.Poll();
    EXPECT_EQ(Plu().RowCount(), 3);
}

} // namespace
