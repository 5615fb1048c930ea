/*
 * Builds the user-facing messages of EDataFileError. Each factory looks up a UI string by id,
 * falling back to the English text of EnglishText when the language table gives an empty string.
 * It fills the string's "%s" and "%d" marks in order and passes the kind, file name, message and,
 * where known, the line to the constructor. CellText also stores the table, row and column in the
 * error's fields.
 */
#include "model/formats/EDataFileError.h"

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

#include <QString>
#include <algorithm>

namespace {

// The English text for each string id; an id it does not know gives an empty string, so
// DataFileString returns empty for that id as well.
const char *EnglishText(int id)
{
    switch (id) {
    case EDataFileError::WrongFormatStringId:
        return "This file was not created by %s.";
    case EDataFileError::WrongFormatTitleId:
        return "Wrong file format";
    case EDataFileError::DamagedLineStringId:
        return "The file \"%s\" is damaged at line %d: %s";
    case EDataFileError::CellTextStringId:
        return "The file \"%s\" was not saved: table %d, row %d, column %d: %s";
    case EDataFileError::RefusedStringId:
        return "The file \"%s\" was not saved: %s";
    case EDataFileError::EndsEarlyStringId:
        return "the file ends too early";
    case EDataFileError::MarkLineStringId:
        return "the line would be read as a section mark";
    case EDataFileError::UnreadableStringId:
        return "The file \"%s\" cannot be read: %s";
    case EDataFileError::DroppedRowsStringId:
        return "The file \"%s\" holds rows of tables that this register model does not have. They were "
               "not loaded and a save will not keep them (table (line of the file): rows): %s";
    case EDataFileError::CutTextsStringId:
        return "Texts longer than their column allows for this register model were cut (table/row/column: "
               "new width): %s";
    case EDataFileError::TooLargeStringId:
        return "the file is larger than %d MB, which no data file is";
    case EDataFileError::ReadAsFormatStringId:
        return "The file \"%s\" holds values this program does not write; they were read as the data-file "
               "format reads them and a save writes them so: %s";
    case EDataFileError::VariantWarningId:
        return "line %d: the model variant \"%s\" is no number, read as 0";
    case EDataFileError::FiscalWarningId:
        return "line %d: the fiscal line \"%s\" is not \"FISKAL\", read as not fiscal";
    case EDataFileError::CodePageWarningId:
        return "line %d: the code page %s is neither 852 nor 1250, the rows were read unconverted";
    case EDataFileError::EmptySeparatorWarningId:
        return "line %d: the separator line is empty, read as \"|\"";
    case EDataFileError::LongSeparatorWarningId:
        return "line %d: the separator line \"%s\" is longer than one character, its first one was taken";
    case EDataFileError::CardNumberWarningId:
        return "line %d: stock card %s, field %d (%s): \"%s\" is no whole number, read as 0";
    case EDataFileError::CardMissingWarningId:
        return "line %d: stock card %s, field %d (%s) is missing, read as %s";
    case EDataFileError::CardUnclosedWarningId:
        return "line %d: stock card %s, field %d (%s): \"%s\" has no closing \"~\", read as %s";
    case EDataFileError::CardTooLargeWarningId:
        return "line %d: stock card %s, field %d (%s): \"%s\" is too large a number (beyond 64 bits), read as 0";
    case EDataFileError::CardExtraWarningId:
        return "line %d: stock card %s has %d fields, those after field 20 were ignored";
    default:
        return "";
    }
}

// Fills "%s" and "%d" in the order they stand.
template <typename Values> std::string FillValues(std::string text, const Values &values)
{
    size_t from = 0;
    for (const std::string &value : values) {
        const size_t s = text.find("%s", from);
        const size_t d = text.find("%d", from);
        // npos is the largest size_t, so an absent mark never wins over a found one, and the loop
        // stops only when both are absent.
        const size_t at = std::min(s, d);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

std::string Fill(std::string text, std::initializer_list<std::string> values)
{
    return FillValues(std::move(text), values);
}

std::string Fill(std::string text, const std::vector<std::string> &values)
{
    return FillValues(std::move(text), values);
}

// The file name arrives as UTF-8; it passes through QString and platform::FromQ before it joins
// message text that the header gives in code page 1250.
std::string ShownName(const std::string &fileName)
{
    return platform::FromQ(QString::fromStdString(fileName));
}

} // namespace

// An empty result from LoadLangString is taken to mean the table lacks the id.
std::string DataFileString(int id)
{
    std::string text = LoadLangString(id);
    return text.empty() ? std::string(EnglishText(id)) : text;
}

std::string DataFileString(int id, std::initializer_list<std::string> values)
{
    return Fill(DataFileString(id), values);
}

std::string DataFileString(int id, const std::vector<std::string> &values)
{
    return Fill(DataFileString(id), values);
}

EDataFileError EDataFileError::WrongFormat(const std::string &fileName)
{
    // String 236 supplies the product name for the message; an empty result takes the fixed name
    // below.
    std::string product = LoadLangString(236);
    if (product.empty())
        product = "VIT-Manager";
    return EDataFileError(Kind::WrongFormat, fileName, Fill(DataFileString(WrongFormatStringId), {product}));
}

EDataFileError EDataFileError::Damaged(const std::string &fileName, int line, const std::string &cause)
{
    // The line goes both into the message text and into the error's Line().
    return EDataFileError(
        Kind::Damaged, fileName,
        Fill(DataFileString(DamagedLineStringId), {ShownName(fileName), std::to_string(line), cause}), line);
}

EDataFileError EDataFileError::Unreadable(const std::string &fileName, const std::string &cause)
{
    return EDataFileError(Kind::Damaged, fileName,
                          Fill(DataFileString(UnreadableStringId), {ShownName(fileName), cause}));
}

EDataFileError EDataFileError::CellText(const std::string &fileName, int fileNumber, int row, int column,
                                        const std::string &cause)
{
    // The message numbers row and column from 1, while the stored fields stay from 0. So row 0,
    // column 2 of table 5 reads "table 5, row 1, column 3", and Row() gives 0.
    EDataFileError error(
        Kind::CellText, fileName,
        Fill(DataFileString(CellTextStringId), {ShownName(fileName), std::to_string(fileNumber),
                                                std::to_string(row + 1), std::to_string(column + 1), cause}));
    error.m_fileNumber = fileNumber;
    error.m_row = row;
    error.m_column = column;
    return error;
}

EDataFileError EDataFileError::Refused(const std::string &fileName, const std::string &cause)
{
    // Only the file name and cause are carried; the line, table, row and column keep their
    // defaults of 0, 0, -1 and -1.
    return EDataFileError(Kind::Refused, fileName,
                          Fill(DataFileString(RefusedStringId), {ShownName(fileName), cause}));
}
