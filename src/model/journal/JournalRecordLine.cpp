#include "model/journal/JournalRecordLine.h"

#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "model/text/TextRoutines.h"

#include <algorithm>
#include <exception>

namespace {

// UI strings of the journal lines.
enum LabelId {
    kTrainingOn = 283,
    kTrainingOff = 284,
    kSale = 285,
    kTrack = 286,
    kReport = 287,
    kReportX = 288,
    kReportZ = 289,
    kCopy = 290,
    kReceivedOnAccount = 291,
    kPaidOut = 292,
    kCorrection = 294,
    kVoid = 295,
    kRefund = 296,
    kDepartment = 297,
    kReceiptStorno = 298,
    kSubtotal = 299,
    kPlusMinus = 300,
    kPlu = 301,
    kLinkPlu = 302,
    kPercent = 303,
    kVat = 304,
    kPayment = 305,
    kChange = 306,
    kCurrency = 307,
    kTotal = 308,
    kReceipt = 525,
    kLogIn = 526,
    kLogOut = 527,
    kCard1 = 624,
    kCard2 = 625,
    kFree = 626,
    kWarmReset = 630,
    kWarmResetJournalCheck = 631,
    kPowerFailReturn = 632,
    kNoSale = 634,
    kRamError = 639,
    kTurnover = 649,
    kPoints = 650,
    kRewritePlu = 865,
    kFileFromPc = 870,
    kSum = 887,
    kCardB = 990,
    kHandOver = 1033,
    kInsurer = 1039,
    kPersonalNumber = 1040,
};

// Characters position..position+count-1 (1-based) of text; the part past the end is not there.
std::string_view Mid(std::string_view text, int position, int count)
{
    if (position < 1 || count <= 0)
        return {};
    const size_t start = static_cast<size_t>(position - 1);
    if (start >= text.size())
        return {};
    return text.substr(start, static_cast<size_t>(count));
}

std::string_view Cut(std::string_view text, int width)
{
    return text.substr(0, static_cast<size_t>(std::max(width, 0)));
}

void AppendBlanks(std::string &out, int count)
{
    if (count > 0)
        out.append(static_cast<size_t>(count), ' ');
}

// The piece of out from start on, cut or padded with blanks to width characters.
void FitFrom(std::string &out, size_t start, int width)
{
    const size_t end = start + static_cast<size_t>(std::max(width, 0));
    if (out.size() > end)
        out.resize(end);
    else
        out.append(end - out.size(), ' ');
}

void AppendFixed(std::string &out, std::string_view text, int width)
{
    const size_t start = out.size();
    out.append(Cut(text, width));
    FitFrom(out, start, width);
}

bool AllChars(std::string_view text, char c)
{
    return std::all_of(text.begin(), text.end(), [c](char x) { return x == c; });
}

// A decimal number field; anything else is a conversion error that ends the decoding.
std::int64_t ReadDecimal(std::string_view digits)
{
    if (digits.empty() || digits.size() > 18)
        throw EConvertError("'" + std::string(digits) + "' is not a valid integer value");
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            throw EConvertError("'" + std::string(digits) + "' is not a valid integer value");
        value = value * 10 + (c - '0');
    }
    return value;
}

bool EnglishStyleVat()
{
    const int base = Language::Current().Base();
    return base == 27000 || base == 51000;
}

void AppendAmount(std::string &out, std::string_view record, int position, int width, int digits)
{
    const std::string_view field = Mid(record, position, digits);
    if (field.substr(0, 2) == "E0") {
        const std::string word = LoadLangString(kFree);
        AppendBlanks(out, width - static_cast<int>(word.size()));
        out += word;
        return;
    }
    const size_t start = out.size();
    out.append(field);
    const int length = static_cast<int>(field.size());
    const bool negative = field.substr(0, 2) != "00";
    if (negative)
        for (int i = 0; i < 2 && i < length; ++i)
            out[start + i] = '0';
    // Leading zeros only, and never the last integer digit.
    int lastBlank = -1;
    for (int i = 0; i < digits - 1 && i < length && out[start + i] == '0'; ++i) {
        out[start + i] = ' ';
        lastBlank = i;
    }
    if (negative) {
        if (lastBlank >= 0)
            out[start + lastBlank] = '-';
        else
            out.insert(start, 1, '-');
    }
    out += '.';
    out.append(Mid(record, position + digits, 2));
    const size_t built = out.size() - start;
    if (width >= 1 && built > static_cast<size_t>(width))
        out.erase(start, built - static_cast<size_t>(width));
}

