/*
 * Runs, from the command line, the PLU update that follows a completed closure of one register
 * entry. It reads the register options and, with --now, points the program clock at that time. It
 * loads the settings file, finds the entry, refuses entries reached by modem, and makes the
 * entry's link the active one. It then builds an empty data set of the entry's model and fiscal
 * flag and hands it to UpdatePLUAfterAutoClosure with a console host. The result is kFailed when
 * the host counted errors, else kOk.
 */
#include "UpdatePluCommand.h"

#include "CliShared.h"

#include "link/ModemSession.h"
#include "link/SilentTransfer.h"
#include "link/TNastaveni.h"
#include "model/editing/RecordSort.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/SystemEnvironment.h"
#include "records/closures/ClosureQueueRunner.h"
#include "records/closures/TMoneyPLUList.h"
#include "records/exchange/PluUpdateAfterClosure.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <optional>
#include <string>

namespace {

using namespace closurecli;

int Usage()
{
    std::fputs("usage: closurecli update-plu --register N [--now YYYY-MM-DDTHH:MM:SS] [--gol LOG]\n", stderr);
    return kUsage;
}

} // namespace

int UpdatePluCommand(int argc, char **argv)
{
    const std::optional<RegisterOptions> options = ParseRegisterOptions(argc, argv, {.CommLog = true});
    // A register number above 999999999 is refused, so the cast to int below cannot overflow.
    if (!options || options->Register > 999999999u)
        return Usage();
    const int number = static_cast<int>(options->Register);
    const std::optional<QDateTime> &start = options->Now;
    const std::string &commLog = options->CommLog;

    // The clock starts at --now and runs on from there.
    QElapsedTimer elapsed;
    elapsed.start();
    // With --now the clock keeps running from that time: 1500 ms after the timer started, it reads
    // --now plus 1.5 s.
    if (start)
        platform::SystemEnvironment::SetClockForTesting(
            [at = *start, elapsed]() { return at.addMSecs(elapsed.elapsed()); });
    CommLog::Current().SetFileName(commLog);

    TNastaveni settings;
    // A missing settings file is reported by its name before Load is tried.
    if (!QFileInfo(QString::fromStdString(TNastaveni::IniFileName())).isFile())
        return Fail("no settings file " + TNastaveni::IniFileName());
    const SettingsFileResult loaded = settings.Load();
    if (!loaded.Ok)
        return Fail(Utf8(loaded.MessageText()));
    const TMoneyPokladna *found = settings.FindPokladna(number);
    if (found == nullptr)
        return Fail("no register entry " + std::to_string(number));
    if (found->Modem)
        return Fail("register " + std::to_string(number) + " is reached by modem: dial it in the program");
    const TMoneyPokladna entry = *found;
    settings.IRC = true;
    ClosureQueueRunner::ApplyEntryLink(settings, entry);

    // ModelName and Fiscal are set before ApplyModel, which works from the model and fiscal flag
    // set here.
    TSoubory set;
    set.ModelName = entry.Type;
    set.Fiscal = entry.Fiskal;
    set.ApplyModel();

    ConsolePluHost host(true);
    // Entries reached by modem are refused above; this session is never dialled.
    ModemSession session;
    SilentTransfer transfer(session);
    UpdatePLUAfterAutoClosure(entry, settings, set, transfer, host);
    return host.Errors ? kFailed : kOk;
}
