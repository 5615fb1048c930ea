/*
 * Builds a MoneyImportRequest from the register entry and the arguments and hands it to
 * MoneyImportWriter, which writes the goods-movement table. record.GrossPLU changes only when the
 * write succeeds.
 */
#include "records/exchange/WriteMoneyImportFile.h"

#include "link/TMoneyPokladna.h"
#include "platform/FindFileNoCase.h"
#include "records/closures/TMoneyUzaverka.h"
#include "records/exchange/MoneyImportTemplate.h"

std::string MoneyImportTemplatePath(const std::string &programFolder)
{
    // The existing template in any letter case wins; otherwise the path is built with a slash only
    // where folder lacks one.
    const std::string found = platform::FindFileNoCase(programFolder, MoneyImportTemplateName);
    if (!found.empty())
        return found;
    if (programFolder.empty() || programFolder.back() == '/')
        return programFolder + MoneyImportTemplateName;
    return programFolder + "/" + MoneyImportTemplateName;
}

bool WriteMoneyImportFile(TMoneyUzaverka &record, const TSoubor &pluReport, const TMoneyPLUList &sentPlu,
                          const TMoneyPokladna &entry, const std::string &programFolder,
                          const ExchangeLog &log, const ExchangeClock &clock, const std::string &pendingName)
{
    MoneyImportRequest request;
    request.ImportFolder = entry.Import;
    request.TemplatePath = platform::Path(MoneyImportTemplatePath(programFolder));
    request.PluReport = &pluReport;
    request.SentPlu = &sentPlu;
    // An empty clock falls back to the current system time.
    request.Now = clock ? clock() : QDateTime::currentDateTime();
    request.PendingName = pendingName;
    // Worked on as a copy, so a failed write leaves record untouched.
    double gross = record.GrossPLU;
    // The writer always gets a callable log; an empty log simply drops the lines.
    const ExchangeLog lines = [&log](const std::string &tag, const std::string &text) {
        if (log)
            log(tag, text);
    };
    if (!MoneyImportWriter(lines).Write(request, &gross))
        return false;
    record.GrossPLU = gross;
    return true;
}