void AppendQuantity(std::string &out, std::string_view record, int position, bool isSigned)
{
    const std::string_view field = Mid(record, position, 8);
    char digits[8];
    const int length = static_cast<int>(field.size());
    std::copy(field.begin(), field.end(), digits);
    const bool negative = isSigned && length > 0 && digits[0] == '8';
    if (negative)
        digits[0] = '0';
    int lastBlank = -1;
    for (int i = 0; i < 4 && i < length && digits[i] == '0'; ++i) {
        digits[i] = ' ';
        lastBlank = i;
    }
    // A negative quantity always has its first digit blanked just above, so the sign has a place.
    if (negative)
        digits[lastBlank] = '-';
    out.append(digits, static_cast<size_t>(std::min(length, 5)));
    out += '.';
    out.append(Mid(record, position + 5, 3));
}

void AppendRate(std::string &out, std::string_view record, int position)
{
    const size_t start = out.size();
    out.append(Mid(record, position, 4));
    for (size_t i = start; i < start + 3 && i < out.size() && out[i] == '0'; ++i)
        out[i] = ' ';
    out += '.';
    out.append(Mid(record, position + 4, 2));
}

void AppendDate(std::string &out, std::string_view record, int position)
{
    out.append(Mid(record, position + 4, 2));
    out += '.';
    out.append(Mid(record, position + 2, 2));
    out += '.';
    out.append(Mid(record, position, 2));
    out += ' ';
    out.append(Mid(record, position + 8, 2));
    out += ':';
    out.append(Mid(record, position + 10, 2));
}

// One decoding: the record, the names and the lines being built.
class Decoder {
public:
    Decoder(const IJournalNames *source, std::string_view record, bool useNames, JournalLines &lines)
        : m_source(source), m_names(useNames ? source : nullptr), m_record(record), m_lines(lines),
          m_line(lines.main)
    {}

    void Run();

private:
    std::string_view Chars(int position, int count) const { return Mid(m_record, position, count); }
    void AppendChars(int position, int count) { m_line.append(Chars(position, count)); }
    int Number(int position) const { return static_cast<int>(ReadDecimal(Chars(position, 2))); }
    void AppendLabel(int id) { m_line += LoadLangString(id); }
    void AppendLabel(int id, int width) { AppendFixed(m_line, LoadLangString(id), width); }
    void AppendAmount(int position, int width, int digits = 12)
    {
        ::AppendAmount(m_line, m_record, position, width, digits);
    }
    void AppendDate(int position) { ::AppendDate(m_line, m_record, position); }

    bool LookUp(JournalNameFile file, int number)
    {
        return m_names && m_names->RowName(file, number, m_name);
    }
    // Name(file, number, width) over a default built by the caller when there is none.
    template <typename Default>
    void AppendName(std::string &out, JournalNameFile file, int number, int width, Default appendDefault)
    {
        if (LookUp(file, number))
            out.append(Cut(m_name, width));
        else
            appendDefault(out);
    }
    void AppendClerkName(std::string &out, int position, int width);
    void AppendDepartmentName(std::string &out, int number, std::string_view numberText, int width,
                              int labelWidth);
    void AppendPaymentName(std::string &out, int number, std::string_view numberText, int width);
    void AppendCurrencyName(std::string &out, int number, std::string_view numberText, int width);
    void AppendVatMark(int position);
    void AppendSaleMark(char type);

    void DepartmentSale();
    void PluSale();
    void LinkPluSale();
    void PercentDiscount();
    void VatLine();
    void Total();
    void Payment();
    void ForeignCurrency();
    void TenderInCurrency();
    void ClerkHandOver();
    void CardReport(int label);
    void CharacterId();
    void ReportLine();
    std::string ReportHeading();
    void AppendDescriptiveText(std::string &out, std::string_view subCode, bool kindTreatment);
    void AppendRightAligned(std::string &out, std::string_view text, std::string_view value);

