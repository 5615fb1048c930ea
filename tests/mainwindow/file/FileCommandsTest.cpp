/*
 * Tests for the file commands: New, Open, Save, Save As, the imports and the two close queries,
 * plus the saved choice of the new-register dialog. FakePorts stands in for the main window. It
 * answers questions and dialogs from queues, and it records what was asked, warned, logged, shown
 * and installed. Each test builds the ports and a FileCommands over them, gives the ports a set
 * from MakeSet saved into a temporary folder, runs one command, then checks which set is
 * installed, the set's name and flags, the bytes on disk, and that ExpectSettled finds every
 * bracket closed. The NovyChoice test works against the registry alone.
 */
#include "mainwindow/file/FileCommands.h"
#include "mainwindow/file/NovyChoice.h"
#include "model/conversion/ModelConversion.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/formats/DataFileType.h"
#include "model/formats/ZefaDataFile.h"
#include "model/text/LangStrings.h"
#include "platform/IProgressDisplay.h"
#include "platform/Registry.h"
#include "records/closures/IClosureBracket.h"
#include "support/LanguageScope.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>

namespace {

using Answer = IFileCommandPorts::Answer;

// The main window as the file commands see it, answering from scripts and recording.
class FakePorts : public IFileCommandPorts, public IClosureBracket, public IProgressDisplay, public IOpenFileSet {
public:
    // Next takes answers from the front in order. Once the queue is empty every further question
    // gets Cancel, so a test that queues nothing cancels at the first question.
    std::deque<Answer> answers;              // questions; empty: Cancel
    // Each dialog call pops one entry from its queue. An empty queue or a nullopt entry both come
    // back as no choice, which the commands treat as a cancelled dialog.
    std::deque<std::optional<std::string>> openPaths;
    std::deque<std::optional<SaveChoice>> savePaths;
    std::deque<std::optional<ModelChoice>> models;
    // Next records every question here, even when no answer was queued, so tests can count
    // questions apart from their answers.
    std::vector<std::string> asked;          // texts of the questions
    std::vector<std::pair<std::string, std::string>> warnings; // title, text
    // Parallel to modelFixed: one entry per AskModel call, holding the caption id and the
    // fixed-choice flag the command passed.
    std::vector<int> modelCaptions;
    std::vector<bool> modelFixed;
    // Holds the filter index each save dialog was opened with. Stays empty when a save needed no
    // dialog.
    std::vector<int> saveFilterIndexes;
    std::vector<OpenRequest> openRequests;
    std::vector<std::string> log;
    std::string caption;
    std::string startModelCode;
    // Returned as is by ClosureQueued. CloseQuery reads it to decide whether to ask the
    // queued-closure question first.
    bool closureQueued = false;
    bool communicationBusy = false; // a transfer or closure runs in the background
    bool hangUpFails = false;
    int windowCloses = 0;
    // These three are checked by ExpectSettled. The two depths go up on Begin and down on End, so
    // a missing End or an unbalanced busy cursor leaves them nonzero.
    bool suspended = false;
    int progressDepth = 0;
    int busyDepth = 0;
    int installs = 0;
    int hangUps = 0;
    int failAtProgress = -1; // throw from the n-th progress report
    int progressCalls = 0;
    // The file number, row and column of the last ShowCell call. Stays empty if no cell was shown.
    std::vector<int> shownCell;
    // The open set the commands work on. InstallSet replaces it, and tests compare its raw pointer
    // before and after a command to tell a kept set from a replaced one.
    std::unique_ptr<TSoubory> set;

