/*
 * Recognises closure report files by their first line and appends their sections to the rows of a
 * file set. DetectFileVersion reads the first line in stream mode 1 for version 3, then in mode 0
 * for versions 2 and 1. LoadClosureFile reopens the file in the matching mode and hands the stream
 * to LoadSections. LoadSections adds each section's rows to the numbered file and records where
 * they began. Read errors end up in Result::Error, which Message wraps for display. FormatFixed
 * stands apart: it writes a number with a fixed count of decimals.
 */
#include "records/closures/ClosureFileReader.h"

#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/formats/TDataStream.h"
#include "model/text/LanguageFormats.h"
#include "platform/CodePage.h"
#include "records/closures/ClosureReportWriter.h"
#include "records/print/PrintHelpers.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <stdexcept>

namespace {

constexpr int BadCountStringId = 1911;
constexpr int NotClosureFileStringId = 1912;
constexpr int LoadFailedStringId = 1913;

std::string FirstClosureFileLine(const std::string &path, std::uint8_t mode)
{
    // Any failure to read counts as no first line, so such a file is simply not recognised.
    try {
        TDataStream stream(path, mode);
        stream.OpenRead();
        return stream.ReadLine();
    } catch (const std::exception &) {
        return {};
    }
}

// A count line: a whole number, not negative.
int ReadCount(TDataStream &stream)
{
    const std::string line = stream.ReadLine();
    // A count must be one to ten characters, all digits, so a sign is refused too. Ten digits can
    // still exceed int, which is checked below.
    bool ok = !line.empty() && line.size() <= 10;
    long long value = 0;
    for (char c : line) {
        if (c < '0' || c > '9') {
            ok = false;
            break;
        }
        value = value * 10 + (c - '0');
    }
    // The error text is filled with the bad line and the file name.
    if (!ok || value > std::numeric_limits<int>::max())
        throw std::runtime_error(WithValues(PrintLangString(BadCountStringId),
                                            {line, platform::FromQ(QString::fromStdString(stream.FileName()))}));
    return static_cast<int>(value);
}

} // namespace

int ClosureFileReader::DetectFileVersion(const std::string &path)
{
    // Mode 1 is tried first, because the same magic read in mode 0 means version 2.
    if (FirstClosureFileLine(path, 1) == ClosureReportWriter::Magic)
        return 3;
    const std::string line = FirstClosureFileLine(path, 0);
    if (line == ClosureReportWriter::Magic)
        return 2;
    if (line == ClosureReportWriter::MagicVersion1)
        return 1;
    return 0;
}

std::string ClosureFileReader::NotClosureFileText(const std::string &path)
{
    return WithValues(PrintLangString(NotClosureFileStringId), {platform::FromQ(QString::fromStdString(path))});
}

std::string ClosureFileReader::Message(const Result &result)
{
    // A good result, or a file that was not recognised, gives Error unchanged. Only a failed load
    // of a recognised file is wrapped in the load-failed text.
    if (result.Ok() || result.Version == 0)
        return result.Error;
    return WithValues(PrintLangString(LoadFailedStringId), {result.Error});
}

void ClosureFileReader::LoadSections(TDataStream &stream, TSoubory &set, Result &result)
{
    stream.ReadLine(); // the title
    std::string line = stream.ReadLine();
    const std::string prefix = ClosureReportWriter::SectionPrefix;
    // Sections follow for as long as a line starts with the section prefix; the first line without
    // it ends the loop.
    while (line.compare(0, prefix.size(), prefix) == 0) {
        const std::string digits = line.substr(prefix.size());
        // One to three digits name the file. Bad digits or an unknown file number stop loading
        // without an error, and the sections read so far are kept.
        if (digits.empty() || digits.size() > 3 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            break;
        TSoubor *file = set.GetSoubor(std::stoi(digits));
        if (!file)
            break;
        stream.ReadLine(); // the report's name
        for (int i = ReadCount(stream); i > 0; --i)
            stream.ReadLine(); // column captions
        Section section;
        section.FileNumber = file->Number;
        // FirstRow is the file's row count before appending, so the section's rows run from
        // FirstRow to FirstRow + RowsAdded - 1.
        section.FirstRow = file->RowCount();
        const int rows = ReadCount(stream);
        // The section is recorded before its rows are read and then counted one by one. A throw in
        // the middle therefore leaves RowsAdded at the rows that were actually added.
        result.Sections.push_back(section);
        for (int i = 0; i < rows; ++i) {
            file->AddRow(-1, stream.ReadLine());
            ++result.Sections.back().RowsAdded;
        }
        line = stream.ReadLine();
    }
}

ClosureFileReader::Result ClosureFileReader::LoadClosureFile(const std::string &path, TSoubory &set)
{
    Result result;
    result.Version = DetectFileVersion(path);
    if (result.Version == 0) {
        result.Error = NotClosureFileText(path);
        return result;
    }
    try {
        TDataStream stream(path, result.Version == 3 ? 1 : 0);
        stream.OpenRead();
        stream.ReadLine(); // the magic
        LoadSections(stream, set, result);
        stream.Close();
    } catch (const std::exception &e) {
        result.Error = e.what();
    }
    return result;
}

std::string FormatFixed(int decimals, double value)
{
    // Decimals are held to the range 0 to 18, and non-finite values give NAN, INF or -INF.
    decimals = std::clamp(decimals, 0, 18);
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    // The value rounded to 15 significant digits, then to the decimals on those digits, half
    // away from zero, as the class library does: 1.005 (stored as 1.00499999...) shows 1.01.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value)); // d.dddddddddddddde+XX
    // digits holds the 15 significant digits without the point, and point is where the decimal
    // point falls. For example, 123.45 gives "123450000000000" with point 3.
    std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, 14);
    int point = std::atoi(std::strchr(buffer, 'e') + 1) + 1; // value = 0.digits * 10^point
    // keep is the number of digits that survive. 123.45 with one decimal keeps 4, and the fifth
    // digit, '5', rounds them up to "1235", shown as 123.5.
    const int keep = point + decimals;
    // A value below half of the last decimal keeps no digits and shows as zero. When keep is 0,
    // only the rounding digit decides: 0.006 with two decimals becomes 0.01.
    if (keep < 0) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            // A carry runs through trailing 9s. Past the first digit it adds a leading 1 and moves
            // the point: 9.96 with one decimal gives "100" with point 2, shown as 10.0.
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9')
                digits[static_cast<size_t>(i--)] = '0';
            if (i < 0) {
                digits.insert(0, "1");
                ++point;
            } else {
                ++digits[static_cast<size_t>(i)];
            }
        }
    }
    // Positions outside digits read as '0', which pads both the integer part and the decimals.
    auto digitAt = [&](int i) {
        return i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(i)] : '0';
    };
    std::string text;
    for (int i = 0; i < point; ++i)
        text += digitAt(i);
    // A value below one gets a leading 0.
    if (text.empty())
        text = "0";
    if (decimals > 0) {
        text += LanguageFormats::DecimalSeparator();
        for (int i = point; i < point + decimals; ++i)
            text += digitAt(i);
    }
    // The minus sign is added only when some digit is nonzero, so -0.001 with two decimals shows
    // 0.00.
    if (value < 0 && text.find_first_not_of("0.,") != std::string::npos)
        text.insert(0, "-");
    return text;
}