    const IJournalNames *m_source; // model name and descriptive texts
    const IJournalNames *m_names;  // names of the register files; null when names are off
    std::string_view m_record;
    JournalLines &m_lines;
    std::string &m_line;
    std::string m_name;
};

void Decoder::AppendClerkName(std::string &out, int position, int width)
{
    const std::string_view digits = Chars(position, 2);
    AppendName(out, JournalNameFile::Clerks, Number(position), width,
               [&](std::string &o) { o.append(digits); });
}

// labelWidth: the label of the default cut or padded to that width; 0 keeps it whole.
void Decoder::AppendDepartmentName(std::string &out, int number, std::string_view numberText, int width,
                                   int labelWidth)
{
    AppendName(out, JournalNameFile::Departments, number, width, [&](std::string &o) {
        if (labelWidth > 0)
            AppendFixed(o, LoadLangString(kDepartment), labelWidth);
        else
            o += LoadLangString(kDepartment);
        o += ' ';
        o.append(numberText);
    });
}

void Decoder::AppendPaymentName(std::string &out, int number, std::string_view numberText, int width)
{
    AppendName(out, JournalNameFile::Tenders, number, width, [&](std::string &o) {
        o += LoadLangString(kPayment);
        o += ' ';
        o.append(numberText);
    });
}

void Decoder::AppendCurrencyName(std::string &out, int number, std::string_view numberText, int width)
{
    AppendName(out, JournalNameFile::Currencies, number, width, [&](std::string &o) {
        o += LoadLangString(kCurrency);
        o += ' ';
        o.append(numberText);
    });
}

void Decoder::AppendVatMark(int position)
{
    const int v = Number(position);
    if (v == 0) {
        m_line += "  ";
    } else if (EnglishStyleVat()) {
        m_line += 'T';
        m_line += std::to_string(v);
    } else {
        m_line += ' ';
        m_line += static_cast<char>('A' + v - 1);
    }
}

void Decoder::AppendSaleMark(char type)
{
    static const int labels[] = {kCorrection, kVoid, kRefund};
    const int index = (type - '1') % 4; // 01..04 and 05..08 alike
    if (index == 0) {
        AppendBlanks(m_line, 4);
        return;
    }
    m_line += ' ';
    AppendLabel(labels[index - 1], 2);
    m_line += ' ';
}

void Decoder::DepartmentSale()
{
    AppendSaleMark(m_record[1]);
    const size_t start = m_line.size();
    AppendDepartmentName(m_line, Number(17), Chars(17, 2), 18, 2);
    FitFrom(m_line, start, 18);
    AppendBlanks(m_line, 10);
    AppendAmount(3, 14);
    AppendVatMark(19);
}

void Decoder::PluSale()
{
    AppendSaleMark(m_record[1]);
    const std::int64_t plu = ReadDecimal(Chars(25, 14));
    const size_t start = m_line.size();
    if (m_names && m_names->PluName(plu, m_name)) {
        m_line.append(Cut(m_name, 18));
    } else {
        AppendLabel(kPlu, 3);
        m_line += ' ';
        AppendChars(25, 14);
    }
    FitFrom(m_line, start, 18);
    if (m_names && m_names->LongPluName(plu, m_name)) {
        // Under the short name, past the 4 characters of the mark.
        m_lines.second.assign(4, ' ');
        m_lines.second.append(Cut(m_name, 18));
    }
    m_line += ' ';
    AppendQuantity(m_line, m_record, 17, true);
    AppendAmount(3, 14);
    AppendVatMark(39);
}

void Decoder::LinkPluSale()
{
    AppendBlanks(m_line, 6);
    const int number = HexPairToByte(std::string(Chars(31, 2)));
    const size_t start = m_line.size();
    AppendName(m_line, JournalNameFile::LinkPlu, number, 18, [&](std::string &o) {
        AppendFixed(o, LoadLangString(kLinkPlu), 8);
        o += ' ';
        o += std::to_string(number);
    });
    FitFrom(m_line, start, 18);
    AppendBlanks(m_line, 8);
    AppendAmount(3, 14);
    AppendVatMark(39);
}

