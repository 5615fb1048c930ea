// The program's own closure behind the main window's closure timers, against the simulated
// register over TCP: the run goes on from the event loop, so the window's timers keep firing
// while its transfers and the PLU update's send after it are under way, and the runner's tick
// during it starts nothing.

#include "link/RegSim.h"
#include "link/TNastaveni.h"
#include "mainwindow/MainRecordsShell.h"
#include "mainwindow/TMainForm.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "platform/ProgramFolder.h"
#include "platform/StaleTemporaries.h"
#include "platform/SystemEnvironment.h"
#include "records/RegSimModel.h"
#include "records/closures/ClosureIndex.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/GoodsTables.h"
#include "records/exchange/MoneyImportTemplate.h"
#include "recordsforms/closures/ScheduledClosures.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

using namespace transfer_test;

namespace {

// Whether an update holds the goods list of folder under its work name.
bool GoodsListTaken(const std::string &folder)
{
    for (const QString &file : QDir(QString::fromStdString(folder)).entryList(QDir::Files)) {
        long pid = 0;
        std::string name;
        if (platform::StaleTemporaries::IsClaimed(file.toStdString(), &pid, &name) && name == "IZBOZI.DBF")
            return true;
    }
    return false;
}

TMoneyPokladna Register(int32_t number, const std::string &folder, int port)
{
    TMoneyPokladna entry;
    entry.Number = number;
    entry.Name = "Bar " + std::to_string(number);
    entry.Type = kModel;
    entry.TCPIP = true;
    entry.TCPIPAddr = "127.0.0.1";
    entry.TCPIPPort = port;
    entry.TimeOut = 300;
    entry.IRC = 7;
    entry.AutoDays = "ANNNNNN";
    entry.AutoTime = 0.75;
    entry.Import = platform::Path(folder + "Import");
    entry.Export = platform::Path(folder + "Export");
    return entry;
}

} // namespace

TEST(ScheduledClosureRun, TheWindowsTimersFireDuringTheClosuresTransfersAndATickMeanwhileStartsNothing)
{
    LanguageScope language{12000};
    const std::unique_ptr<TSoubory> model = NewSet(kModel, false);
    const std::string dir = MakeDataDir("scheduled-run-register");
    WriteModels(dir + "/models.json", *model, 11, 12);
    RegSim sim(dir, {"--model", kModel, "--models", dir + "/models.json", "--irc", "7"});
    ASSERT_TRUE(sim.Ready()) << sim.StartError();

    const std::string program = platform::ProgramFolder::Path();
    const std::string money = MakeDataDir("scheduled-run-money") + "/";
    QDir().mkpath(QString::fromStdString(money + "Import"));
    QDir().mkpath(QString::fromStdString(money + "Export"));
    std::string error;
    ASSERT_TRUE(WriteMoneyImportTemplate(program + "MoneyImp.bin", &error)) << error;
    const QString index = QString::fromStdString(program + ClosureIndex::FileName);
    QFile::remove(index);
    {
        TNastaveni settings;
        settings.MoneyPokladny = {Register(4, money, sim.Port()), Register(6, money, sim.Port())};
        ASSERT_TRUE(settings.Save().Ok);
    }
    // The accounting package's goods list, for the PLU update after the closure.
    // Enough goods that the send takes many turns of the event loop.
    std::vector<std::string> codes;
    for (int i = 0; i < 30; ++i)
        codes.push_back(std::to_string(300 + i));
    std::vector<goods_test::Goods> goods;
    for (const std::string &code : codes)
        goods.push_back({code.c_str(), "Chleba", 32.5, 12});
    goods_test::WriteGoodsTables(money + "Export", goods);
    const std::string sentPlu = SentPluFileName(Register(4, money, sim.Port()));
    QFile::remove(QString::fromStdString(sentPlu));
    const QString goodsList = QString::fromStdString(money + "Export/IZBOZI.DBF");
    QDateTime now(QDate(2026, 12, 7), QTime(18, 0, 3)); // a Monday, after the closure time
    platform::SystemEnvironment::SetClockForTesting([&now] { return now; });

    {
        TMainForm form;
        MainRecordsShell shell(form);
        InstallScheduledClosures(shell, shell, shell);
        form.ResumeAutoClosure();
        form.AutoClosures().Queue = {4, 6};

        // The window's own timer, and the closure command's tick while the closure runs.
        int ticks = 0;
        int ticksDuringRun = 0;
        int ticksDuringPluSend = 0;
        std::deque<int32_t> queueAfterSecondTick;
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            ++ticks;
            if (!form.IsCommBusy())
                return;
            // The update builds the PLU rows just before its send and holds the goods list under
            // a work name until just after it.
            const TSoubory *set = form.OpenSet();
            const TSoubor *plu = set ? set->GetSoubor(3) : nullptr;
            if (plu && plu->RowCount() > 0 && GoodsListTaken(money + "Export"))
                ++ticksDuringPluSend;
            if (++ticksDuringRun == 1) {
                form.ResumeAutoClosure(); // a user operation's bracket ended meanwhile
                form.ScheduledClosureTimers().SpustUzavTimerTimer();
                queueAfterSecondTick = form.AutoClosures().Queue;
            }
        });
        probe.start();

        form.ScheduledClosureTimers().SpustUzavTimerTimer();
        EXPECT_TRUE(form.IsCommBusy()) << "the closure went through inside the tick";
        EXPECT_EQ(form.AutoClosures().Queue, std::deque<int32_t>{6});

        QEventLoop loop;
        QTimer done;
        QObject::connect(&done, &QTimer::timeout, [&] {
            if (!form.IsCommBusy())
                loop.quit();
        });
        done.start(5);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();

        EXPECT_FALSE(form.IsCommBusy()) << "the closure did not end";
        EXPECT_GT(ticksDuringRun, 0) << "the window's timer did not fire during the closure (" << ticks << " ticks)";
        EXPECT_GT(ticksDuringPluSend, 0) << "the window's timer did not fire during the PLU update's send";
        EXPECT_EQ(queueAfterSecondTick, std::deque<int32_t>{6}) << "a second closure started during the first";
        EXPECT_EQ(form.AutoClosures().Queue, std::deque<int32_t>{6});
        EXPECT_EQ(form.OpenSet(), nullptr);
        EXPECT_TRUE(form.AutoClosureAllowed());
    }
    platform::SystemEnvironment::SetClockForTesting({});
    // The one closure that ran went through to its index record.
    EXPECT_EQ(QFileInfo(index).size(), 36);
    // ... and its PLU update to the register's list, the goods list taken.
    TMoneyPLUList sent;
    sent.LoadFromFile(sentPlu);
    EXPECT_EQ(sent.Count(), 30);
    EXPECT_FALSE(QFileInfo::exists(goodsList));
    QFile::remove(QString::fromStdString(sentPlu));
    QFile::remove(index);
    QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
}
