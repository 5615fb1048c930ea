/*
 * Helpers shared by the table exchange tests: reading and filling a file's rows as texts,
 * expanding UI strings, and a fake of every port the exchange code talks to. FakeExchangePorts
 * implements the exchange ports, the closure bracket, the progress display and the open file set
 * at once, and its three accessors return the object itself, so one instance records everything
 * the code under test does. File dialogs are answered from a queue, messages and settings go into
 * plain containers, and each bracket pair is counted so ExpectSettled can check that every begin
 * was matched by an end. A test fills set and calls Show before the exchange runs, since ShownFile
 * only returns current.
 */
#pragma once

#include "mainwindow/exchange/TableExchange.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/IProgressDisplay.h"
#include "records/closures/IClosureBracket.h"
#include "support/FileSets.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace exchange_test {

inline std::vector<std::string> RowTexts(const TSoubor &file)
{
    // Collects each row's text in row order; a file with no rows gives an empty vector.
    std::vector<std::string> rows;
    for (int i = 0; i < file.RowCount(); ++i)
        rows.push_back(file.Row(i).GetText());
    return rows;
}

inline void SetRows(TSoubor &file, const std::vector<std::string> &rows)
{
    // Clearing first makes the file hold exactly the given rows in the given order, whatever it
    // held before.
    file.ClearRows();
    for (const std::string &row : rows)
        file.AddRow(-1, row);
}

// The UI string with "%s" or "%d" replaced.
inline std::string Text(int id, const std::string &value = {})
{
    // Only the first placeholder found is replaced, with %s tried before %d, so a string holding
    // both keeps its %d; with neither, the string comes back unchanged and value is ignored.
    // Example: "A %s B" with value "x" gives "A x B".
    std::string text = LoadLangString(id);
    for (const char *placeholder : {"%s", "%d"})
        if (const size_t at = text.find(placeholder); at != std::string::npos)
            return text.replace(at, 2, value);
    return text;
}

// The UI string up to its "%s".
inline std::string Head(int id)
{
    const std::string text = LoadLangString(id);
    // Without a %s, find gives npos and substr returns the whole string; used to match the fixed
    // start of a message whose tail carries a path or an error text.
    return text.substr(0, text.find("%s"));
}

// The main window as the table import and export see it: dialogs answered from a script,
// messages, settings and calls recorded, every bracket counted.
class FakeExchangePorts : public ITableExchangePorts,
                          public IClosureBracket,
                          public IProgressDisplay,
                          public IOpenFileSet {
public:
    // One recorded Message call, kept in call order in messages.
    struct Shown {
        Icon icon;
        std::string title;
        std::string text;
    };

    // Each AskFile takes the front answer; a nullopt entry and an exhausted queue both read as a
    // cancelled dialog.
    std::deque<std::optional<std::string>> answers; // file dialogs; empty: cancelled
    // Every FileAsk passed in, also for cancelled dialogs, so tests can check titles, filters and
    // start paths.
    std::vector<FileAsk> asked;
    std::vector<Shown> messages;
    // Written by WriteSetting and read back by ReadSetting; tests preset or inspect it directly.
    std::map<std::string, std::string> settings;
    std::vector<std::string> progressTexts;
    std::string programFolder;
    std::unique_ptr<TSoubory> set;
    // What ShownFile returns; Show sets it from set, so set must be filled first.
    TSoubor *current = nullptr;
    // Returned as is by GridTexts, standing for what the grid displays.
    std::vector<std::vector<std::string>> grid;
    bool sortEnabled = false;
    int sorts = 0;
    int shownFiles = 0;
    int shownLogos = 0;
    int menuPops = 0;
    int suspends = 0;
    int resumes = 0;
    // Goes up on BeginProgress and down on EndProgress; busyDepth goes up on SetBusyCursor(true)
    // and down on false, and both must be back at zero when the code under test returns.
    int progressDepth = 0;
    int busyDepth = 0;
    // Rewritten by every Sort call: true when suspends and resumes did not match at that moment,
    // meaning the sort ran inside a suspension.
    bool suspendedAtSort = false;

    std::optional<platform::Path> AskFile(const FileAsk &ask) override
    {
        // The ask is recorded before the queue is looked at, so cancelled dialogs are counted too;
        // at most one answer is popped per call.
        asked.push_back(ask);
        if (answers.empty())
            return std::nullopt;
        const std::optional<std::string> answer = answers.front();
        answers.pop_front();
        if (!answer)
            return std::nullopt;
        return platform::Path(*answer);
    }
    void Message(Icon icon, const std::string &title, const std::string &text) override
    {
        messages.push_back({icon, title, text});
    }
    void BeginProgress(const std::string &text, int) override
    {
        progressTexts.push_back(text);
        ++progressDepth;
    }
    void SetProgress(int) override {}
    void EndProgress() override { --progressDepth; }
    void SetBusyCursor(bool busy) override { busyDepth += busy ? 1 : -1; }
    void SuspendAutoClosure() override { ++suspends; }
    void ResumeAutoClosure() override { ++resumes; }
    // Communication is always reported free and never busy, so no exchange path is held back by it
    // here.
    bool CheckCommunicationFree() override { return true; }
    bool IsCommBusy() const override { return false; }
    void SetCommBusy(bool) override {}
    // All three sub-interfaces are this same object, so their calls land in the same counters.
    IClosureBracket &Closures() override { return *this; }
    IProgressDisplay &ProgressDisplay() override { return *this; }
    IOpenFileSet &Files() override { return *this; }
    platform::Path ReadSetting(const std::string &name) override
    {
        const auto it = settings.find(name);
        // An unknown name gives a path built from an empty string.
        return platform::Path(it == settings.end() ? std::string() : it->second);
    }
    void WriteSetting(const std::string &name, const platform::Path &folder) override
    {
        settings[name] = folder.Native();
    }
    platform::Path ProgramFolder() const override { return platform::Path(programFolder); }
    std::string ProductName() const override { return "VIT-Manager"; }
    std::string MainTitle() const override { return "VIT-Manager v. 3.04.05"; }
    TSoubory *OpenSet() const override { return set.get(); }
    TSoubor *ShownFile() override { return current; }
    void ShowFile() override { ++shownFiles; }
    void ShowLogo() override { ++shownLogos; }
    bool SortEnabled() override { return sortEnabled; }
    void Sort() override
    {
        // Compared before counting, so the flag reflects the bracket state at this very Sort.
        suspendedAtSort = suspends != resumes;
        ++sorts;
    }
    std::vector<std::vector<std::string>> GridTexts() override { return grid; }
    void PopExportMenu() override { ++menuPops; }

    // Every bracket closed again.
    void ExpectSettled() const
    {
        // EXPECT rather than ASSERT, so a test reports all three mismatches at once.
        EXPECT_EQ(suspends, resumes);
        EXPECT_EQ(progressDepth, 0);
        EXPECT_EQ(busyDepth, 0);
    }
    void Show(int fileNumber)
    {
        current = set->GetSoubor(fileNumber);
        // An ASSERT inside a void member ends only this call, not the calling test, which then
        // goes on with current null.
        ASSERT_NE(current, nullptr) << fileNumber;
    }
};

} // namespace exchange_test
