#include "model/formats/DataFileReader.h"

#include "model/formats/EDataFileError.h"
#include "model/formats/RecordTextFile.h"
#include "model/text/RegisterData.h"
#include "model/formats/TDataStream.h"

#include <charconv>

namespace {

const char KeyDesignTag[] = "~KLAVESYDESIGN";
const char StockCardTag[] = "~SKLADKARTY";
const char FileTag[] = "~FILE";
const char FlashTag[] = "~FLASH";
const char TextCommentTag[] = "~KOM";

bool ParseInt32(const std::string &text, std::int32_t &value)
{
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

std::string Quoted(const std::string &text)
{
    return "\"" + text + "\"";
}

} // namespace

// The lines of a key-design record, read from the file under the reader's rules.
class DataFileReader::Lines : public ILineStream {
public:
    explicit Lines(DataFileReader &reader) : m_reader(reader) {}
    std::string ReadLine() override { return m_reader.RequireLine(); }
    void WriteLine(const std::string &) override {}

private:
    DataFileReader &m_reader;
};

DataFileReader::DataFileReader(const std::string &bytes, std::string fileName, int version)
    : m_fileName(std::move(fileName)), m_version(version), m_stream(version == 4 || version == 5)
{
    if (m_stream) {
        m_dataStream = std::make_unique<TDataStream>(m_fileName, 0);
        m_dataStream->OpenReadBytes(bytes);
    } else {
        m_textLines = RecordTextFile::SplitLines(bytes);
    }
}

DataFileReader::~DataFileReader() = default;

void DataFileReader::Damaged(const std::string &cause) const
{
    throw EDataFileError::Damaged(m_fileName, m_line, cause);
}

std::optional<std::string> DataFileReader::NextLine()
{
    std::string line;
    if (!NextLineInto(line))
        return std::nullopt;
    return line;
}

bool DataFileReader::NextLineInto(std::string &line)
{
    ++m_line;
    if (m_pushedBack) {
        line = std::move(*m_pushedBack);
        m_pushedBack.reset();
        return true;
    }
    if (!m_stream) {
        if (m_textIndex >= m_textLines.size())
            return false;
        line = std::move(m_textLines[m_textIndex++]);
        return true;
    }
    try {
        m_dataStream->ReadLine(line);
        return true;
    } catch (const EDataStreamReadError &e) {
        // A short read is the end of the file; anything else keeps the stream's cause.
        Damaged(e.Detail() == TDataStream::EndOfFileDetail() ? DataFileString(EDataFileError::EndsEarlyStringId) : e.Detail());
    }
}

std::string DataFileReader::RequireLine()
{
    std::optional<std::string> line = NextLine();
    if (!line)
        Damaged(DataFileString(EDataFileError::EndsEarlyStringId));
    return std::move(*line);
}

void DataFileReader::PushBack(std::string line)
{
    m_pushedBack = std::move(line);
    --m_line;
}

std::int32_t DataFileReader::RequireInteger(const std::string &line) const
{
    std::int32_t value = 0;
    if (!ParseInt32(line, value))
        Damaged(Quoted(line) + " is not a valid integer value");
    return value;
}

std::int32_t DataFileReader::RequireCount(const std::string &line) const
{
    const std::int32_t count = RequireInteger(line);
    if (count < 0)
        Damaged(Quoted(line) + " is no count");
    return count;
}

std::string DataFileReader::NormaliseModelName(const std::string &name)
{
    if (name == "ECR 841")
        return "ECR 841/841R";
    if (name == "ECR 512T/512F")
        return "ECR 512T/512TF";
    return name;
}

const DataFileReader::Header &DataFileReader::ReadHeader()
{
    Header &h = m_header;
    h.Version = m_version;
    h.Magic = RequireLine();
    const std::string &m = h.Magic;
    bool known = false;
    bool normalise = false;
    switch (m_version) {
    case 5:
    case 4:
        known = m == "ZEFA3FILE" || m == "ZEFA4FILE" || m == "MRD3" || m == "MRD4";
        normalise = true;
        break;
    case 3:
        known = m == "WZM3";
        normalise = true;
        break;
    case 2:
        known = m == "WZM2" || m == "MRD2";
        normalise = m == "WZM2";
        break;
    case 1:
        known = m == "WZM1" || m == "MRD1";
        break;
    default:
        break;
    }
    if (!known)
        throw EDataFileError::WrongFormat(m_fileName);
    if (m_version == 1)
        return h; // no header: the caller names the model

    // The format reads a variant that is no number as 0, a fiscal line other than "FISKAL" as
    // not fiscal, an empty separator line as "|" and rows of a code page other than 852
    // unconverted; files that older programs wrote that way open so, and the user is told.
    // A code page that is no number has no such reading and stays damage.
    if (m_version != 2) {
        const std::string variant = RequireLine();
        if (!ParseInt32(variant, h.Variant)) {
            h.Variant = 0;
            Warn(EDataFileError::VariantWarningId, {variant});
        }
    }
    h.ModelName = RequireLine();
    if (normalise)
        h.ModelName = NormaliseModelName(h.ModelName);
    h.NamesModel = true;
    if (m_version == 5) {
        const std::string fiscal = RequireLine();
        h.Fiscal = fiscal == "FISKAL";
        if (!h.Fiscal && !fiscal.empty())
            Warn(EDataFileError::FiscalWarningId, {fiscal});
    }
    const std::string codePage = RequireLine();
    h.CodePage = RequireInteger(codePage);
    if (h.CodePage != 1250 && h.CodePage != 852)
        Warn(EDataFileError::CodePageWarningId, {codePage});
    const std::string separator = RequireLine();
    if (separator.empty())
        Warn(EDataFileError::EmptySeparatorWarningId, {});
    else if (separator.size() > 1)
        Warn(EDataFileError::LongSeparatorWarningId, {separator});
    // The first character, a NUL too: the rows are cut at it, so no cell is lost.
    h.Separator = separator.empty() ? '|' : separator[0];
    return h;
}

void DataFileReader::Warn(int stringId, std::initializer_list<std::string> values)
{
    std::vector<std::string> all = {std::to_string(m_line)};
    all.insert(all.end(), values);
    m_warnings.push_back(DataFileString(stringId, all));
}

std::vector<std::unique_ptr<TKlavesaDesign>> DataFileReader::ReadKeyDesigns()
{
    std::vector<std::unique_ptr<TKlavesaDesign>> designs;
    if (!m_stream)
        return designs;
    std::string line = RequireLine();
    if (line != KeyDesignTag) {
        PushBack(std::move(line));
        return designs;
    }
    const std::int32_t count = RequireCount(RequireLine());
    Lines lines(*this);
    for (std::int32_t i = 0; i < count; ++i) {
        auto design = std::make_unique<TKlavesaDesign>();
        design->LoadFromStream(lines);
        designs.push_back(std::move(design));
    }
    return designs;
}

std::vector<std::unique_ptr<TSkladKarta>> DataFileReader::ReadStockCards()
{
    std::vector<std::unique_ptr<TSkladKarta>> cards;
    if (!m_stream)
        return cards;
    std::string line = RequireLine();
    if (line != StockCardTag) {
        PushBack(std::move(line));
        return cards;
    }
    const std::int32_t count = RequireCount(RequireLine());
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string text = RequireLine();
        auto card = std::make_unique<TSkladKarta>();
        for (const TSkladKarta::FieldFinding &finding : card->FromText(text)) {
            using Kind = TSkladKarta::FieldFinding::Kind;
            const std::string field = std::to_string(finding.Field);
            const std::string number = std::to_string(card->Number);
            // Name, unit and PLU codes are texts; a text field that is missing reads empty.
            const bool textField = finding.Field == 2 || finding.Field == 3 ||
                                   (finding.Field >= 4 && finding.Field <= 13 && finding.Field % 2 == 0);
            const std::string taken = textField ? "\"\"" : "0";
            switch (finding.What) {
            case Kind::NotANumber:
            case Kind::TooLarge:
                Warn(finding.What == Kind::TooLarge ? EDataFileError::CardTooLargeWarningId
                                                    : EDataFileError::CardNumberWarningId,
                     {number, field, TSkladKarta::FieldFinding::FieldName(finding.Field), finding.Text});
                break;
            case Kind::Missing:
                Warn(EDataFileError::CardMissingWarningId,
                     {number, field, TSkladKarta::FieldFinding::FieldName(finding.Field), taken});
                break;
            case Kind::Unclosed:
                Warn(EDataFileError::CardUnclosedWarningId,
                     {number, field, TSkladKarta::FieldFinding::FieldName(finding.Field), finding.Text, taken});
                break;
            case Kind::Extra:
                Warn(EDataFileError::CardExtraWarningId, {number, field});
                break;
            }
        }
        cards.push_back(std::move(card));
    }
    return cards;
}

