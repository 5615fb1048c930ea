#include "mainwindow/TransferCaptions.h"

#include "model/files/TSloupec.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"

namespace {

std::string Trim(const std::string &text)
{
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

std::string Caption(const std::string &group, int stringId)
{
    return "\"" + group + "\" - " + LoadLangString(stringId);
}

// The trimmed caption of a column; empty when the set lacks the file or the column.
std::string ColumnName(const TSoubory &set, int file, int column)
{
    const TSoubor *soubor = set.GetSoubor(file);
    const TSloupec *sloupec = soubor ? soubor->GetColumn(column) : nullptr;
    return sloupec ? Trim(sloupec->Caption) : std::string();
}

} // namespace

TransferCaptions TransferCaptions::For(const TSoubory &set)
{
    TransferCaptions c;
    c.ProgrNacist = Caption(set.GroupCaptions[0], 8);
    c.ProgrOdeslat = Caption(set.GroupCaptions[0], 10);
    c.RepNacist = Caption(set.GroupCaptions[1], 8);
    c.SystemNacist = Caption(set.GroupCaptions[2], 8);
    c.SystemOdeslat = Caption(set.GroupCaptions[2], 10);
    c.PluWatchTitles[0] = ColumnName(set, 3, 2);
    c.PluWatchTitles[1] = ColumnName(set, 74, 2);
    c.PluWatchTitles[2] = ColumnName(set, 74, 4);
    c.PluWatchTitles[3] = ColumnName(set, 74, 6);
    c.PluWatchCode = ColumnName(set, 74, 3);
    return c;
}
