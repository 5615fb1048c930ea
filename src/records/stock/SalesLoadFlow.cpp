/*
 * Drives one sales load: reads the chosen report through the ports, fills the document heading
 * from the language, connection and PLU table, hands the rows to SalesLoad::Run, and on success
 * marks the set modified and prints.
 */
#include "records/stock/SalesLoadFlow.h"

#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LanguageFormats.h"
#include "platform/SystemEnvironment.h"
#include "records/closures/IClosureBracket.h"
#include "records/stock/SalesLoad.h"

#include <unordered_map>

SalesLoadFlow::Result SalesLoadFlow::Run(TSoubory *set, bool replace, bool periodic)
{
    if (set == nullptr)
        return Result::NoSet;
    // Lives until Run returns, so whatever its destructor does happens on every path below, the
    // early returns included.
    AutoClosureBracket bracket(m_closures);
    TSoubor *report = set->GetSoubor(periodic ? SalesLoad::PeriodicReport : SalesLoad::DailyReport);
    if (report == nullptr)
        return Result::NotRead;
    ISalesLoadPorts::Transfer transfer;
    {
        // Scoped to this block so it ends right after the transfer, before the load and the
        // printing.
        CommBusyScope busy(m_closures);
        transfer = m_ports.ReadReport(*set, *report);
    }
    // A refused start or any transfer error ends the load here, with no card touched.
    if (!transfer.Started || transfer.ErrorCount != 0)
        return Result::NotRead;

    SaleDocument::Heading heading = SaleDocument::Heading::FromLanguage();
    heading.Connection = m_ports.ConnectionName();
    heading.IrcNetwork = m_ports.IrcNetwork();
    heading.NetworkId = transfer.NetworkId;
    heading.DateTime = LanguageFormats::DateTimeText(platform::SystemEnvironment::Now());
    if (const TSoubor *plu = set->GetSoubor(RegisterFile::Plu)) {
        // A missing PLU file or column leaves that heading empty.
        if (const TSloupec *code = plu->GetColumn(1))
            heading.CodeHeading = code->Caption;
        if (const TSloupec *name = plu->GetColumn(2))
            heading.NameHeading = name->Caption;
    }
    // The names of the PLU table once, not a scan of it per report row; the last row of a code
    // names it.
    std::unordered_map<std::string, std::string> names;
    if (const TSoubor *plu = set->GetSoubor(RegisterFile::Plu))
        for (int r = 0; r < plu->RowCount(); ++r)
            names[plu->Row(r).GetCell(1)] = plu->Row(r).GetCell(2);
    SalesLoad::Result result =
        SalesLoad::Run(set->SkladKarty, SalesLoad::RowsOf(*report), replace, heading, [&names](const std::string &code) {
            const auto found = names.find(code);
            return found == names.end() ? std::string() : found->second;
        });
    if (!result.Loaded) {
        m_ports.ShowError(result.Error);
        return Result::BadReport;
    }
    // Only a successful load marks the set modified, and it does so before the print hand-off.
    set->Modified = true;
    m_ports.PrintDocument(result.Document);
    return Result::Loaded;
}