    Answer Ask(const std::string &, const std::string &text) override { return Next(text); }
    Answer AskWithWindowCaption(const std::string &text) override { return Next(text); }
    void Warn(const std::string &title, const std::string &text) override { warnings.emplace_back(title, text); }
    // A fixed title. The close-query test expects it as the title of the warning raised when the
    // hang-up fails.
    std::string MainTitle() const override { return "VIT-Manager v. 3.04.05"; }
    // Built only when called, so an empty caption after a command means no new file name was
    // shown.
    void ShowFileCaption(const platform::Path &path) override { caption = MainTitle() + " - [" + path.Native() + "]"; }
    // Records the request before popping, so tests can check the title and filter even when the
    // dialog is cancelled.
    std::optional<platform::Path> AskOpenPath(const OpenRequest &request) override
    {
        openRequests.push_back(request);
        const std::optional<std::string> path = Pop(openPaths);
        return path ? std::optional<platform::Path>(platform::Path(*path)) : std::nullopt;
    }
    std::optional<SaveChoice> AskSavePath(int filterIndex) override
    {
        saveFilterIndexes.push_back(filterIndex);
        return Pop(savePaths);
    }
    std::optional<ModelChoice> AskModel(int captionId, bool fixedChoice) override
    {
        modelCaptions.push_back(captionId);
        modelFixed.push_back(fixedChoice);
        return Pop(models);
    }
    // The title and range are ignored; only the nesting depth is tracked.
    void BeginProgress(const std::string &, int) override { ++progressDepth; }
    void SetProgress(int) override
    {
        // progressCalls counts every report over the ports' lifetime, starting at 1. The report
        // whose count equals failAtProgress throws, so the default of -1 never throws and 1 fails
        // the very first report.
        if (++progressCalls == failAtProgress)
            throw std::runtime_error("disk gone");
    }
    void EndProgress() override { --progressDepth; }
    void SetBusyCursor(bool busy) override { busyDepth += busy ? 1 : -1; }
    void SuspendAutoClosure() override { suspended = true; }
    void ResumeAutoClosure() override { suspended = false; }
    // Reports free exactly when no transfer or closure is marked busy. Set communicationBusy to
    // make the set commands and FormCloseQuery stop early.
    bool CheckCommunicationFree() override { return !communicationBusy; }
    bool IsCommBusy() const override { return false; }
    void SetCommBusy(bool) override {}
    // Both return the ports themselves, so bracket and progress calls made through them land in
    // the same counters ExpectSettled reads.
    IClosureBracket &Closures() override { return *this; }
    IProgressDisplay &ProgressDisplay() override { return *this; }
    bool ClosureQueued() const override { return closureQueued; }
    // Counts before it may throw, so a failing hang-up still shows up in hangUps.
    void HangUpModem() override
    {
        ++hangUps;
        if (hangUpFails)
            throw std::runtime_error("modem gone");
    }
    void CloseWindow() override { ++windowCloses; }
    void WriteLog(const std::string &line) override { log.push_back(line); }
    IOpenFileSet &Files() override { return *this; }
    TSoubory *OpenSet() const override { return set.get(); }
    // No file is shown in the fake window, so the commands get a null shown file.
    TSoubor *ShownFile() override { return nullptr; }
    void ShowFile() override {}
    void InstallSet(std::unique_ptr<TSoubory> newSet) override
    {
        ++installs;
        set = std::move(newSet);
    }
    void ShowModelInStatusBar() override {}
    void ShowCell(int fileNumber, int row, int column) override { shownCell = {fileNumber, row, column}; }
    // Allows editing every file number.
    TSoubory::EditRight EditRight() const override { return [](int) { return true; }; }
    std::string StartModelCode() const override { return startModelCode; }
    std::string ProductName() const override { return "VIT-Manager"; }

