/*
 * Converts a loaded set of register files from one cash register model to another. Pairs lists the
 * offered conversions with their menu names. Convert switches the model name and variant, applies
 * the model, widens the clerk rows for the 841F, rebuilds the default keyboard and then reworks
 * the key codes of the keyboard file. The keys are handled as one stream of 4-character codes
 * across the column 1 cells, so a code may straddle two cells; KeyCodes cuts the stream into codes
 * and KeyCells cuts it back into cells of the original lengths.
 */
#include "model/conversion/ModelConversion.h"

#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"

namespace {

const std::string kNoKey = "0000";
constexpr size_t kCodeLength = 4;

bool InTable(size_t index)
{
    // Positions kept by ThreeTables are 1..88, 121..166 and 193..238; position 0, the gaps and
    // everything from 239 on get kNoKey.
    return (index >= 1 && index <= 88) || (index >= 121 && index <= 166) || (index >= 193 && index <= 238);
}

} // namespace

const std::vector<ModelConversion::Pair> &ModelConversion::Pairs()
{
    static const std::vector<Pair> pairs = {
        {"Import538904Menu", "ECR 538F", "ECR 904F"},
        {"Import904906Menu", "ECR 904F", "ECR 906F"},
        {"Import538906Menu", "ECR 538F", "ECR 906F"},
        {"Import511512Menu", "ECR 511T", "ECR 512T/512TF"},
        {"Import511514Menu", "ECR 511T", "ECR 514T/514TF"},
        {"Import512514Menu", "ECR 512T/512TF", "ECR 514T/514TF"},
        {"Import841841FMenu", "ECR 841/841R", "ECR 841F"},
    };
    return pairs;
}

int ModelConversion::DialogTitleId(const std::string &source)
{
    if (source == "ECR 511T")
        return 628;
    if (source == "ECR 904F")
        return 618;
    if (source == "ECR 841/841R")
        return 653;
    if (source == "ECR 512T/512TF")
        return 881;
    // Any other source, an unknown one included, gets 586.
    return 586;
}

int ModelConversion::RefusalId(const std::string &source)
{
    if (source == "ECR 511T")
        return 629;
    if (source == "ECR 904F")
        return 619;
    if (source == "ECR 841/841R")
        return 654;
    if (source == "ECR 512T/512TF")
        return 882;
    // Any other source, an unknown one included, gets 587.
    return 587;
}

int ModelConversion::VariantCode(const std::string &source, const std::string &target, int loaded)
{
    if (target == "ECR 512T/512TF")
        return 11;
    if (target == "ECR 514T/514TF") {
        // The hospitality TF (12) becomes the 514TF (17); a plain 512T, and a file saved
        // without a variant, the plain 514T.
        if (source != "ECR 511T" && loaded == 12)
            return 17;
        return 16;
    }
    // Every other target keeps the loaded variant.
    return loaded;
}

std::vector<std::string> ModelConversion::KeyCodes(const std::vector<std::string> &cells)
{
    std::string stream;
    for (const std::string &cell : cells)
        stream += cell;
    std::vector<std::string> codes;
    // A stream whose length is not a multiple of 4 ends in a shorter code: 10 characters give
    // codes of 4, 4 and 2.
    for (size_t at = 0; at < stream.size(); at += kCodeLength)
        codes.push_back(stream.substr(at, kCodeLength));
    return codes;
}

std::vector<std::string> ModelConversion::KeyCells(const std::vector<std::string> &codes,
                                                   const std::vector<size_t> &lengths)
{
    std::string stream;
    for (const std::string &code : codes)
        stream += code;
    std::vector<std::string> cells;
    size_t at = 0;
    for (size_t length : lengths) {
        // Each cell gets its own length back: codes "0001", "0002", "0003" with lengths {8, 4}
        // give "00010002" and "0003". A cell that starts past the end is empty, and one running
        // over the end is cut short.
        cells.push_back(at < stream.size() ? stream.substr(at, length) : std::string());
        at += length;
    }
    return cells;
}

std::vector<std::string> ModelConversion::Shifted(std::vector<std::string> codes)
{
    if (codes.empty())
        return codes;
    // Every code moves one position later and the last one falls off, so the count stays the same:
    // {A, B, C} becomes {kNoKey, A, B}.
    codes.insert(codes.begin(), kNoKey);
    codes.pop_back();
    return codes;
}

std::vector<std::string> ModelConversion::ThreeTables(std::vector<std::string> codes)
{
    for (size_t i = 0; i < codes.size(); ++i)
        if (!InTable(i))
            codes[i] = kNoKey;
    return codes;
}

void ModelConversion::Convert(TSoubory &set, const std::string &source, const std::string &target)
{
    set.ModelName = target;
    // The variant is worked out from the loaded one before ApplyModel runs.
    set.ModelVariant = VariantCode(source, target, set.ModelVariant);
    set.Separator = ';';
    set.ApplyModel();
    if (target == "ECR 841F") {
        if (TSoubor *file6 = set.GetSoubor(RegisterFile::Clerks))
            for (auto &row : file6->Rows())
                row->Extend(file6->Columns());
    }
    set.BuildDefaultKeyboard();

    TSoubor *keys = set.GetSoubor(RegisterFile::Keyboard);
    // The shift is for the 841F and the plain 514T (16), the tables for the 514TF (17). The two
    // never hold together, and every other target keeps the rebuilt keyboard as it is.
    const bool shift = target == "ECR 841F" || (target == "ECR 514T/514TF" && set.ModelVariant == 16);
    const bool tables = target == "ECR 514T/514TF" && set.ModelVariant == 17;
    if (keys != nullptr && keys->RowCount() > 0 && (shift || tables)) {
        std::vector<std::string> cells;
        std::vector<size_t> lengths;
        for (const auto &row : keys->Rows()) {
            cells.push_back(row->GetCell(1));
            // The lengths are recorded so that the rebuilt cells keep the sizes the rows had.
            lengths.push_back(cells.back().size());
        }
        std::vector<std::string> codes = KeyCodes(cells);
        codes = shift ? Shifted(std::move(codes)) : ThreeTables(std::move(codes));
        cells = KeyCells(codes, lengths);
        // `cells` has one entry per row, because KeyCells returns one for each recorded length.
        for (int r = 0; r < keys->RowCount(); ++r)
            keys->Row(r).SetCell(1, cells[static_cast<size_t>(r)]);
    }

    set.LoadDescriptions();
    set.ApplyModelKeyFunctions();
    set.Modified = true;
}
