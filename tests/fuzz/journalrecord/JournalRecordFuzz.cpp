// Journal records from the register are outside input: whatever arrives must give printable
// lines, never a crash or an escaping exception. Input: one flag byte, then the record.
// Flags: bit 0 names on, bit 1 English labels, bits 2-3 the model, bit 4 the rest is taken as
// record text as it stands (else it is hex-encoded first, so every record is well-formed hex).
#include "model/journal/JournalRecordLine.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class FuzzNames : public IJournalNames {
public:
    bool RowName(JournalNameFile file, int number, std::string &name) const override
    {
        static const std::map<JournalNameFile, std::vector<std::string>> rows = {
            {JournalNameFile::Departments, {"DEP ONE", "A NAME LONGER THAN EIGHTEEN CHARACTERS"}},
            {JournalNameFile::Clerks, {"^CLERK", ""}},
            {JournalNameFile::Tenders, {"CASH"}},
            {JournalNameFile::Currencies, {"EUR\x80"}},
            {JournalNameFile::LinkPlu, {"LINK"}},
            {JournalNameFile::VatRates, {"2100", "0", "99999999"}},
        };
        const auto &list = rows.at(file);
        if (number < 1 || number > static_cast<int>(list.size()))
            return false;
        name = list[static_cast<size_t>(number - 1)];
        return true;
    }
    bool PluName(std::int64_t plu, std::string &name) const override
    {
        if (plu % 3 != 0)
            return false;
        name = "PLU NAME ^";
        return true;
    }
    bool LongPluName(std::int64_t plu, std::string &name) const override
    {
        if (plu % 2 != 0)
            return false;
        name = "LONG NAME OF THE PLU WITH ^";
        return true;
    }
    bool DescriptiveText(int index, std::string &text, std::string &kind) const override
    {
        static const char *const kinds[] = {"O", "E", "", "O"};
        static const char *const texts[] = {"FRAMED", "PRICE \x80", "PLAIN", ""};
        if (index < 0 || index > 3)
            return false;
        text = texts[index];
        kind = kinds[index];
        return true;
    }
    const std::string &ModelName() const override { return model; }

    std::string model;
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsDecimal(const std::string &record, size_t position, size_t count)
{
    if (position - 1 >= record.size())
        return false;
    const std::string field = record.substr(position - 1, count);
    if (field.empty())
        return false;
    for (char c : field)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The number fields each record type reads; a record whose fields are all decimal decodes,
// any other gives the error line.
const std::map<std::string, std::vector<std::pair<size_t, size_t>>> &NumberFields()
{
    static const std::map<std::string, std::vector<std::pair<size_t, size_t>>> fields = {
        {"01", {{17, 2}, {19, 2}}},
        {"02", {{17, 2}, {19, 2}}},
        {"03", {{17, 2}, {19, 2}}},
        {"04", {{17, 2}, {19, 2}}},
        {"05", {{25, 14}, {39, 2}}},
        {"06", {{25, 14}, {39, 2}}},
        {"07", {{25, 14}, {39, 2}}},
        {"08", {{25, 14}, {39, 2}}},
        {"09", {{39, 2}}},
        {"0A", {{39, 2}}},
        {"0B", {{39, 2}}},
        {"0C", {}},
        {"0D", {}},
        {"10", {{31, 2}}},
        {"20", {}},
        {"21", {{17, 2}}},
        {"22", {}},
        {"23", {{27, 2}}},
        {"24", {{17, 2}, {27, 2}}},
        {"25", {}},
        {"26", {{3, 2}, {5, 2}}},
        {"27", {}},
        {"28", {}},
        {"29", {}},
        {"2B", {}},
        {"2C", {}},
        {"30", {{15, 2}}},
        {"31", {{15, 2}}},
        {"40", {{3, 2}}},
        {"41", {{3, 2}}},
        {"42", {}},
        {"43", {{3, 2}}},
        {"44", {}},
        {"45", {}},
        {"46", {}},
        {"47", {}},
        {"48", {}},
        {"49", {}},
        {"4A", {{3, 2}}},
        {"4B", {}},
        {"4C", {}},
        {"4D", {}},
        {"4E", {}},
        {"4F", {}},
        {"80", {}},
        {"81", {}},
    };
    return fields;
}

void InstallLabels()
{
    auto table = std::make_shared<TsvStringTable>();
    table->AddTsv("285\tPRODEJ\n297\tZS\n301\tPLU\n304\tDPH\n305\tPLATBA\n307\tM\xC4\x9aNA\n626\tZDARMA\n"
                  "1039\tPOJI\xC5\xA0\xC5\xA4OVNA:\n",
                  12000);
    table->AddTsv("285\tSALE\n297\tDP\n301\tPLU\n304\tVAT\n305\tPAYMENT\n307\tFC\n626\tFREE\n", 27000);
    SetStringTable(table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    static const bool installed = (InstallLabels(), true);
    (void)installed;
    if (size == 0)
        return 0;
    static FuzzNames names;
    static const char *const models[] = {"KX-620/622", "ECR 707T/707TF", "ECR 702T/702TF", "ECR 511"};
    const std::uint8_t flags = data[0];
    const std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::string record = (flags & 16) ? rest : BytesToHex(rest);
    names.model = models[(flags >> 2) & 3];
    Language language((flags & 2) ? 27000 : 12000);
    const Language::Use inLanguage(language);

    const JournalLines lines = JournalRecordLine(&names).Decode(record, flags & 1);

    const std::string type = record.substr(0, 2);
    const bool error = lines.main.rfind("ERROR: ", 0) == 0;
    Check(lines.main.find('^') == std::string::npos);
    const auto known = NumberFields().find(type);
    if (known == NumberFields().end()) {
        std::string unknown = "??? (" + type + ")";
        for (char &c : unknown)
            if (c == '^')
                c = ' ';
        Check(lines.main == unknown);
    } else {
        bool decimal = true;
        for (const auto &[position, count] : known->second)
            decimal = decimal && IsDecimal(record, position, count);
        // The rates in the names above are all numbers, so only the record decides.
        Check(error == !decimal);
    }
    const bool pluSale = type >= "05" && type <= "08" && type.size() == 2;
    Check(lines.second.empty() || pluSale || type == "20" || type == "2C");
    Check(lines.third.empty() || type == "2C");
    if (!error && type == "2C" && record.size() >= 8 && record[6] == '0' && record[7] >= '0' &&
        record[7] <= '8')
        Check(lines.main.size() == 48); // the value part fills the 48 columns
    return 0;
}
