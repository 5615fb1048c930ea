#include "model/interpreters/TTlumocnik.h"

#include "model/text/RegisterData.h"
#include "model/files/TRadek.h"

std::string TTlumocnik::RowToRecord(const TRadek &row) const
{
    return row.GetText(0);
}

std::string TTlumocnik::CheckRecord(const TSoubor &, const std::string &) const
{
    return {};
}

int TTlumocnik::AddLineName(const std::string &)
{
    return 0;
}

std::string TTlumocnik::LineName(int, int) const
{
    return {};
}

std::string HexDumpText(const std::string &bytes)
{
    std::string text;
    for (unsigned char c : bytes)
        text += ByteToHexPair(c) + " ";
    return text;
}
