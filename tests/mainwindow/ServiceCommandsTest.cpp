// The main window's memory dump and raw file send: against the simulated register over
// loopback TCP, and refused without a byte on the wire while a transfer runs.

#include "link/RegSim.h"
#include "link/TNastaveni.h"
#include "mainwindow/MessageAsked.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/transfer/ServiceCommands.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnvironment.h"
#include "widgets/FileDialog.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using transfer_test::MakeDataDir;
using transfer_test::RegSim;

namespace {

// Each test gets a form on a new ECR 512T/512TF set. The settings file is removed before and
// after, so no test starts from another's settings.
class MainServiceCommands : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
    void SetUp() override
    {
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        form = std::make_unique<TMainForm>();
        form->SetOpenSet(NewSet("ECR 512T/512TF"));
    }
    void TearDown() override
    {
        form.reset();
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }

    // The register link leads to the simulator over TCP.
    void LinkTo(const RegSim &sim)
    {
        TNastaveni &s = form->Nastaveni();
        s.TCPIP = true;
        s.TCPIPAddr = "127.0.0.1";
        s.TCPIPPort = sim.Port();
        s.TCPIPOnlineProdleva = 0;
        s.TimeOut[PortKindRegister] = 500;
    }

    // The file dialogs answer with path; dialogs counts them.
    widgets::ScopedFileDialogHandler Answer(const std::string &path)
    {
        // Every file dialog is accepted with path, and dialogs counts how many were opened.
        return widgets::ScopedFileDialogHandler([this, path](QWidget *, const widgets::FileDialogRequest &) {
            ++dialogs;
            return widgets::FileDialogResult{true, platform::Path(path), 1};
        });
    }

    std::unique_ptr<TMainForm> form;
    int dialogs = 0;
};

using main_window_test::Asked;

TEST_F(MainServiceCommands, MemoryDumpIntoAFile)
{
    const std::string dir = MakeDataDir("main-dump");
    // The simulator's memory is 3000 bytes long.
    RegSim sim(dir, {"--dump-size", "3000"});
    ASSERT_TRUE(sim.Ready()) << sim.StartError();
    LinkTo(sim);
    const std::string out = dir + "/ram.hex";
    auto dialog = Answer(out);
    ScriptedMessages messages;
    form->Service().NacistRAMButtonClick();
    EXPECT_EQ(dialogs, 1);
    // The success box is recognised by the first 20 characters of string 636.
    EXPECT_TRUE(Asked(messages, LoadLangString(636).substr(0, 20))) << "success box";
    EXPECT_FALSE(form->IsCommBusy());
    const std::string bytes = testing_env::ReadFile(out);
    // Byte i of the dump equals i % 256; for example, byte 300 is 44.
    ASSERT_EQ(bytes.size(), 3000u);
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(bytes[i]), i % 256);
    EXPECT_EQ(sim.Stop(), 0);
}

TEST_F(MainServiceCommands, DumpWithoutRegisterNamesTheError)
{
    TNastaveni &s = form->Nastaveni();
    s.TCPIP = true;
    s.TCPIPAddr = "127.0.0.1";
    s.TCPIPPort = 1; // nothing listens
    const std::string out = MakeDataDir("main-dump-none") + "/ram.hex";
    auto dialog = Answer(out);
    ScriptedMessages messages;
    form->Service().NacistRAMButtonClick();
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_TRUE(Asked(messages, LoadLangString(637)));
    // The error box shows the code "#09" next to string 637.
    EXPECT_TRUE(Asked(messages, "#09"));
    // A failed dump leaves no file behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
}

TEST_F(MainServiceCommands, FileSentUnchanged)
{
    const std::string dir = MakeDataDir("main-raw");
    RegSim sim(dir, {"--mode", "raw"});
    ASSERT_TRUE(sim.Ready()) << sim.StartError();
    LinkTo(sim);
    std::string content;
    // The bytes are i * 11 % 256; for example, i = 30 gives 74.
    for (int i = 0; i < 1300; ++i)
        content += static_cast<char>(i * 11 % 256);
    testing_env::WriteFile(dir + "/fw.mot", content);
    auto dialog = Answer(dir + "/fw.mot");
    ScriptedMessages messages;
    form->Service().OdeslatBinDataButtonClick();
    EXPECT_TRUE(Asked(messages, "Data uspesne odeslany."));
    const std::string received = dir + "/raw-received.bin";
    // The simulator writes what it received on its own, so the test polls for up to 5 s until the
    // file is complete.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (testing_env::ReadFile(received).size() < content.size() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_EQ(testing_env::ReadFile(received), content);
}

TEST_F(MainServiceCommands, RefusedWhileATransferRuns)
{
    // Both commands are reached through member pointers, so one loop checks that each is refused.
    for (auto command : {&ServiceCommands::NacistRAMButtonClick, &ServiceCommands::OdeslatBinDataButtonClick}) {
        form->SetCommBusy(true);
        auto dialog = Answer("/nonexistent/file");
        ScriptedMessages messages;
        (form->Service().*command)();
        EXPECT_EQ(dialogs, 0) << "nothing chosen, nothing opened";
        // The refusal is told with strings 103 and 104.
        EXPECT_TRUE(Asked(messages, LoadLangString(103)));
        EXPECT_TRUE(Asked(messages, LoadLangString(104)));
        EXPECT_TRUE(form->IsCommBusy()) << "the running transfer keeps its flag";
    }
}

} // namespace
