#pragma once

#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "platform/CodePage.h"
#include "records/closures/ClosureIndex.h"
#include "records/closures/ClosureRunner.h"
#include "support/Cp1250Text.h"

#include <QDateTime>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace closure_test {

inline std::string Utf8(const std::string &cp1250)
{
    return platform::ToQ(cp1250).toUtf8().toStdString();
}

// Time stands still but for the waits, which pass at once and are written down.
class FakeClock : public IClosureClock {
public:
    explicit FakeClock(QDateTime now) : Time(std::move(now)) {}
    QDateTime Now() override { return Time; }
    void Wait(int ms) override
    {
        Waits.push_back(ms);
        Time = Time.addMSecs(ms);
    }
    QDateTime Time;
    std::vector<int> Waits;
};

// Every call of the run on its window, in order.
class RecordingProgress : public IClosureProgress {
public:
    void StartAnimation() override { Calls.push_back("start"); }
    void StopAnimation() override { Calls.push_back("stop"); }
    void SetRegisterName(const std::string &name) override { Calls.push_back("name " + Utf8(name)); }
    void SetStepCaption(int step, const std::string &caption) override
    {
        Calls.push_back("caption " + std::to_string(step) + " " + Utf8(caption));
    }
    void SetStep(int step) override { Calls.push_back("step " + std::to_string(step)); }
    void Show(bool detail) override { Calls.push_back(detail ? "show detail" : "show"); }
    void Hide() override { Calls.push_back("hide"); }
    void Pump() override { ++Pumps; }
    void SetBusyCursor(bool busy) override { Calls.push_back(busy ? "busy" : "idle"); }
    std::vector<std::string> Calls;
    int Pumps = 0;
};

// A register that answers as the test says. A transfer is named "F<n>" (register file n),
// "J<n>" (the journal copy of file n), "R<k>" (reset k) or "PLU" (the PLU update).
class ScriptedLink : public IClosureLink {
public:
    explicit ScriptedLink(const TSoubory &set) : m_set(set) {}

    std::string Name(const ClosureTransferRequest &request) const
    {
        if (request.PluUpdateMode)
            return "PLU";
        const TSoubor *file = request.Files.at(0);
        if (file->ResetFlag)
            return "R" + std::to_string(file->Number);
        if (file == m_set.JournalCopy(file->Number))
            return "J" + std::to_string(file->Number);
        return "F" + std::to_string(file->Number);
    }

    ClosureTransferOutcome Transfer(const ClosureTransferRequest &request) override
    {
        const std::string name = Name(request);
        Requests.push_back(name);
        if (request.AllowReset17)
            Allowed17.push_back(name);
        Ircs.push_back(request.Irc);
        if (Down)
            return {false, 1, Cause};
        auto failing = Failures.find(name);
        if (failing != Failures.end() && failing->second != 0) {
            if (failing->second > 0)
                --failing->second;
            if (const auto thrown = Throws.find(name); thrown != Throws.end())
                throw std::runtime_error(thrown->second);
            return {false, 1, Cause};
        }
        if (const auto rows = Rows.find(name); rows != Rows.end() && !request.Send) {
            TSoubor *file = request.Files.at(0);
            file->ClearRows();
            for (const std::string &row : rows->second)
                file->AddRow(-1, row);
        }
        return {true, 0, {}};
    }
    bool ModemLink() override { return Modem; }
    bool ModemConnected() override { return Connected; }
    void DialModem() override
    {
        ++Dials;
        Connected = DialConnects;
    }
    std::string ModemStatusText() override { return Cp("Modem: obsazeno"); }
    void HangUpModem() override
    {
        ++HangUps;
        Connected = false;
    }
    int ModemStateNumber() override { return Connected ? 3 : 1; }

    // name -> failing tries left (-1: always)
    std::map<std::string, int> Failures;
    // name -> a failing try throws this message
    std::map<std::string, std::string> Throws;
    // name -> rows a read puts into the file
    std::map<std::string, std::vector<std::string>> Rows;
    bool Down = false;
    // What the link says of a failed try (code page 1250).
    std::string Cause = Cp("#04:pokladna bez odpovědi");
    bool Modem = false;
    bool Connected = false;
    bool DialConnects = true;
    int Dials = 0;
    int HangUps = 0;
    std::vector<std::string> Requests;
    std::vector<std::string> Allowed17;
    std::vector<int> Ircs;

private:
    const TSoubory &m_set;
};

struct LogLine {
    std::string Tag;
    std::string Text; // UTF-8

    bool operator==(const LogLine &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const LogLine &line)
{
    return out << "[" << line.Tag << "] " << line.Text;
}

// The texts of the lines logged as errors, in order.
inline std::vector<std::string> ErrorTexts(const std::vector<LogLine> &log)
{
    std::vector<std::string> errors;
    for (const LogLine &line : log)
        if (line.Tag == "!!!")
            errors.push_back(line.Text);
    return errors;
}

// The closure index kept in folder; an index that cannot be read fails the test.
inline std::vector<TMoneyUzaverka> ReadClosureIndex(const std::string &folder)
{
    std::vector<TMoneyUzaverka> records;
    std::string error;
    EXPECT_TRUE(ClosureIndex(folder + "Uzaverky.bin").Read(&records, &error)) << error;
    return records;
}

} // namespace closure_test