DataFileReader::Item DataFileReader::Next(const std::function<bool(int fileNumber)> &hasFile)
{
    // The line is read into the text handed out, so that a row costs no memory of its own here.
    std::string &line = m_text;
    for (;;) {
        if (!NextLineInto(line))
            return Item::End; // only text versions end without a marker
        if (m_stream && (line == "ENDOFZEFA3FILE" || line == "ENDOFMRDFILE"))
            return Item::End;
        if (!m_stream && line.starts_with(TextCommentTag))
            continue;
        if (line.starts_with(FileTag)) {
            m_section = RequireInteger(line.substr(sizeof(FileTag) - 1));
            m_fileSelected = m_section >= 1 && m_section <= 99 && hasFile(m_section);
            m_flash = false;
            if (!m_fileSelected)
                m_dropped.push_back({m_section, 0, m_line});
            return Item::Section;
        }
        if (line == FlashTag) {
            m_flash = true;
            continue;
        }
        if (m_fileSelected) {
            // The separator becomes "|" and the register code page 1250, in one pass.
            if (!m_rowBytesReady) {
                for (int b = 0; b < 256; ++b) {
                    const char c = static_cast<char>(b) == m_header.Separator ? '|' : static_cast<char>(b);
                    m_rowBytes[static_cast<size_t>(b)] =
                        m_header.CodePage == 852 ? RegisterToWinText(std::string(1, c))[0] : c;
                }
                m_rowBytesReady = true;
            }
            for (char &c : line)
                c = m_rowBytes[static_cast<unsigned char>(c)];
            return Item::Row;
        }
        if (m_flash)
            return Item::FlashLine;
        // A row of a file the set does not have, or a line before the first section.
        if (m_dropped.empty())
            m_dropped.push_back({-1, 0, m_line});
        ++m_dropped.back().Rows;
    }
}
