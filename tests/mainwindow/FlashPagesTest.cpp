// The flash group of the main window: the system information page filled from the set's flash
// lines, and the firmware page with its upload against the simulated register over loopback
// TCP (a 707T takes its firmware there), refused without the right or while a transfer runs.

#include "link/RegSim.h"
#include "link/ServiceTexts.h"
#include "link/TNastaveni.h"
#include "mainwindow/LoggedInUser.h"
#include "mainwindow/MessageAsked.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/flash/FlashPages.h"
#include "mainwindow/flash/FirmwarePage.h"
#include "mainwindow/flash/FlashInfoPage.h"
#include "mainwindow/flash/FlashInfoRows.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "platform/CodePage.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnvironment.h"
#include "widgets/FileDialog.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using transfer_test::MakeDataDir;
using transfer_test::RegSim;

namespace {

TEST(FlashInfoRows, SystemLinesAndWholeHistoryEntries)
{
    auto lines = [](int count) {
        std::vector<std::string> v;
        for (int i = 0; i < count; ++i)
            v.push_back("L" + std::to_string(i));
        return v;
    };
    struct Case {
        int lines;
        std::vector<std::string> firstColumn; // column 0 of each history row
    };
    const std::vector<Case> cases = {
        {0, {""}}, {3, {""}}, {13, {""}}, {15, {""}}, {16, {"L13"}}, {18, {"L13"}}, {19, {"L13", "L16"}},
    };
    for (const Case &c : cases) {
        const FlashInfoRows rows = FlashInfoRows::From(lines(c.lines));
        std::vector<std::string> first;
        for (const auto &row : rows.History)
            first.push_back(row[0]);
        EXPECT_EQ(first, c.firstColumn) << c.lines << " lines";
        EXPECT_EQ(rows.System[0], c.lines > 0 ? "L0" : "") << c.lines;
        EXPECT_EQ(rows.System[4], c.lines > 4 ? "L4" : "") << c.lines;
    }
    const FlashInfoRows rows = FlashInfoRows::From(lines(19));
    EXPECT_EQ(rows.History[1], (std::array<std::string, 3>{"L16", "L17", "L18"}));
}

TEST(FlashProgressBox, FilledPartRisesThreePixelsPerPercent)
{
    FlashProgressBox box;
    box.SetProgress(40);
    const QImage shot = box.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(150, 300));
    // Row by row the picture is the filled gauge from y = 300 - 120 down, the empty one above.
    for (int y : {0, 100, 179, 180, 250, 299}) {
        // At 40 percent the filled picture covers y from 300 - 40 * 3 = 180 down to the bottom.
        // The rows above it come from the empty picture.
        const QImage &source = y >= 180 ? box.Flash1Image() : box.Flash2Image();
        for (int x : {10, 40, 75, 120})
            EXPECT_EQ(shot.pixel(x, y), source.pixel(x, y)) << x << "," << y;
    }
    EXPECT_NE(box.Flash1Image().pixel(75, 200), box.Flash2Image().pixel(75, 200)) << "the two states differ";
    // Values over 100 are clamped, so 250 reads back as 100.
    box.SetProgress(250);
    EXPECT_EQ(box.Progress(), 100);
}

// First line of every generated firmware file. The simulator's JSON must report it back unchanged.
constexpr const char *kHeader = "ZF-1A-707T3005";

std::string S2Line(unsigned address, const std::string &data)
{
    std::string body;
    // Motorola S2 record: the count byte covers the three address bytes, the data and the
    // checksum, so 16 data bytes give 0x14.
    body += static_cast<char>(data.size() + 4);
    body += static_cast<char>(address >> 16);
    body += static_cast<char>(address >> 8);
    body += static_cast<char>(address);
    body += data;
    // The checksum is the low byte of the ones' complement of the sum over the count, address and
    // data bytes. For count 0x14, address 01 00 00 and 16 zero bytes the sum is 0x15, which gives
    // the checksum 0xEA.
    unsigned sum = 0;
    for (unsigned char c : body)
        sum += c;
    return "S2" + BytesToHex(body) + ByteToHexPair(static_cast<uint8_t>(~sum));
}

std::string FirmwareText(int lines)
{
    std::string text = std::string(kHeader) + "\r\nS00600004844521B\r\n";
    for (int i = 0; i < lines; ++i)
        text +=
            S2Line(0x010000 + static_cast<unsigned>(i) * 16, std::string(16, static_cast<char>(i))) + "\r\n";
    return text + "S804000000FB\r\n";
}

// Calls seen after each paint of a widget.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget &widget, std::function<void()> seen) : m_widget(widget), m_seen(std::move(seen))
    {
        widget.installEventFilter(this);
    }
    ~PaintWatch() override { m_widget.removeEventFilter(this); }