void Decoder::PercentDiscount()
{
    AppendBlanks(m_line, 2);
    const size_t start = m_line.size();
    AppendLabel(kPercent);
    m_line += ' ';
    const std::string_view code = Chars(25, 6);
    if (code != "000000")
        m_line.append(code);
    FitFrom(m_line, start, 19);
    m_line += ' ';
    // The integer part of the quantity field.
    const size_t percent = m_line.size();
    AppendQuantity(m_line, m_record, 17, true);
    m_line.resize(m_line.size() >= percent + 4 ? m_line.size() - 4 : percent);
    m_line += "%    ";
    AppendAmount(3, 14);
    AppendBlanks(m_line, 2);
}

void Decoder::VatLine()
{
    const int v = Number(31);
    AppendBlanks(m_line, 7);
    std::string label = LoadLangString(kVat);
    label += ' ';
    if (EnglishStyleVat())
        label += std::to_string(v);
    else
        label += static_cast<char>('A' + v - 1);
    AppendFixed(m_line, label, 6);
    m_line += ' ';
    if (LookUp(JournalNameFile::VatRates, v)) {
        const std::int64_t rate = ReadDecimal(m_name) / 100;
        if (rate < 10)
            m_line += ' ';
        m_line += std::to_string(rate);
    } else {
        m_line += "??";
    }
    m_line += '%';
    AppendAmount(3, 13);
    AppendAmount(17, 10);
}

void Decoder::Total()
{
    AppendBlanks(m_line, 11);
    AppendLabel(kTotal, 18);
    AppendBlanks(m_line, 2);
    AppendAmount(3, 15);
    AppendBlanks(m_line, 2);

    const std::string_view ids = Chars(17, 14);
    if (ids == "00000000000000" || ids == "FFFFFFFFFFFFFF")
        return;
    std::string &line = m_lines.second;
    AppendBlanks(line, 11);
    line += LoadLangString(kInsurer);
    line += ' ';
    const size_t insurer = line.size();
    line.append(Chars(17, 4));
    if (line.size() > insurer && line[insurer] == '0')
        line[insurer] = ' ';
    AppendBlanks(line, 4);
    line += LoadLangString(kPersonalNumber);
    line += ' ';
    std::string_view personal = Chars(21, 10);
    if (Chars(30, 1) == "F")
        personal = personal.substr(0, 9);
    const std::string_view head = personal.substr(0, 6);
    line.append(head);
    line += '/';
    line.append(personal.substr(head.size()));
}

void Decoder::Payment()
{
    const std::string_view card = Chars(19, 16);
    std::string name;
    AppendPaymentName(name, Number(17), Chars(17, 2), 18);
    FitFrom(name, 0, 18);
    if (!AllChars(card, '0')) {
        m_line.append(Cut(name, 13));
        m_line += ' ';
        m_line.append(card);
        m_line += ' ';
    } else {
        AppendBlanks(m_line, 11);
        m_line += name;
        AppendBlanks(m_line, 2);
    }
    AppendAmount(3, 15);
    AppendBlanks(m_line, 2);
}

void Decoder::ForeignCurrency()
{
    const size_t start = m_line.size();
    AppendCurrencyName(m_line, Number(27), Chars(27, 2), 19);
    FitFrom(m_line, start, 19);
    AppendBlanks(m_line, 4);
    AppendRate(m_line, m_record, 21);
    m_line += ' ';
    AppendAmount(3, 15);
    AppendBlanks(m_line, 2);
}

void Decoder::TenderInCurrency()
{
    size_t start = m_line.size();
    AppendPaymentName(m_line, Number(17), Chars(17, 2), 18);
    FitFrom(m_line, start, 18);
    m_line += ' ';
    start = m_line.size();
    AppendCurrencyName(m_line, Number(27), Chars(27, 2), 11);
    FitFrom(m_line, start, 11);
    m_line += ' ';
    AppendAmount(3, 15);
    AppendBlanks(m_line, 2);
}

void Decoder::ClerkHandOver()
{
    const size_t start = m_line.size();
    AppendClerkName(m_line, 3, 18);
    FitFrom(m_line, start, 18);
    m_line += ' ';
    AppendLabel(kHandOver);
    m_line += ' ';
    AppendClerkName(m_line, 5, 18);
}

