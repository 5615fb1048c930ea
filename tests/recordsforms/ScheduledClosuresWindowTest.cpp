// The closure timers of the main window with the timetable and the queue runner behind them and a
// closure run of the test's own: the indicator, the runner timer on exactly while a closure is
// queued, the runner waiting for a suspend and for an open set, the temporary set and the held
// communication during the run (New and Exit refused), everything put back afterwards.

#include "link/TNastaveni.h"
#include "mainwindow/MainRecordsShell.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/file/FileCommands.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/IniFile.h"
#include "platform/SystemEnvironment.h"
#include "recordsforms/closures/ScheduledClosures.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// 7 December 2026 is a Monday.
QDateTime Monday(int hour, int minute, int second)
{
    return QDateTime(QDate(2026, 12, 7), QTime(hour, minute, second));
}

class ScheduledClosuresWindow : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
    void SetUp() override
    {
        m_ini = QString::fromStdString(TNastaveni::IniFileName());
        if (QFile::exists(m_ini))
            m_savedIni = testing_env::ReadFile(m_ini.toStdString());
        platform::SystemEnvironment::SetClockForTesting([this] { return m_now; });

        TNastaveni settings;
        TMoneyPokladna bar;
        bar.Number = 4;
        bar.Name = "Bar";
        bar.Type = "ECR 512T/512TF";
        bar.TCPIP = true;
        bar.TCPIPAddr = "127.0.0.1";
        bar.TCPIPPort = 4001;
        bar.AutoDays = "ANNNNNN";
        bar.AutoTime = 0.75;
        settings.MoneyPokladny.push_back(bar);
        ASSERT_TRUE(settings.Save().Ok);

        form = std::make_unique<TMainForm>();

        shell = std::make_unique<MainRecordsShell>(*form);
        panel = form->findChild<QFrame *>(QStringLiteral("AutoUzavPanel"));
        ASSERT_NE(panel, nullptr);
        autoTimer = form->Timer(TimerId::AutoUzavTimer);
        runTimer = form->Timer(TimerId::SpustUzavTimer);
        InstallScheduledClosures(*shell, *shell, [this](const TMoneyPokladna &entry, TSoubory &set) {
            runs.push_back(entry.Number);
            EXPECT_EQ(form->OpenSet(), &set) << "the temporary set is the open one";
            EXPECT_EQ(set.ModelName, "ECR 512T/512TF");
            EXPECT_TRUE(set.FileName.empty());
            EXPECT_FALSE(set.Modified);
            EXPECT_TRUE(form->IsCommBusy());
            EXPECT_FALSE(form->AutoClosureAllowed());
            EXPECT_TRUE(form->Nastaveni().TCPIP);
            EXPECT_EQ(form->Nastaveni().TCPIPPort, 4001);
            EXPECT_TRUE(form->Nastaveni().IRC);
            // The user's commands that would free the set wait.
            ScriptedMessages messages;
            form->FileMenu().New();
            EXPECT_FALSE(form->close());
            EXPECT_EQ(messages.asked.size(), 2u);
            EXPECT_EQ(form->OpenSet(), &set);
            if (duringRun)
                duringRun();
        });
    }
    void TearDown() override
    {
        form.reset();
        platform::SystemEnvironment::SetClockForTesting({});
        QFile::remove(m_ini);
        if (m_savedIni)
            testing_env::WriteFile(m_ini.toStdString(), *m_savedIni);
    }
    // The timetable tick at t.
    void TickAt(const QDateTime &t)
    {
        m_now = t;
        form->ScheduledClosureTimers().AutoUzavTimerTimer();
    }

    QDateTime m_now = Monday(17, 59, 0);
    QString m_ini;
    std::optional<std::string> m_savedIni;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<MainRecordsShell> shell; // the records windows' view of form
    QFrame *panel = nullptr;
    QTimer *autoTimer = nullptr;
    QTimer *runTimer = nullptr;
    std::vector<int32_t> runs;
    std::function<void()> duringRun; // what else happens while the closure runs
};

} // namespace