protected:
    // Takes each paint event of the widget, lets the widget paint, and then calls the callback, so
    // the callback always sees the freshly painted state.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // m_inside lets a paint event that arrives while the widget is already handling one pass
        // through untouched.
        if (watched != &m_widget || event->type() != QEvent::Paint || m_inside)
            return false;
        // Painted first, looked at after, outside the widget's own paint.
        m_inside = true;
        // QWidget::event is protected, while QObject::event is public. Calling through a QObject
        // reference is therefore allowed, and virtual dispatch still reaches the widget's own
        // handler.
        static_cast<QObject &>(m_widget).event(event);
        m_inside = false;
        m_seen();
        // Returning true stops Qt from delivering the same paint event to the widget a second
        // time.
        return true;
    }

private:
    QWidget &m_widget;
    std::function<void()> m_seen;
    bool m_inside = false;
};

class FlashPages : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
    void SetUp() override
    {
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        form = std::make_unique<TMainForm>();
        // The user gets every right, so the flash group and the upload are only refused where a
        // test takes a right away.
        form->Users().Current = UserWithAllRights();
        form->SetOpenSet(NewSet("ECR 707T/707TF"));
    }
    void TearDown() override
    {
        form.reset();
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }

    // Points the register link at loopback TCP on port. A zero online pause and a 500 timeout for
    // the register port kind keep a failed connection short.
    void LinkTo(int port)
    {
        TNastaveni &s = form->Nastaveni();
        s.TCPIP = true;
        s.TCPIPAddr = "127.0.0.1";
        s.TCPIPPort = port;
        s.TCPIPOnlineProdleva = 0;
        s.TimeOut[PortKindRegister] = 500;
    }

    // Every file dialog is answered with path, while dialogs counts the calls and dialogTitle
    // keeps the last title. Each caller keeps the returned handler in a local for as long as the
    // answer should apply.
    widgets::ScopedFileDialogHandler Answer(const std::string &path)
    {
        return widgets::ScopedFileDialogHandler(
            [this, path](QWidget *, const widgets::FileDialogRequest &request) {
                ++dialogs;
                dialogTitle = request.title;
                return widgets::FileDialogResult{true, platform::Path(path), 1};
            });
    }

    // The tree item standing for the page captioned id, or null.
    QTreeWidgetItem *PageItem(int id) const
    {
        // The caption is looked up by exact text in the current language across all levels of the
        // tree, and the first match is returned.
        const QString caption = platform::ToQ(LoadLangString(id));
        auto *tree = form->findChild<QTreeWidget *>(QStringLiteral("FileTree"));
        if (tree == nullptr)
            return nullptr;
        const QList<QTreeWidgetItem *> found =
            tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    std::unique_ptr<TMainForm> form;
    int dialogs = 0;
    QString dialogTitle;
};

using main_window_test::Asked;

TEST_F(FlashPages, BothPagesUnderTheFlashGroupAndWhatTheyShow)
{
    TSoubory &set = *form->OpenSet();
    for (int i = 0; i < 19; ++i)
        set.SetFlashLine(i, "F" + std::to_string(i));
    set.SetFlashLine(0, "ECR 707T");
    set.SetFlashLine(1, "3.005");
    form->BuildFileTree();
    QTreeWidgetItem *info = PageItem(529);
    QTreeWidgetItem *firmware = PageItem(589);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(firmware, nullptr);
    EXPECT_EQ(info->parent(), firmware->parent());
    EXPECT_EQ(info->parent()->text(0), platform::ToQ(LoadLangString(528)));

    form->FileTree().FileTreeChange(info);
    FlashInfoPage &page = *form->Flash().Flash1Panel();
    EXPECT_EQ(page.Flash11Grid->item(1, 0)->text(), QStringLiteral("3.005"));
    EXPECT_EQ(page.Flash11Grid->item(4, 0)->text(), QStringLiteral("F4"));
    EXPECT_EQ(page.Flash11Grid->model()->headerData(4, Qt::Vertical).toString(),
              platform::ToQ(LoadLangString(537)));
    ASSERT_EQ(page.Flash12Grid->rowCount(), 2);
    EXPECT_EQ(page.Flash12Grid->item(1, 2)->text(), QStringLiteral("F18"));
    EXPECT_EQ(page.Flash12Grid->model()->headerData(0, Qt::Horizontal).toString(),
              platform::ToQ(LoadLangString(538)));
    EXPECT_FALSE(page.Flash1NacistButton->isEnabled());
    form->resize(1000, 560);
    form->show();
    EXPECT_TRUE(form->grab().save(ScreenshotPath("flash-info.png")));
    EXPECT_EQ(page.Flash1NacistButton->text(), platform::ToQ(LoadLangString(7)));

    // Progress is set to 37 first, so reading 100 afterwards shows that opening the page reset it.
    form->Flash().FlashProgress = 37;
    form->FileTree().FileTreeChange(firmware);
    EXPECT_EQ(form->Flash().FlashProgress, 100) << "opening the firmware page fills the picture";
    EXPECT_EQ(form->Flash().Flash3Panel()->Flash3Paint->Progress(), 100);
    EXPECT_EQ(form->Flash().Flash3Panel()->Flash3SouborButton->text(), platform::ToQ(LoadLangString(552)));

    // The seventh character is a blank here, and rebuilding the tree then drops both pages.
    form->Users().Current.Rights = "XXXXXX X";
    form->BuildFileTree();
    EXPECT_EQ(PageItem(529), nullptr);
    EXPECT_EQ(PageItem(589), nullptr) << "no right 7, no flash group";
}

