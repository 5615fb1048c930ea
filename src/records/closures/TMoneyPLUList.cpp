#include "records/closures/TMoneyPLUList.h"

#include "link/TMoneyPokladna.h"
#include "model/formats/TDataStream.h"
#include "model/text/RegisterData.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"
#include "platform/CzechCase.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <limits>

namespace {

// Decimal text of one integer line, as the class library converts it; the error names the
// file and the line.
int32_t LineToInt(const std::string &text, const TDataStream &stream, int line)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    bool ok = i < text.size();
    int64_t value = 0;
    for (; ok && i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            ok = false;
            break;
        }
        value = value * 10 + (text[i] - '0');
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            ok = false;
    }
    if (ok && (negative ? -value : value) >= std::numeric_limits<int32_t>::min() &&
        (negative ? -value : value) <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(negative ? -value : value);
    throw EConvertError("'" + text + "' is not a valid integer value (" + stream.FileName() + ", line " +
                        std::to_string(line) + ")");
}

} // namespace

std::string SentPluFileName(const TMoneyPokladna &entry)
{
    std::string folder = entry.Export;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder + "P" + ZeroPadInt(entry.Number, 2) + "PLU.bin";
}

std::string TMoneyPLUList::KeyOf(const std::string &code)
{
    return UpperCaseCz(code);
}

void TMoneyPLUList::Clear()
{
    m_index.clear();
    m_items.clear();
}

void TMoneyPLUList::Add(TMoneyPLU plu)
{
    m_items.push_back(std::move(plu));
    m_index.try_emplace(KeyOf(m_items.back().SaleCode), &m_items.back());
}

TMoneyPLU *TMoneyPLUList::FindPLU(const std::string &code)
{
    const auto it = m_index.find(KeyOf(code));
    return it == m_index.end() ? nullptr : it->second;
}

const TMoneyPLU *TMoneyPLUList::FindPLU(const std::string &code) const
{
    const auto it = m_index.find(KeyOf(code));
    return it == m_index.end() ? nullptr : it->second;
}

void TMoneyPLUList::UpdatePLU(const TMoneyPLU &plu, bool *changed)
{
    bool result = true;
    if (TMoneyPLU *stored = FindPLU(plu.SaleCode)) {
        if (stored->SameFields(plu))
            result = false;
        else
            stored->CopyFields(plu);
    } else {
        Add(plu);
    }
    if (changed)
        *changed = result;
}

void TMoneyPLUList::Merge(const TMoneyPLUList &other)
{
    if (&other == this)
        return;
    for (const auto &plu : other.m_items) {
        if (TMoneyPLU *stored = FindPLU(plu.SaleCode))
            stored->CopyFields(plu);
        else
            Add(std::move(plu));
    }
}

void TMoneyPLUList::LoadFromFile(const std::string &path)
{
    Clear();
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists())
        return;
    // Room in the index for the PLU the file can hold at a typical size (about 60 bytes each);
    // judged by the bytes that are there, never by a count the file states.
    m_index.reserve(static_cast<size_t>(std::min<qint64>(info.size() / 60, 1 << 20)));
    TDataStream stream(path, 0);
    stream.OpenRead();
    LoadFromStream(stream);
    stream.Close();
}

void TMoneyPLUList::LoadFromStream(TDataStream &stream)
{
    Clear();
    if (stream.ReadLine() != Magic)
        throw ESentPluFileError(platform::FromQ(QString::fromUtf8("Neznámý formát souboru.")));
    int line = 1;
    for (;;) {
        TMoneyPLU plu;
        plu.SaleCode = stream.ReadLine();
        ++line;
        if (plu.SaleCode == EndLine)
            break;
        auto readInt = [&] {
            ++line;
            return LineToInt(stream.ReadLine(), stream, line);
        };
        auto readText = [&] {
            ++line;
            return stream.ReadLine();
        };
        plu.CardNumber = readInt();
        plu.StockNumber = readInt();
        plu.Price = readInt();
        plu.VatRate = readInt();
        plu.UKod = readText();
        plu.Unit = readText();
        plu.GoodsName = readText();
        plu.ShortName = readText();
        plu.DobZar = readInt();
        Add(std::move(plu));
    }
}

void TMoneyPLUList::SaveToFile(const std::string &path) const
{
    TDataStream stream(path, 0);
    stream.OpenWrite();
    SaveToStream(stream);
    stream.Close();
}

void TMoneyPLUList::SaveToStream(TDataStream &stream) const
{
    stream.WriteLine(Magic);
    for (const auto &plu : m_items) {
        stream.WriteLine(plu.SaleCode);
        stream.WriteLine(std::to_string(plu.CardNumber));
        stream.WriteLine(std::to_string(plu.StockNumber));
        stream.WriteLine(std::to_string(plu.Price));
        stream.WriteLine(std::to_string(plu.VatRate));
        stream.WriteLine(plu.UKod);
        stream.WriteLine(plu.Unit);
        stream.WriteLine(plu.GoodsName);
        stream.WriteLine(plu.ShortName);
        stream.WriteLine(std::to_string(plu.DobZar));
    }
    stream.WriteLine(EndLine);
}