void Decoder::CardReport(int label)
{
    AppendLabel(label, 6);
    m_line += ' ';
    AppendChars(3, 2);
    m_line += ' ';
    AppendChars(5, 6);
    m_line += ' ';
    AppendAmount(11, 14);
    m_line += ' ';
    AppendAmount(25, 14);
    AppendBlanks(m_line, 2);
}

void Decoder::CharacterId()
{
    m_line += "ID: ";
    for (int i = 0; i < 17; ++i) {
        const std::string_view pair = Chars(3 + 2 * i, 2);
        if (pair.empty())
            break;
        m_line += static_cast<char>(HexPairToByte(std::string(pair)));
    }
}

void Decoder::AppendDescriptiveText(std::string &out, std::string_view subCode, bool kindTreatment)
{
    std::string text;
    std::string kind;
    const int index = HexPairToByte(std::string(subCode)) - 1;
    if (!m_source || !m_source->DescriptiveText(index, text, kind)) {
        out += "#24.";
        out.append(subCode);
        return;
    }
    if (kindTreatment && kind == "O" && !text.empty()) {
        text.front() = '|';
        text.back() = '|';
    } else if (kindTreatment && kind == "E") {
        text = EuroToText(text);
    }
    out += text;
}

std::string Decoder::ReportHeading()
{
    const std::string_view subCode = Chars(3, 2);
    const std::string_view nameText = Chars(5, 2);
    static const std::string noModel;
    const std::string &model = m_source ? m_source->ModelName() : noModel;
    const bool kx = model == "KX-620/622";
    const bool swedish = model == "ECR 707T/707TF" || model == "ECR 708T/708TF" || model == "ECR 702T/702TF";
    std::string heading;
    if (!kx && !swedish)
        return heading;

    if (swedish) {
        // Fixed titles of the Swedish reports, each with its trailing blank.
        static const struct {
            const char *subCode, *title;
        } titles[] = {{"08", "EKONOMI RAPPORT "},
                      {"16", "MOMS RAPPORT "},
                      {"17", "DAGSINSLAG "},
                      {"18", "BETALS\xC4TT "},
                      {"14", "VARUGRUPPS RAPPORT "},
                      {"9E", "Z1 "},
                      {"9F", "Z2 "}};
        for (const auto &t : titles)
            if (subCode == t.subCode)
                return t.title;
    }
    // The name number of a report line is a hex pair.
    const int number = HexPairToByte(std::string(nameText));
    if (subCode == (kx ? "00" : "FC"))
        AppendPaymentName(heading, number, nameText, 10);
    else if (subCode == (kx ? "01" : "FD"))
        AppendCurrencyName(heading, number, nameText, 19);
    else if (subCode == (kx ? "02" : "FE"))
        AppendDepartmentName(heading, number, nameText, 18, 0);
    else
        AppendDescriptiveText(heading, subCode, kx);
    heading += ' ';
    return heading;
}

void Decoder::AppendRightAligned(std::string &out, std::string_view text, std::string_view value)
{
    AppendFixed(out, text, 48 - static_cast<int>(value.size()));
    out.append(value);
}

void Decoder::ReportLine()
{
    const std::string heading = ReportHeading();
    const std::string_view format = Chars(7, 2);
    auto amount = [this](int position, int digits = 12) {
        std::string v;
        ::AppendAmount(v, m_record, position, 0, digits);
        v += "  ";
        return v;
    };
    if (format == "00") {
        AppendFixed(m_line, heading, 48);
    } else if (format == "01") {
        AppendFixed(m_line, heading + std::string(Chars(9, 4)), 48);
    } else if (format == "02") {
        AppendRightAligned(m_line, heading, amount(9));
    } else if (format == "03") {
        AppendRightAligned(m_line, heading, std::string(Chars(9, 2)) + "%");
    } else if (format == "04" || format == "05" || format == "06" || format == "07") {
        AppendRightAligned(m_line, heading, Chars(9, 4));
        if (format == "04" || format == "05")
            AppendRightAligned(m_lines.second, {}, amount(13));
        if (format == "05")
            AppendRightAligned(m_lines.third, {}, amount(27));
        if (format == "07") {
            std::string quantity = "    ";
            AppendQuantity(quantity, m_record, 13, true);
            AppendRightAligned(m_lines.second, quantity, amount(21));
        }
    } else if (format == "08") {
        AppendRightAligned(m_line, heading, amount(9, 14));
    } else {
        m_line += heading;
    }
}