TEST_F(FlashPages, UploadRefusedWithoutRightOrWhileATransferRuns)
{
    // A file dialog answer is installed but must never be used: dialogs stays 0 through both
    // refusals.
    auto dialog = Answer("/nonexistent/fw.mot");
    {
        form->Users().Current.Rights = "XXXXXX X";
        ScriptedMessages messages;
        form->Flash().Flash3SouborButtonClick();
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked[0].text, platform::ToQ(LoadLangString(759)));
        EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    }
    {
        form->Users().Current.Rights = "XXXXXXXX";
        // A transfer already marked busy brings up both busy texts, and the refusal must not clear
        // that flag.
        form->SetCommBusy(true);
        ScriptedMessages messages;
        form->Flash().Flash3SouborButtonClick();
        EXPECT_TRUE(Asked(messages, LoadLangString(103)));
        EXPECT_TRUE(Asked(messages, LoadLangString(104)));
        EXPECT_TRUE(form->IsCommBusy()) << "the running transfer keeps its flag";
    }
    EXPECT_EQ(dialogs, 0) << "nothing chosen, nothing opened";
}

TEST_F(FlashPages, DamagedFileOrNoAnswersNothingSent)
{
    const std::string dir = MakeDataDir("main-fw-refused");
    // A port where nothing listens: any attempt to open it would show #09.
    LinkTo(1);
    std::string damaged = FirmwareText(2);
    // G is not a hex digit; it lands inside the address field of the first S2 record and breaks
    // it.
    damaged[damaged.find("S2") + 5] = 'G';
    testing_env::WriteFile(dir + "/damaged.mot", damaged);
    testing_env::WriteFile(dir + "/good.mot", FirmwareText(2));
    {
        auto dialog = Answer(dir + "/damaged.mot");
        ScriptedMessages messages;
        form->Flash().Flash3SouborButtonClick();
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_TRUE(Asked(messages, "damaged.mot"));
        EXPECT_TRUE(messages.asked[0].text.startsWith(platform::ToQ(LoadLangString(566).substr(0, 8))));
        EXPECT_EQ(dialogTitle, platform::ToQ(LoadLangString(553)));
    }
    {
        auto dialog = Answer(dir + "/good.mot");
        ScriptedMessages messages;
        // A good file answered No at the confirmation question stops there, with nothing more
        // shown.
        messages.answers = {QMessageBox::No};
        form->Flash().Flash3SouborButtonClick();
        ASSERT_EQ(messages.asked.size(), 1u) << "the question only, no port opened";
        EXPECT_EQ(messages.asked[0].icon, QMessageBox::Question);
    }
    {
        auto dialog = Answer(dir + "/good.mot");
        ScriptedMessages messages;
        // Answered Yes, the connection to port 1 fails. The second box is the error text carrying
        // #09, framed by strings 564 and 567.
        messages.answers = {QMessageBox::Yes};
        form->Flash().Flash3SouborButtonClick();
        ASSERT_EQ(messages.asked.size(), 2u);
        const QString error = messages.asked[1].text;
        EXPECT_TRUE(error.startsWith(platform::ToQ(LoadLangString(564)) + QLatin1Char('\n')))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("#09"))) << error.toStdString();
        EXPECT_TRUE(error.endsWith(QStringLiteral("\n\n") + platform::ToQ(LoadLangString(567))));
        // After the failure the status label is empty, the busy flag is cleared and automatic
        // closing is allowed again.
        EXPECT_TRUE(form->Flash().Flash3Panel()->Flash3StavLabel->text().isEmpty());
        EXPECT_FALSE(form->IsCommBusy());
        EXPECT_TRUE(form->AutoClosureAllowed());
    }
}

