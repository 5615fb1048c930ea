// The transfer window over the simulated register on loopback TCP/IP: the window drives the
// transfer from its event loop, so a user can click while it runs. Start (the send button) and
// closing the window during a transfer must not start a second one, end the first half-way or
// close the window.

#include "link/PortTransferLink.h"
#include "link/RegSim.h"
#include "link/RegisterFileHex.h"
#include "link/TNastaveni.h"
#include "linkforms/TKomDialog.h"
#include "model/files/TSoubory.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using transfer_test::MakeDataDir;
using transfer_test::RecordsHex;
using transfer_test::RegSim;

namespace {

constexpr int kRows = 300;

std::vector<std::string> PluRows()
{
    std::vector<std::string> rows;
    for (int i = 1; i <= kRows; ++i)
        rows.push_back(std::to_string(i) + "|" + std::to_string(8590000000000LL + i) + "|PLU " + std::to_string(i) +
                       "|" + std::to_string(1000 + i) + "|0|1|1|0|0|0|0|0|0|0|0|00|");
    return rows;
}

int CountOf(const std::string &text, const std::string &what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// What the user does while the transfer runs, once some records have gone.
enum class Meddling { StartTwice, Close };

struct Case {
    const char *Name;
    Meddling What;
};

class TransferWindowOverRegSim : public testing::TestWithParam<Case> {};

TEST_P(TransferWindowOverRegSim, ClicksDuringTheTransferStartNothingAndCloseNothing)
{
    const std::string dir = MakeDataDir(std::string("komdialog-reentry-") + GetParam().Name);
    const std::string capture = dir + "/capture.jsonl";
    RegSim sim(dir, {"--model", "ECR 512T/512TF", "--capture", capture});
    ASSERT_TRUE(sim.Ready()) << sim.StartError();

    TSoubory set;
    set.ModelName = "ECR 512T/512TF";
    set.ApplyModel();
    TSoubor *plu = set.GetSoubor(3);
    ASSERT_NE(plu, nullptr);
    const std::vector<std::string> rows = PluRows();
    plu->ClearRows();
    for (const std::string &row : rows)
        plu->AddRow(-1, row);

    TNastaveni settings;
    settings.TCPIP = true;
    settings.TCPIPAddr = "127.0.0.1";
    settings.TCPIPPort = sim.Port();
    settings.TimeOut[PortKindRegister] = 5000;
    settings.PortWritePause = 1;

    ScriptedMessages messages;
    ModemSession modem;
    TKomDialog dialog(modem);
    int links = 0;
    dialog.SetLinkFactory([&links, &modem](const TNastaveni &s) -> std::unique_ptr<ITransferLink> {
        ++links;
        return std::make_unique<PortTransferLink>(s, modem);
    });
    dialog.Prepare(TransferOrder::For(set, true, {plu}), settings);
    dialog.show();

    // The user's clicks come from the event loop while the transfer runs, as real ones do.
    bool meddled = false;
    bool closeAccepted = false;
    bool visibleAfterClose = false;
    int recordsWhenMeddling = 0;
    QTimer user;
    user.setInterval(2);
    QObject::connect(&user, &QTimer::timeout, &dialog, [&] {
        if (meddled || !dialog.IsBusy() || dialog.ProgressBar2->value() < 20)
            return;
        meddled = true;
        recordsWhenMeddling = dialog.ProgressBar2->value();
        switch (GetParam().What) {
        case Meddling::StartTwice:
            dialog.StartButton->click();
            dialog.StartButtonClick();
            dialog.StartButton->click();
            dialog.StartButtonClick();
            break;
        case Meddling::Close: {
            closeAccepted = dialog.close();
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&dialog, &escape);
            visibleAfterClose = dialog.isVisible();
            break;
        }
        }
    });
    user.start();

    QEventLoop loop;
    QObject::connect(&dialog, &TKomDialog::TransferFinished, &loop, &QEventLoop::quit);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(60000);
    dialog.StartButton->click();
    loop.exec();
    user.stop();

    ASSERT_TRUE(meddled) << "the transfer ended before the user could click";
    EXPECT_LT(recordsWhenMeddling, kRows);
    EXPECT_FALSE(dialog.IsBusy());
    // One transfer ran, whole, and the window waits for the user to close it.
    EXPECT_EQ(links, 1);
    EXPECT_TRUE(dialog.Results().Finished);
    EXPECT_EQ(dialog.Results().ErrorCount, 0) << dialog.Results().ErrorText;
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_TRUE(dialog.isVisible());
    if (GetParam().What == Meddling::Close) {
        EXPECT_FALSE(closeAccepted);
        EXPECT_TRUE(visibleAfterClose);
    }
    EXPECT_EQ(dialog.ProgressBar2->value(), kRows);

    // The register saw one session and holds every row once, in order.
    ASSERT_EQ(sim.Stop(), 0) << sim.Stderr();
    const std::string frames = testing_env::ReadFile(capture);
    EXPECT_EQ(CountOf(frames, "\"kind\": \"request\""), 1) << frames.substr(0, 2000);
    EXPECT_EQ(testing_env::ReadFile(dir + "/03.hex"), RecordsHex(*plu, rows));

    // Now the same button closes the window.
    dialog.StornoButton->click();
    EXPECT_FALSE(dialog.isVisible());
}

INSTANTIATE_TEST_SUITE_P(, TransferWindowOverRegSim,
                         testing::Values(Case{"StartTwice", Meddling::StartTwice}, Case{"Close", Meddling::Close}),
                         [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.Name); });

} // namespace