void Decoder::Run()
{
    const std::string_view type = Chars(1, 2);
    const char t0 = type.size() == 2 ? type[0] : '\0';
    const char t1 = type.size() == 2 ? type[1] : '\0';
    auto is = [&](const char *code) { return type == code; };

    if (t0 == '0' && t1 >= '1' && t1 <= '4') {
        DepartmentSale();
    } else if (t0 == '0' && t1 >= '5' && t1 <= '8') {
        PluSale();
    } else if (is("09") || is("0A") || is("0B")) {
        LinkPluSale();
    } else if (is("0C")) {
        PercentDiscount();
    } else if (is("0D")) {
        AppendBlanks(m_line, 2);
        AppendLabel(kPlusMinus, 19);
        AppendBlanks(m_line, 11);
        AppendAmount(3, 14);
        AppendBlanks(m_line, 2);
    } else if (is("10")) {
        VatLine();
    } else if (is("20")) {
        Total();
    } else if (is("21")) {
        Payment();
    } else if (is("22") || is("25")) {
        AppendBlanks(m_line, 11);
        AppendLabel(is("22") ? kChange : kSubtotal, 18);
        AppendBlanks(m_line, 2);
        AppendAmount(3, 15);
        AppendBlanks(m_line, 2);
    } else if (is("23")) {
        ForeignCurrency();
    } else if (is("24")) {
        TenderInCurrency();
    } else if (is("26")) {
        ClerkHandOver();
    } else if (is("27")) {
        CardReport(kCard2);
    } else if (is("28")) {
        CardReport(kPoints);
    } else if (is("29")) {
        CardReport(kTurnover);
    } else if (is("49")) {
        CardReport(Chars(39, 4) == "0101" ? kCardB : kCard1);
    } else if (is("2B")) {
        CharacterId();
    } else if (is("2C")) {
        ReportLine();
    } else if (is("30") || is("31")) {
        AppendLabel(is("30") ? kLogIn : kLogOut, 14);
        m_line += ' ';
        AppendClerkName(m_line, 15, 18);
        m_line += ' ';
        AppendDate(3);
    } else if (is("40") || is("43")) {
        AppendLabel(is("40") ? kSale : kReceiptStorno, 13);
        m_line += ' ';
        AppendChars(9, 8);
        AppendBlanks(m_line, 9);
        AppendClerkName(m_line, 3, 18);
    } else if (is("41")) {
        AppendLabel(kTrack, 7);
        m_line += ' ';
        AppendChars(6, 3);
        m_line += '/';
        m_line += JournalRecordLine::ReceiptCounterText(Chars(9, 8));
        AppendAmount(27, 11);
        m_line += ' ';
        AppendClerkName(m_line, 3, 17);
    } else if (is("42") && Chars(3, 2) == "FF") {
        AppendLabel(kSum, 10);
        AppendAmount(5, 14);
        m_line += ' ';
        AppendAmount(19, 14);
    } else if (is("42")) {
        AppendLabel(kReport, 1);
        const std::string_view kind = Chars(5, 4);
        if (kind == "0000" || kind == "FFFF") {
            AppendLabel(kind == "0000" ? kReportX : kReportZ, 5);
            m_line += ' ';
        } else {
            AppendBlanks(m_line, 6);
        }
        AppendChars(3, 2);
        AppendBlanks(m_line, 5);
        AppendChars(35, 6);
        AppendBlanks(m_line, 14);
        AppendDate(23);
    } else if (is("44") || is("47") || is("48")) {
        if (is("44"))
            AppendLabel(kCopy, 5);
        else
            AppendLabel(is("47") ? kTrainingOn : kTrainingOff, 6);
        m_line += ' ';
        AppendChars(3, 2);
        AppendBlanks(m_line, 5);
        AppendChars(9, 8);
        AppendBlanks(m_line, 12);
        AppendDate(23);
    } else if (is("45") || is("46")) {
        AppendLabel(is("45") ? kReceivedOnAccount : kPaidOut, 6);
        m_line += ' ';
        AppendChars(3, 2);
        AppendBlanks(m_line, 5);
        AppendChars(9, 8);
        AppendBlanks(m_line, 10);
        AppendAmount(23, 15);
    } else if (is("4A")) {
        const bool ircError = Chars(5, 4) == "0100";
        const size_t start = m_line.size();
        if (ircError) {
            m_line += "IRC_ERROR ";
        } else {
            AppendLabel(kNoSale);
            m_line += ' ';
        }
        AppendClerkName(m_line, 3, 18);
        FitFrom(m_line, start, 24);
        m_line += ' ';
        if (ircError) {
            AppendBlanks(m_line, 9);
        } else {
            AppendChars(9, 8);
            m_line += ' ';
        }
        AppendDate(23);
    } else if (is("4B") || is("4D")) {
        AppendLabel(is("4B") ? kWarmReset : kPowerFailReturn, 33);
        m_line += ' ';
        AppendDate(23);
    } else if (is("4C") || is("4E")) {
        AppendLabel(is("4C") ? kWarmResetJournalCheck : kRamError, 31);
        AppendChars(5, 2);
        m_line += ' ';
        AppendDate(23);
    } else if (is("4F")) {
        if (Chars(5, 2) != "00") {
            std::string label = LoadLangString(kFileFromPc);
            label += ' ';
            label.append(Chars(5, 2));
            AppendFixed(m_line, label, 33);
        } else {
            AppendLabel(kRewritePlu, 33);
        }
        m_line += ' ';
        AppendDate(23);
    } else if (is("80")) {
        if (Chars(15, 2) != "00")
            AppendLabel(kReceipt, 7);
        else
            AppendBlanks(m_line, 7);
        AppendChars(17, 2);
        AppendBlanks(m_line, 6);
        AppendQuantity(m_line, m_record, 19, true);
        AppendBlanks(m_line, 10);
        AppendDate(3);
    } else if (is("81")) {
        AppendLabel(kTrack, 7);
        m_line += ' ';
        AppendChars(16, 3);
        AppendAmount(27, 15);
        AppendBlanks(m_line, 8);
        AppendDate(3);
    } else {
        m_line += "??? (";
        m_line.append(type);
        m_line += ')';
    }
}

} // namespace