TEST_F(ScheduledClosuresWindow, DueClosureQueuedAndRunOnTheTemporarySet)
{
    EXPECT_TRUE(autoTimer->isActive()) << "the list has a register";
    EXPECT_EQ(autoTimer->interval(), 5000);
    EXPECT_EQ(runTimer->interval(), 5000);
    EXPECT_FALSE(runTimer->isActive());

    // Before the start-up ends closures are not allowed: the indicator stays hidden but the
    // timetable goes on.
    TickAt(Monday(17, 59, 58));
    EXPECT_FALSE(panel->isVisibleTo(form.get()));
    EXPECT_FALSE(runTimer->isActive());
    form->ResumeAutoClosure();
    TickAt(Monday(18, 0, 3));
    EXPECT_TRUE(panel->isVisibleTo(form.get()));
    EXPECT_EQ(form->AutoClosures().Queue, std::deque<int32_t>{4});
    EXPECT_TRUE(runTimer->isActive());

    // A user operation is under way: the runner waits, the timetable does not queue twice.
    form->SuspendAutoClosure();
    form->ScheduledClosureTimers().SpustUzavTimerTimer();
    TickAt(Monday(18, 0, 8));
    EXPECT_FALSE(panel->isVisibleTo(form.get()));
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(form->AutoClosures().Queue, std::deque<int32_t>{4});
    form->ResumeAutoClosure();

    // The user's own set is open: the runner waits for it to be closed.
    form->SetOpenSet(std::make_unique<TSoubory>());
    form->ScheduledClosureTimers().SpustUzavTimerTimer();
    EXPECT_TRUE(runs.empty());
    form->SetOpenSet(nullptr);

    form->ScheduledClosureTimers().SpustUzavTimerTimer();
    EXPECT_EQ(runs, std::vector<int32_t>{4});
    EXPECT_EQ(form->OpenSet(), nullptr);
    EXPECT_FALSE(form->IsCommBusy());
    EXPECT_TRUE(form->AutoClosureAllowed());
    EXPECT_TRUE(form->AutoClosures().Queue.empty());

    form->ScheduledClosureTimers().SpustUzavTimerTimer();
    EXPECT_EQ(runs.size(), 1u);
    TickAt(Monday(18, 0, 13));
    EXPECT_FALSE(runTimer->isActive()) << "nothing queued any more";
    EXPECT_TRUE(form->AutoClosures().Queue.empty());
}

TEST_F(ScheduledClosuresWindow, TheTimersThemselvesDriveIt)
{
    form->ResumeAutoClosure();
    m_now = Monday(18, 0, 3);
    autoTimer->setInterval(1);
    runTimer->setInterval(1);
    QElapsedTimer waited;
    waited.start();
    while (runs.empty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(runs, std::vector<int32_t>{4});
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runTimer->isActive());
}

// The closure lets go of its own temporary set only: a set that took its place meanwhile (the
// start's data file opened under a closure that began first) is the user's and stays open.
TEST_F(ScheduledClosuresWindow, TheEndOfAClosureKeepsASetThatIsNotItsOwn)
{
    form->ResumeAutoClosure();
    TickAt(Monday(18, 0, 3));
    ASSERT_EQ(form->AutoClosures().Queue, std::deque<int32_t>{4});
    TSoubory *users = nullptr;
    duringRun = [&] {
        auto set = FileCommands::BuildNewSet("ECR 904F", false, {});
        set->Modified = true;
        users = set.get();
        form->SetOpenSet(std::move(set));
    };
    form->ScheduledClosureTimers().SpustUzavTimerTimer();
    ASSERT_EQ(runs, std::vector<int32_t>{4});
    EXPECT_EQ(form->OpenSet(), users);
    ASSERT_NE(form->OpenSet(), nullptr);
    EXPECT_TRUE(form->OpenSet()->Modified);
    EXPECT_FALSE(form->IsCommBusy());
}