    // Every bracket closed again.
    void ExpectSettled() const
    {
        EXPECT_FALSE(suspended);
        EXPECT_EQ(progressDepth, 0);
        EXPECT_EQ(busyDepth, 0);
    }

private:
    // Records the question text, then gives the next queued answer, or Cancel once the queue is
    // empty.
    Answer Next(const std::string &text)
    {
        asked.push_back(text);
        if (answers.empty())
            return Answer::Cancel;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // Gives T{} on an empty queue. For the std::optional queues above that is nullopt, so running
    // out of entries reads as a cancelled dialog.
    template <typename T> static T Pop(std::deque<T> &queue)
    {
        if (queue.empty())
            return T{};
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
};

// Fixture with one temporary folder per test, plus a shared ports and commands pair for tests that
// need only one run. Table tests build their own pair per case so no recorded state leaks between
// cases.
class FileCommandsTest : public ::testing::Test {
protected:
    // Declared first, so members are built in declaration order and the language scope is in place
    // before ports and commands exist.
    LanguageScope m_language{27000};

    // Puts a plain file name inside the test's temporary folder, which is removed when the fixture
    // ends.
    std::string Path(const std::string &name) const { return dir.path().toStdString() + "/" + name; }
    static void Write(const std::string &path, const std::string &bytes) { testing_env::WriteFile(path, bytes); }
    static std::string Read(const std::string &path) { return testing_env::ReadFile(path); }

    // A modified set of model with one PLU, saved once under name when name is given.
    std::unique_ptr<TSoubory> MakeSet(const std::string &model, const std::string &name = {})
    {
        // Adds a row only when the model's set has file 3, so a model without it still yields a
        // set.
        auto set = FileCommands::BuildNewSet(model, false, {});
        if (TSoubor *plu = set->GetSoubor(3); plu != nullptr)
            plu->AddRow(0, "1;11;Rohlik");
        // Saved after the row is added, so the file on disk holds that row while the set itself is
        // still flagged as modified.
        if (!name.empty()) {
            ZefaDataFile::Save(*set, Path(name));
            set->FileName = Path(name);
        }
        set->Modified = true;
        return set;
    }

    // The close query's ports: a saved set, modified or not, and the answers to its questions.
    void PrepareClose(FakePorts &p, bool modified, const std::deque<Answer> &answers)
    {
        // Every close-query case starts from the same saved set, with its modified flag and
        // answers set per case.
        p.set = MakeSet("ECR 707T/707TF", "shop.zfd");
        p.set->Modified = modified;
        p.answers = answers;
    }

    QTemporaryDir dir;
    FakePorts ports;
    FileCommands commands{ports};
};

// New uses the start's model code on every call when it matches a model exactly, and otherwise
// asks through the model dialog. For "841f" the lower-case code does not match, so the dialog
// answer is used and the set is fiscal, as the dialog chose.
TEST_F(FileCommandsTest, NewTakesTheStartModelCodeEveryTimeOrAsksForTheModel)
{
    struct Case {
        const char *name;
        std::string startCode;
        std::optional<IFileCommandPorts::ModelChoice> dialog;
        std::string model; // empty: nothing installed
        bool fiscal;
        size_t dialogs;
    };
    const Case cases[] = {
        {"model code", "904", std::nullopt, "ECR 904F", false, 0},
        {"model code of a KX register", "2736F", std::nullopt, "KX-2736F", false, 0},
        {"code compared exactly", "841f", IFileCommandPorts::ModelChoice{"ECR 841F", true}, "ECR 841F", true, 1},
        {"dialog", "", IFileCommandPorts::ModelChoice{"ECR 512T/512TF", true}, "ECR 512T/512TF", true, 1},
        {"dialog cancelled", "", std::nullopt, "", false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakePorts p;
        FileCommands cmd(p);
        p.startModelCode = c.startCode;
        // Twice in one run: the code decides every New, not only the first.
        for (int round = 0; round < 2; ++round) {
            // One dialog answer is queued per round. A round that never asks leaves its entry
            // unused, which does no harm.
            p.models.push_back(c.dialog);
            cmd.New();
        }
        p.ExpectSettled();
        // Two rounds, each asking either once or not at all.
        EXPECT_EQ(p.modelCaptions.size(), 2 * c.dialogs);
        if (c.dialogs != 0) {
            // New's dialog has caption 74 and lets the user change the model, unlike the fixed
            // dialog Open shows for a version-1 file.
            EXPECT_EQ(p.modelCaptions[0], 74);
            EXPECT_FALSE(p.modelFixed[0]);
        }
        // The ports start with no set, so a cancelled dialog leaves it null.
        if (c.model.empty()) {
            EXPECT_EQ(p.set, nullptr);
            continue;
        }
        ASSERT_NE(p.set, nullptr);
        // Both rounds install a fresh set, which shows the code was used again on the second New.
        EXPECT_EQ(p.installs, 2);
        EXPECT_EQ(p.set->ModelName, c.model);
        EXPECT_EQ(p.set->Fiscal, c.fiscal);
        // A new set has code page 1250, ';' as its separator and no file name yet.
        EXPECT_EQ(p.set->CodePage, 1250);
        EXPECT_EQ(p.set->Separator, ';');
        EXPECT_TRUE(p.set->FileName.empty());
        EXPECT_NE(p.set->GetSoubor(3), nullptr);
    }
}

// QuerySaveChanges returns whether the calling command may go on. An unmodified set asks nothing
// and goes on.
TEST_F(FileCommandsTest, SaveQuestionAnswers)
{
    struct Case {
        const char *name;
        bool modified;
        Answer answer;
        bool saveFails;
        bool goOn;
        size_t questions;
    };
    const Case cases[] = {
        {"not modified", false, Answer::Cancel, false, true, 0},
        {"No drops the changes", true, Answer::No, false, true, 1},
        {"Cancel stops", true, Answer::Cancel, false, false, 1},
        {"Yes saves", true, Answer::Yes, false, true, 1},
        {"Yes and the save fails", true, Answer::Yes, true, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakePorts p;
        FileCommands cmd(p);
        p.set = MakeSet("ECR 707T/707TF", "shop.zfd");
        p.set->Modified = c.modified;
        // A folder that does not exist makes the Yes save fail, and that stops the command.
        if (c.saveFails)
            p.set->FileName = Path("missing/folder/shop.zfd");
        p.answers.push_back(c.answer);
        EXPECT_EQ(cmd.QuerySaveChanges(), c.goOn);
        ASSERT_EQ(p.asked.size(), c.questions);
        if (c.questions != 0) {
            EXPECT_EQ(p.asked[0], LoadLangString(72));
        }
        // The flag stays set unless Yes saved it. For example, modified with Yes and a good path
        // clears it; the same with a failing path keeps it; No or Cancel keep it.
        EXPECT_EQ(p.set->Modified, (c.modified && c.answer != Answer::Yes) || c.saveFails);
        p.ExpectSettled();
    }
}

// Each case cancels at a different step. The open set must keep its object, its name, its modified
// flag and its saved bytes, and nothing may be installed.
TEST_F(FileCommandsTest, CancelAtEveryStepLeavesTheOpenSet)
{
    const std::string good = Path("good.zfd");
    {
        auto other = FileCommands::BuildNewSet("ECR 904F", false, {});
        ZefaDataFile::Save(*other, good);
    }
    const std::string v1 = Path("old.wzm");
    // A file of the kind the case name calls version 1, used to reach the model dialog that Open
    // shows for it.
    Write(v1, "WZM1\r\n~KOM x\r\n~FILE3\r\n1|99|PLU|\r\n");
    struct Case {
        const char *name;
        std::function<void(FakePorts &, FileCommands &)> run;
    };
    // No answer is queued, so the save question is cancelled.
    const Case cases[] = {
        {"New: save question", [](FakePorts &, FileCommands &c) { c.New(); }},
        {"New: model dialog",
         [](FakePorts &p, FileCommands &c) {
             // No lets the command past the save question; the model queue is empty, so the next
             // dialog is cancelled.
             p.answers = {Answer::No};
             c.New();
         }},
        {"Open: save question", [](FakePorts &, FileCommands &c) { c.Open(); }},
        {"Open: file dialog",
         [](FakePorts &p, FileCommands &c) {
             p.answers = {Answer::No};
             c.Open();
         }},
        {"Open of a version-1 file: model dialog",
         [v1](FakePorts &p, FileCommands &c) {
             p.answers = {Answer::No};
             p.openPaths = {v1};
             c.Open();
             // For a version-1 file the model dialog uses caption 75 and a fixed choice.
             EXPECT_EQ(p.modelCaptions, std::vector<int>{75});
             EXPECT_EQ(p.modelFixed, std::vector<bool>{true});
         }},
        {"Save As: file dialog", [](FakePorts &, FileCommands &c) { EXPECT_FALSE(c.SaveAs()); }},
        {"CLOVER: file dialog",
         [](FakePorts &p, FileCommands &c) {
             p.answers = {Answer::No};
             c.ImportClover();
         }},
        {"CLOVER: model dialog",
         [good](FakePorts &p, FileCommands &c) {
             p.answers = {Answer::No};
             p.openPaths = {good};
             c.ImportClover();
             // The CLOVER import asks for the model with caption 413 after the file dialog.
             EXPECT_EQ(p.modelCaptions, std::vector<int>{413});
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakePorts p;
        FileCommands cmd(p);
        p.set = MakeSet("ECR 707T/707TF", "shop.zfd");
        // Kept to check that the very same object is still installed afterwards.
        const TSoubory *before = p.set.get();
        const std::string bytes = Read(Path("shop.zfd"));
        c.run(p, cmd);
        EXPECT_EQ(p.set.get(), before);
        EXPECT_EQ(p.installs, 0);
        EXPECT_EQ(p.set->FileName, Path("shop.zfd"));
        EXPECT_TRUE(p.set->Modified);
        // The saved file must not have been rewritten on any cancel.
        EXPECT_EQ(Read(Path("shop.zfd")), bytes);
        p.ExpectSettled();
    }
}

// Every command that puts another set in place of a changed one asks the save question about
// it first, the start's own data file too; Cancel keeps the set, No drops it, Yes saves it
// first. A No lets the set go only in the command that asked it.
TEST_F(FileCommandsTest, EveryPathThatReplacesTheSetAsksAboutItsChanges)
{
    // Seven paths, each run with the answers Cancel, No and Yes. Every run must ask the save
    // question exactly once, keep the set on Cancel, replace it on No or Yes, and save first on
    // Yes.
    const std::string good = Path("good.zfd");
    ZefaDataFile::Save(*FileCommands::BuildNewSet("ECR 904F", false, {}), good);
    // The first conversion pair. Its source-model file is written so the conversion has a file to
    // read.
    const ModelConversion::Pair &pair = ModelConversion::Pairs().front();
    const std::string source = Path("source.zfd");
    ZefaDataFile::Save(*FileCommands::BuildNewSet(pair.Source, false, {}), source);
    const std::string clover = Path("clover.dat");
    // A small CLOVER file handed to the import's file dialog.
    Write(clover, std::string("S700") + '\x03' + std::string(27, '\0'));
    struct Path_ {
        const char *name;
        std::function<void(FakePorts &, FileCommands &)> run;
    };
    const Path_ paths[] = {
        {"New",
         [](FakePorts &p, FileCommands &c) {
             p.models = {IFileCommandPorts::ModelChoice{"ECR 904F", false}};
             c.New();
         }},
        {"Open",
         [good](FakePorts &p, FileCommands &c) {
             p.openPaths = {good};
             c.Open();
         }},
        {"the start's data file",
         [good](FakePorts &, FileCommands &c) { c.OpenStartFile(platform::Path(good)); }},
        {"a data file opened directly",
         [good](FakePorts &, FileCommands &c) { c.OpenDataFile(platform::Path(good)); }},
        {"a file a second start handed over",
         [good](FakePorts &, FileCommands &c) { c.OpenHanded(platform::Path(good)); }},
        {"CLOVER import",
         [clover](FakePorts &p, FileCommands &c) {
             p.openPaths = {clover};
             p.models = {IFileCommandPorts::ModelChoice{"ECR 904F", false}};
             c.ImportClover();
         }},
        {"model conversion",
         [source, pair](FakePorts &p, FileCommands &c) {
             p.openPaths = {source};
             c.ImportFromModel(pair.Source, pair.Target);
         }},
    };
    for (const Path_ &path : paths) {
        for (const Answer answer : {Answer::Cancel, Answer::No, Answer::Yes}) {
            SCOPED_TRACE(std::string(path.name) + " answered " + std::to_string(static_cast<int>(answer)));
            FakePorts p;
            FileCommands cmd(p);
            p.set = MakeSet("ECR 707T/707TF", "shop.zfd");
            // Changes a cell after the set was saved, so a Yes save shows up in the reopened file.
            p.set->GetSoubor(3)->Row(0).SetCell(2, "Chleba");
            const TSoubory *before = p.set.get();
            p.answers = {answer};
            path.run(p, cmd);
            // Asked once only: the path's own steps must not ask about the same set a second time.
            ASSERT_EQ(p.asked.size(), 1u) << "the save question, once";
            EXPECT_EQ(p.asked[0], LoadLangString(72));
            EXPECT_EQ(p.installs, answer == Answer::Cancel ? 0 : 1);
            // True means the same object is still open, which must hold only when the answer was
            // Cancel.
            EXPECT_EQ(p.set.get() == before, answer == Answer::Cancel);
            if (answer == Answer::Yes) {
                // Reads the file back from disk to check that the changed cell was written before
                // the set was replaced.
                auto saved = ZefaDataFile::Open(Path("shop.zfd"), DetectFileType(Path("shop.zfd")), "", {});
                EXPECT_EQ(saved->GetSoubor(3)->Row(0).GetCell(2), "Chleba") << "saved before it went";
            }
            p.ExpectSettled();
        }
    }

    // A No answered in one command does not carry over into the next one.
    FakePorts p;
    FileCommands cmd(p);
    p.set = MakeSet("ECR 707T/707TF", "shop.zfd");
    p.answers = {Answer::No};
    cmd.New(); // the model dialog is cancelled: the set stays
    ASSERT_EQ(p.installs, 0);
    p.answers = {Answer::Cancel};
    cmd.OpenStartFile(platform::Path(good));
    EXPECT_EQ(p.asked.size(), 2u);
    EXPECT_EQ(p.installs, 0);
    EXPECT_TRUE(p.set->Modified);
}

// Each file version opens into a newly installed set, named after the file and not modified, with
// ';' as its separator and code page 1250. Only the version-1 file needs the model dialog.
TEST_F(FileCommandsTest, OpenReadsEveryVersionIntoANewSet)
{
    auto saved = MakeSet("ECR 512T/512TF", "v5.zfd");
    Write(Path("v2.wzm"), "WZM2\r\nECR 904F\r\n1250\r\n|\r\n~FILE3\r\n1|99|PLU|\r\n");
    Write(Path("v1.wzm"), "WZM1\r\n~KOM x\r\n~FILE3\r\n1|99|PLU|\r\n");
    struct Case {
        std::string file;
        std::optional<IFileCommandPorts::ModelChoice> dialog;
        std::string model;
        size_t dialogs;
    };
    const Case cases[] = {
        {"v5.zfd", std::nullopt, "ECR 512T/512TF", 0},
        {"v2.wzm", std::nullopt, "ECR 904F", 0},
        {"v1.wzm", IFileCommandPorts::ModelChoice{"ECR 707T/707TF", true}, "ECR 707T/707TF", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        FakePorts p;
        FileCommands cmd(p);
        p.answers = {Answer::No};
        p.openPaths = {Path(c.file)};
        p.models = {c.dialog};
        // The open set has no name and is modified, so the queued No answers its save question
        // before the file is read.
        p.set = MakeSet("ECR 21T");
        cmd.Open();
        p.ExpectSettled();
        EXPECT_EQ(p.modelCaptions.size(), c.dialogs);
        ASSERT_EQ(p.installs, 1);
        EXPECT_EQ(p.set->ModelName, c.model);
        EXPECT_EQ(p.set->FileName, Path(c.file));
        EXPECT_EQ(p.set->Separator, ';');
        EXPECT_FALSE(p.set->Modified);
        EXPECT_FALSE(p.set->Fiscal); // a version-1 file is non-fiscal whatever was chosen
        EXPECT_EQ(p.set->CodePage, 1250);
        ASSERT_NE(p.set->GetSoubor(3), nullptr);
        EXPECT_FALSE(p.set->GetSoubor(3)->Rows().empty());
        ASSERT_EQ(p.openRequests.size(), 1u);
        // The open dialog request carries title 40 and language string 723 as its filter.
        EXPECT_EQ(p.openRequests[0].TitleId, 40);
        EXPECT_EQ(p.openRequests[0].Filter, LoadLangString(723));
    }
}

// A truncated save, a file of arbitrary bytes and a missing file each fail with one warning and
// leave the open set, its name and its modified flag untouched.
TEST_F(FileCommandsTest, DamagedOrForeignFileLeavesTheOpenSet)
{
    auto good = MakeSet("ECR 707T/707TF", "good.zfd");
    const std::string bytes = Read(Path("good.zfd"));
    Write(Path("cut.zfd"), bytes.substr(0, bytes.size() / 2));
    std::string noise;
    // Fixed arithmetic gives the same bytes on every run, so the test repeats exactly.
    for (int i = 0; i < 4000; ++i)
        noise.push_back(static_cast<char>((i * 7919 + 13) % 251));
    Write(Path("noise.bin"), noise);
    struct Case {
        std::string file;
        std::string title;
        std::string text; // empty: any text
    };
    // The truncated file's text is not fixed; it is only required to name the file. The other two
    // cases expect the same exact text.
    const Case cases[] = {
        {"cut.zfd", LoadLangString(77), ""},
        {"noise.bin", LoadLangString(77), LoadLangString(76) + " VIT-Manager."},
        {"missing.zfd", LoadLangString(77), LoadLangString(76) + " VIT-Manager."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        FakePorts p;
        FileCommands cmd(p);
        p.set = MakeSet("ECR 21T", "shop.zfd");
        const TSoubory *before = p.set.get();
        EXPECT_FALSE(cmd.OpenDataFile(platform::Path(Path(c.file))));
        p.ExpectSettled();
        EXPECT_EQ(p.set.get(), before);
        EXPECT_EQ(p.set->FileName, Path("shop.zfd"));
        EXPECT_TRUE(p.set->Modified);
        ASSERT_EQ(p.warnings.size(), 1u);
        EXPECT_EQ(p.warnings[0].first, c.title);
        if (!c.text.empty())
            EXPECT_EQ(p.warnings[0].second, c.text);
        else
            EXPECT_NE(p.warnings[0].second.find("cut.zfd"), std::string::npos) << p.warnings[0].second;
    }
}

// A set with no name goes through the save dialog. It is offered with filter index 2 because the
// set was fiscal, but the filter picked in the dialog decides the flag: 1 gives non-fiscal and 2
// gives fiscal, both in memory and in the file read back.
TEST_F(FileCommandsTest, SaveOfANeverSavedSetTakesTheFiscalFlagFromTheFilter)
{
    for (int filter : {1, 2}) {
        SCOPED_TRACE(filter);
        FakePorts p;
        FileCommands cmd(p);
        p.set = MakeSet("ECR 512T/512TF");
        p.set->Fiscal = true; // the filter decides, not the old flag
        const std::string target = Path("new" + std::to_string(filter) + ".zfd");
        p.savePaths = {IFileCommandPorts::SaveChoice{platform::Path(target), filter}};
        EXPECT_TRUE(cmd.SaveDataFile());
        p.ExpectSettled();
        EXPECT_EQ(p.saveFilterIndexes, std::vector<int>{2}); // offered as the set was
        EXPECT_EQ(p.set->Fiscal, filter == 2);
        EXPECT_EQ(p.set->FileName, target);
        EXPECT_FALSE(p.set->Modified);
        EXPECT_EQ(p.caption, "VIT-Manager v. 3.04.05 - [" + target + "]");
        auto back = ZefaDataFile::Load(target, 5);
        EXPECT_EQ(back->Fiscal, filter == 2);
    }
}

// A named set saves with no dialog and no caption change. A cancelled Save As keeps the name and
// the modified flag; a Save As with a path renames the set and writes the new file.
TEST_F(FileCommandsTest, SaveUnderItsNameAsksNothingAndSaveAsCancelledKeepsTheName)
{
    ports.set = MakeSet("ECR 707T/707TF", "shop.zfd");
    ports.set->GetSoubor(3)->AddRow(1, "2;22;Chleba");
    EXPECT_TRUE(commands.SaveDataFile());
    EXPECT_TRUE(ports.saveFilterIndexes.empty());
    EXPECT_TRUE(ports.caption.empty()); // the caption changes only with a new name
    EXPECT_EQ(ZefaDataFile::Load(Path("shop.zfd"), 5)->GetSoubor(3)->Rows().size(), 2u);

    ports.set->Modified = true;
    EXPECT_FALSE(commands.SaveAs());
    EXPECT_EQ(ports.set->FileName, Path("shop.zfd"));
    EXPECT_TRUE(ports.set->Modified);

    ports.savePaths = {IFileCommandPorts::SaveChoice{platform::Path(Path("copy.zfd")), 1}};
    EXPECT_TRUE(commands.SaveAs());
    EXPECT_EQ(ports.set->FileName, Path("copy.zfd"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("copy.zfd"))));
    ports.ExpectSettled();
}

// Four ways to fail: the first progress report throws during Save or during Save As, the target
// folder does not exist, or the target is a folder. Each must leave the old file's bytes, the
// name, a non-fiscal flag and the modified flag as they were, and raise one warning.
TEST_F(FileCommandsTest, FailedSaveKeepsTheOldFileNameAndFlags)
{
    struct Case {
        const char *name;
        bool saveAs;
        std::string target;
        int failAtProgress;
        bool fiscalFilter;
    };
    const Case cases[] = {
        {"write failure half-way", false, "", 1, false},
        {"write failure half-way under a new fiscal name", true, "shop.zfd", 1, true},
        {"folder that does not exist", true, "missing/shop.zfd", -1, true},
        {"folder in place of the file", true, "folder", -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir local;
        FakePorts p;
        FileCommands cmd(p);
        p.set = MakeSet("ECR 512T/512TF", "shop.zfd");
        // Fifty more rows make the set differ from the saved file, so any partial write would
        // change its bytes.
        for (int i = 0; i < 50; ++i)
            p.set->GetSoubor(3)->AddRow(i + 1, std::to_string(i + 2) + ";" + std::to_string(100 + i) + ";X");
        const std::string before = Read(Path("shop.zfd"));
        // Creates the folder used as a target by the last case. It is not counted below, since
        // only files are listed.
        QDir(dir.path()).mkdir(QStringLiteral("folder"));
        if (c.saveAs)
            p.savePaths = {IFileCommandPorts::SaveChoice{platform::Path(Path(c.target)), c.fiscalFilter ? 2 : 1}};
        p.failAtProgress = c.failAtProgress;
        EXPECT_FALSE(c.saveAs ? cmd.SaveAs() : cmd.SaveDataFile());
        p.ExpectSettled();
        EXPECT_EQ(Read(Path("shop.zfd")), before);
        EXPECT_EQ(p.set->FileName, Path("shop.zfd"));
        EXPECT_FALSE(p.set->Fiscal);
        EXPECT_TRUE(p.set->Modified);
        EXPECT_TRUE(p.caption.empty());
        EXPECT_EQ(p.warnings.size(), 1u);
        // No temporary file is left beside the data file.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << QDir(dir.path()).entryList(QDir::Files).join(QLatin1Char(',')).toStdString();
    }
}

// A cell holding the separator cannot be written. The save fails, the file keeps its bytes, and
// the offending cell is shown as file 3, row 0, column 2.
TEST_F(FileCommandsTest, CellTheWriterRefusesIsShownAndTheSetStaysModified)
{
    ports.set = MakeSet("ECR 707T/707TF", "shop.zfd");
    const std::string before = Read(Path("shop.zfd"));
    // A text from an older file: the separator inside a cell.
    ports.set->GetSoubor(3)->Rows()[0]->SetCell(2, "Ro;hlik");
    EXPECT_FALSE(commands.SaveDataFile());
    EXPECT_EQ(Read(Path("shop.zfd")), before);
    EXPECT_TRUE(ports.set->Modified);
    ASSERT_EQ(ports.warnings.size(), 1u);
    EXPECT_EQ(ports.shownCell, (std::vector<int>{3, 0, 2}));
    ports.ExpectSettled();
}

// With a closure queued, CloseQuery asks about it first. Yes goes on to the save question, while
// No or Cancel stop the close. A close that goes ahead hangs up once and leaves closures
// suspended.
TEST_F(FileCommandsTest, CloseQueryAsksAboutAQueuedClosureFirst)
{
    struct Case {
        const char *name;
        bool queued;
        bool modified;
        std::deque<Answer> answers;
        bool canClose;
        size_t questions;
    };
    const Case cases[] = {
        {"nothing to ask", false, false, {}, true, 0},
        {"queued closure: Yes", true, false, {Answer::Yes}, true, 1},
        {"queued closure: No", true, false, {Answer::No}, false, 1},
        {"queued closure: Cancel", true, true, {Answer::Cancel}, false, 1},
        {"queued closure, then the save question No", true, true, {Answer::Yes, Answer::No}, true, 2},
        {"save question Cancel", false, true, {Answer::Cancel}, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakePorts p;
        FileCommands cmd(p);
        PrepareClose(p, c.modified, c.answers);
        p.closureQueued = c.queued;
        EXPECT_EQ(cmd.CloseQuery(), c.canClose);
        ASSERT_EQ(p.asked.size(), c.questions);
        if (c.queued) {
            EXPECT_EQ(p.asked[0], FileCommands::QueuedClosureQuestion());
        }
        if (c.questions == 2) {
            EXPECT_EQ(p.asked[1], LoadLangString(72));
        }
        EXPECT_EQ(p.hangUps, c.canClose ? 1 : 0);
        EXPECT_EQ(p.suspended, c.canClose); // closures stay suspended while the program ends
        // Only a stop at the queued-closure question logs nothing. Every other run logs both
        // lines, including a close cancelled at the save question.
        if (c.queued && c.questions == 1 && !c.canClose)
            EXPECT_TRUE(p.log.empty());
        else
            EXPECT_EQ(p.log, (std::vector<std::string>{"TestUlozeni", "Form Close Query OK"}));
    }
}

// While a communication runs, each set command stops before asking anything. When free, it asks
// the save question, which the empty answer queue cancels, so no dialog opens and nothing is
// installed either way.
TEST_F(FileCommandsTest, ASetCommandWaitsWhileACommunicationRuns)
{
    struct Case {
        const char *name;
        std::function<void(FileCommands &)> run;
    };
    const Case cases[] = {
        {"New", [](FileCommands &c) { c.New(); }},
        {"Open", [](FileCommands &c) { c.Open(); }},
        {"CLOVER import", [](FileCommands &c) { c.ImportClover(); }},
        {"model conversion", [](FileCommands &c) { c.ImportFromModel("ECR 538F", "ECR 904F"); }},
    };
    for (const Case &c : cases) {
        for (const bool busy : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (busy ? ", busy" : ", free"));
            FakePorts p;
            FileCommands cmd(p);
            p.set = MakeSet("ECR 707T/707TF", "shop.zfd");
            p.communicationBusy = busy;
            c.run(cmd);
            // Free, the command asks about the modified set first (and is cancelled there).
            EXPECT_EQ(p.asked.size(), busy ? 0u : 1u);
            EXPECT_TRUE(p.openRequests.empty());
            EXPECT_TRUE(p.modelCaptions.empty());
            EXPECT_EQ(p.installs, 0);
            EXPECT_TRUE(p.set->Modified);
            p.ExpectSettled();
        }
    }
}

// FormCloseQuery refuses while a communication runs, and then logs nothing. A hang-up that throws
// refuses the close and warns with the main title and the exception's text.
TEST_F(FileCommandsTest, TheWindowsCloseQueryAnswers)
{
    struct Case {
        const char *name;
        bool busy;
        bool modified;
        bool hangUpFails;
        std::deque<Answer> answers;
        bool canClose;
        size_t questions;
        size_t warnings;
    };
    const Case cases[] = {
        {"a communication runs", true, true, false, {}, false, 0, 0},
        {"nothing to ask", false, false, false, {}, true, 0, 0},
        {"save question No", false, true, false, {Answer::No}, true, 1, 0},
        {"save question Cancel", false, true, false, {Answer::Cancel}, false, 1, 0},
        {"the hang-up fails", false, false, true, {}, false, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakePorts p;
        FileCommands cmd(p);
        PrepareClose(p, c.modified, c.answers);
        p.communicationBusy = c.busy;
        p.hangUpFails = c.hangUpFails;
        EXPECT_EQ(cmd.FormCloseQuery(), c.canClose);
        EXPECT_EQ(p.asked.size(), c.questions);
        ASSERT_EQ(p.warnings.size(), c.warnings);
        if (c.warnings != 0) {
            EXPECT_EQ(p.warnings[0], std::make_pair(p.MainTitle(), std::string("modem gone")));
        }
        EXPECT_EQ(p.log.empty(), c.busy);
    }
}

// Exit only closes the window and logs. It asks nothing itself; any questions come from the close
// query that closing the window triggers.
TEST_F(FileCommandsTest, ExitClosesTheWindowWhichAsksTheCloseQuery)
{
    commands.Exit();
    EXPECT_EQ(ports.windowCloses, 1);
    EXPECT_EQ(ports.log, std::vector<std::string>{"Konec Menu"});
    EXPECT_TRUE(ports.asked.empty());
}

// An empty CLOVER file may be refused with one warning, keeping the set, or imported as an empty
// new set. Both outcomes are accepted, but whichever it is must be complete.
TEST_F(FileCommandsTest, DamagedCloverFileLeavesTheOpenSet)
{
    Write(Path("clover.dat"), "");
    ports.set = MakeSet("ECR 707T/707TF", "shop.zfd");
    const TSoubory *before = ports.set.get();
    ports.answers = {Answer::No};
    ports.openPaths = {Path("clover.dat")};
    ports.models = {IFileCommandPorts::ModelChoice{"ECR 904F", false}};
    commands.ImportClover();
    ports.ExpectSettled();
    if (ports.installs == 0) {
        EXPECT_EQ(ports.set.get(), before);
        EXPECT_EQ(ports.warnings.size(), 1u);
    } else {
        // An empty CLOVER file holds nothing to take: the new set is there, unsaved.
        EXPECT_EQ(ports.set->ModelName, "ECR 904F");
        EXPECT_TRUE(ports.set->Modified);
        EXPECT_TRUE(ports.set->FileName.empty());
    }
}

// LoadLastChoice first looks NovyPokl up as a dialog caption, then falls back to Pokladna's model
// name. With neither found it gives the first eprom item. The loaded code is always 0.
TEST(NovyChoice, LastChoiceFromTheRegistry)
{
    struct Case {
        const char *name;
        std::optional<std::string> novyPokl;
        std::optional<std::string> pokladna;
        std::optional<int> fiskal;
        NovyChoice::Family family;
        int index;
        int fiskalIndex;
    };
    const Case cases[] = {
        {"flash item by NovyPokl", "ECR 841/841R (flash)", std::nullopt, std::nullopt, NovyChoice::Family::Flash, 5, 0},
        {"eprom item by NovyPokl", "ECR 903F/538F plus", "ECR 904F", 1, NovyChoice::Family::Eprom, 6, 1},
        {"fallback to Pokladna", "ECR 9999", "ECR 904F", 0, NovyChoice::Family::Flash, 6, 0},
        {"model name is no caption", "ECR 841F", std::nullopt, std::nullopt, NovyChoice::Family::Eprom, 0, 0},
        {"none", std::nullopt, std::nullopt, std::nullopt, NovyChoice::Family::Eprom, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform::Registry registry;
        // Clears the values first, so nothing from earlier runs or cases leaks into this case.
        for (const char *name : {"NovyPokl", "Pokladna", "NovyFiskal", "NovyKod"})
            registry.DeleteValue(name);
        if (c.novyPokl)
            registry.WriteString("NovyPokl", *c.novyPokl);
        if (c.pokladna)
            registry.WriteString("Pokladna", *c.pokladna);
        if (c.fiskal)
            registry.WriteInteger("NovyFiskal", *c.fiskal);
        const NovyChoice::Selection s = NovyChoice::LoadLastChoice(registry);
        EXPECT_EQ(s.Rada, c.family);
        EXPECT_EQ(s.Index, c.index);
        EXPECT_EQ(s.Fiskal, c.fiskalIndex);
        EXPECT_EQ(s.Kod, 0);
    }
    platform::Registry registry;
    // SaveChoice writes the caption and flags, and LoadLastChoice reads them back into the same
    // item. SelectedModelName maps an item to its model name and gives an empty name for index -1.
    NovyChoice::SaveChoice(registry, {NovyChoice::Family::Flash, 5, 0, 1});
    EXPECT_EQ(registry.ReadString("NovyPokl"), "ECR 841/841R (flash)");
    EXPECT_EQ(registry.ReadInteger("NovyFiskal"), 1);
    EXPECT_EQ(registry.ReadInteger("NovyKod", 9), 0);
    const NovyChoice::Selection back = NovyChoice::LoadLastChoice(registry);
    EXPECT_EQ(NovyChoice::SelectedModelName(back), "ECR 841F");
    EXPECT_EQ(NovyChoice::SelectedModelName({NovyChoice::Family::Eprom, 6, 0, 0}), "ECR 903F");
    EXPECT_EQ(NovyChoice::SelectedModelName({NovyChoice::Family::Eprom, -1, 0, 0}), "");
    // Removes what this test wrote, so later runs start from a clean registry.
    for (const char *name : {"NovyPokl", "NovyFiskal", "NovyKod"})
        registry.DeleteValue(name);
}

} // namespace