JournalLines JournalRecordLine::Decode(std::string_view record, bool useNames) const
{
    JournalLines lines;
    Decode(record, useNames, lines);
    return lines;
}

void JournalRecordLine::Decode(std::string_view record, bool useNames, JournalLines &lines) const
{
    lines.main.clear();
    lines.second.clear();
    lines.third.clear();
    try {
        Decoder(m_names, record, useNames, lines).Run();
    } catch (const std::exception &e) {
        lines.main = "ERROR: ";
        lines.main += e.what();
        lines.main += " (";
        lines.main.append(record);
        lines.main += ')';
    }
    std::replace(lines.main.begin(), lines.main.end(), '^', ' ');
}

std::string JournalRecordLine::JournalAmount(std::string_view record, int position, int width, int digits)
{
    std::string out;
    AppendAmount(out, record, position, width, digits);
    return out;
}

std::string JournalRecordLine::JournalQuantity(std::string_view record, int position, bool isSigned)
{
    std::string out;
    AppendQuantity(out, record, position, isSigned);
    return out;
}

std::string JournalRecordLine::JournalNumber(std::string_view record, int position)
{
    std::string out;
    AppendRate(out, record, position);
    return out;
}

std::string JournalRecordLine::JournalDate(std::string_view record, int position)
{
    std::string out;
    AppendDate(out, record, position);
    return out;
}

std::string JournalRecordLine::ReceiptCounterText(std::string_view counterDigits)
{
    long long counter = 0;
    if (!counterDigits.empty() && counterDigits.size() <= 18 &&
        std::all_of(counterDigits.begin(), counterDigits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        counter = ReadDecimal(counterDigits);
    return IntToZeroPaddedStr(counter + 1, 8);
}