TEST_F(FlashPages, WholeUploadWithProgressAndSuccessBox)
{
    const std::string dir = MakeDataDir("main-fw-upload");
    // The simulator runs in service mode in dir and listens on the port that LinkTo then uses.
    RegSim sim(dir, {"--mode", "service"});
    ASSERT_TRUE(sim.Ready()) << sim.StartError();
    LinkTo(sim.Port());
    // Every frame waits for the register, so the load of 150 lines lasts long enough to look at.
    testing_env::WriteFile(dir + "/fw.mot", FirmwareText(150));
    auto dialog = Answer(dir + "/fw.mot");
    form->resize(1000, 560);
    form->show();
    // Painting only happens once the window is exposed, so the PaintWatch below would otherwise
    // see nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->BuildFileTree();
    QTreeWidgetItem *firmware = PageItem(589);
    ASSERT_NE(firmware, nullptr);
    firmware->treeWidget()->expandAll();
    firmware->treeWidget()->setCurrentItem(firmware);
    form->FileTree().FileTreeChange(firmware);
    FirmwarePage &page = *form->Flash().Flash3Panel();
    // Stale text is put here so the question handler can check that the page clears it before
    // asking.
    page.Flash3HotovoLabel->setText(QStringLiteral("stale"));

    // What the page shows while the load runs, seen each time the progress picture paints: the
    // upload runs no event loop, so the picture must paint itself at once.
    std::vector<int> seenProgress;
    QString loadStatus;
    QString loadTime;
    bool shot = false;
    // Each paint records the current progress. Once, when the status ends with string 563 and
    // progress has reached 40, it keeps the status and the time-left texts and saves a screenshot.
    PaintWatch watch(*page.Flash3Paint, [&] {
        seenProgress.push_back(form->Flash().FlashProgress);
        if (page.Flash3StavLabel->text().endsWith(platform::ToQ(LoadLangString(563))) &&
            form->Flash().FlashProgress >= 40 && !shot) {
            shot = true;
            loadStatus = page.Flash3StavLabel->text();
            loadTime = page.Flash3ZbyvaLabel->text();
            EXPECT_TRUE(form->grab().save(ScreenshotPath("firmware-upload.png")));
        }
    });
    QString doneStatus;
    // A Question box gets its text checked and is answered Yes. Any other box is taken as the
    // success box: it must show string 992 while the line is still held busy.
    widgets::ScopedMessageHandler boxes([&](QWidget *, const widgets::MessageRequest &request) {
        if (request.icon == QMessageBox::Question) {
            EXPECT_TRUE(request.text.startsWith(QString::fromUtf8("Systém nalezl v souboru \"")));
            EXPECT_TRUE(request.text.contains(QStringLiteral("3.005")));
            EXPECT_TRUE(request.text.contains(QString::fromUtf8("Česky")));
            EXPECT_TRUE(request.text.endsWith(QStringLiteral(".\n\n") + platform::ToQ(LoadLangString(556))));
            EXPECT_TRUE(page.Flash3HotovoLabel->text().isEmpty()) << "cleared before the question";
            return QMessageBox::Yes;
        }
        // Read while the success box is up, before the page clears its labels.
        doneStatus = page.Flash3StavLabel->text();
        EXPECT_EQ(request.text, platform::ToQ(LoadLangString(992)));
        EXPECT_TRUE(form->IsCommBusy()) << "the line is held to the end";
        return QMessageBox::Ok;
    });
    // The whole upload runs inside this call and has finished, success box included, when it
    // returns.
    form->Flash().Flash3SouborButtonClick();
    EXPECT_EQ(doneStatus, platform::ToQ(ServiceTexts::Status(568)));
    EXPECT_TRUE(shot) << "the load was seen under way";
    EXPECT_EQ(loadStatus, platform::ToQ(LoadLangString(557) + " " + LoadLangString(563)));
    EXPECT_FALSE(loadTime.isEmpty()) << "the time left is shown";
    EXPECT_EQ(form->Flash().FlashProgress, 100);
    for (QLabel *label : {page.Flash3StavLabel, page.Flash3HotovoLabel, page.Flash3ZbyvaLabel})
        EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();
    EXPECT_FALSE(form->IsCommBusy());
    EXPECT_TRUE(form->AutoClosureAllowed());
    EXPECT_EQ(sim.Stop(), 0);

    // The simulator writes what it received into firmware-received.json. The header, 150 records
    // and the complete flag show that the whole file arrived.
    QFile received(QString::fromStdString(dir + "/firmware-received.json"));
    ASSERT_TRUE(received.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(received.readAll()).object();
    EXPECT_EQ(json.value(QStringLiteral("header")).toString(), QString::fromLatin1(kHeader));
    EXPECT_EQ(json.value(QStringLiteral("records")).toArray().size(), 150);
    EXPECT_TRUE(json.value(QStringLiteral("complete")).toBool());
    // The picture rose while the lines went out.
    int rising = 0;
    // Counts the increases between consecutive paints. More than three shows that progress rose in
    // steps rather than jumping straight to 100.
    for (size_t i = 1; i < seenProgress.size(); ++i)
        rising += seenProgress[i] > seenProgress[i - 1] ? 1 : 0;
    EXPECT_GT(rising, 3);
}

} // namespace
