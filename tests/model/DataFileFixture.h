#pragma once

// Helpers of the data-file tests and fuzz targets: a readable dump of everything a data
// file stores of a set, line-stream and text fixtures built in memory, and a filled set.

#include "model/formats/TDataStream.h"
#include "model/files/TSoubory.h"
#include "support/Cp1250Text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace data_file_fixture {

// Text form of every row of a file, in order.
inline std::vector<std::string> RowTexts(const TSoubor &file)
{
    std::vector<std::string> texts;
    for (const auto &row : file.Rows())
        texts.push_back(row->GetText());
    return texts;
}

// A test with a temporary folder of its own.
class TempFolderTest : public ::testing::Test {
protected:
    std::string Path(const std::string &name) const { return m_dir.path().toStdString() + "/" + name; }
    QTemporaryDir m_dir;
};

// Everything of a set that its data file keeps, one item a line, for EXPECT_EQ; every number
// exact.
inline std::string Dump(const TSoubory &set)
{
    std::string d;
    d += "model " + set.ModelName + "\nvariant " + std::to_string(set.ModelVariant) + "\nfiscal " +
         std::to_string(set.Fiscal) + "\nmeridan " + std::to_string(set.Meridan) + "\ncodepage " +
         std::to_string(set.CodePage) + "\nseparator " + std::string(1, set.Separator) + "\n";
    for (const auto &design : set.KeyDesigns) {
        d += "design";
        for (const std::string &field : design->RecordFields())
            d += " [" + field + "]";
        d += "\n";
    }
    for (int i = 0; i < set.SkladKarty.Count(); ++i) {
        const TSkladKarta &c = set.SkladKarty.Card(i);
        d += "card " + std::to_string(c.Number) + " [" + c.Name + "] [" + c.Unit + "] " +
             c.Price.Text();
        for (const auto &link : c.Links)
            d += " [" + link.PLU + "] " + link.Coef.Text();
        for (const StockQuantity q : {c.OpeningStock, c.Receipts, c.Sales, c.PhysicalStock})
            d += " " + q.Text();
        d += "\n";
    }
    for (const std::string &line : set.FlashLines)
        d += "flash [" + line + "]\n";
    for (const TSoubor *file : set.Files()) {
        d += "file " + std::to_string(file->Number) + " columns " + std::to_string(file->ColumnCount()) +
             " rows " + std::to_string(file->RowCount()) + "\n";
        for (const auto &row : file->Rows())
            d += "  " + row->GetText() + "\n";
    }
    return d;
}

// The bytes of a mode-0 line stream of these lines.
inline std::string StreamBytes(const std::vector<std::string> &lines)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/lines.dat";
    TDataStream stream(path, 0);
    stream.OpenWrite();
    for (const std::string &line : lines)
        stream.WriteLine(line);
    stream.Close();
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

// The lines of a mode-0 line stream held in bytes (reads until the bytes end).
inline std::vector<std::string> StreamLines(const std::string &bytes)
{
    TDataStream stream("lines", 0);
    stream.OpenReadBytes(bytes);
    std::vector<std::string> lines;
    while (!stream.AtEnd())
        lines.push_back(stream.ReadLine());
    return lines;
}

inline std::string TextBytes(const std::vector<std::string> &lines, const std::string &end = "\r\n")
{
    std::string text;
    for (const std::string &line : lines)
        text += line + end;
    return text;
}

inline std::string ReadBytes(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

inline void WriteBytes(const std::string &path, const std::string &bytes)
{
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Names in the folder, hidden ones too: a save leaves no temporary file behind.
inline std::vector<std::string> FolderEntries(const std::string &folder)
{
    std::vector<std::string> names;
    for (const QString &n : QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden))
        names.push_back(n.toStdString());
    return names;
}

// The first n cells of each row of a file, in the "|" form.
inline std::vector<std::string> Heads(const TSoubor *file, int n)
{
    std::vector<std::string> heads;
    if (!file)
        return heads;
    for (const auto &row : file->Rows()) {
        std::string head;
        for (int c = 0; c < n; ++c)
            head += row->GetCell(c) + "|";
        heads.push_back(head);
    }
    return heads;
}

// A set of the model with key functions applied and nothing else.
inline std::unique_ptr<TSoubory> MakeSet(const std::string &model, bool fiscal = false)
{
    auto set = std::make_unique<TSoubory>();
    set->ModelName = model;
    set->Fiscal = fiscal;
    set->ApplyModel();
    set->ApplyModelKeyFunctions();
    return set;
}

// A valid-looking text for a cell of the column: digits for numbers, a Czech text for texts.
inline std::string SampleCell(const TSloupec &column, int row)
{
    switch (column.Type) {
    case TSloupec::TypeBinary:
        return std::to_string(row + 1);
    case TSloupec::TypeBcd:
        return std::to_string((row * 7 + 3) % 100);
    case TSloupec::TypeDecimal:
        return std::to_string(row) + ".125";
    case TSloupec::TypeHex:
        return "0A";
    case TSloupec::TypeText: {
        std::string text = Cp("Řádek ") + std::to_string(row) + Cp(" žluť");
        const int limit = column.TextKindLimit() >= 0 ? column.TextKindLimit() : column.Width;
        return text.substr(0, static_cast<size_t>(std::max(0, limit)));
    }
    default:
        return {};
    }
}

// Fills rows into every file of the set (up to rowsPerFile, at most the file's maximum).
inline void FillRows(TSoubory &set, int rowsPerFile)
{
    for (TSoubor *file : set.Files()) {
        const int count = std::min(rowsPerFile, file->MaxRows);
        for (int r = 0; r < count; ++r) {
            TRadek &row = file->AddRow(-1, "");
            for (int c = 0; c < file->ColumnCount(); ++c)
                row.SetCell(c, SampleCell(*file->GetColumn(c), r));
        }
    }
}

inline std::unique_ptr<TKlavesaDesign> SampleDesign(const std::string &name)
{
    auto design = std::make_unique<TKlavesaDesign>();
    design->Name = name;
    design->Line1 = Cp("Pivo");
    design->Line2 = "0,5l";
    design->Size1 = 3;
    design->Style2 = 2;
    design->Align3 = 1;
    design->Rule1 = true;
    design->TextColor = 0x0000FF;
    design->KeyColor = 0xC0C0C0;
    design->PictureCode = 2;
    return design;
}

inline std::unique_ptr<TSkladKarta> SampleCard(int number)
{
    auto card = std::make_unique<TSkladKarta>();
    card->Number = number;
    card->Name = Cp("Mouka hladká");
    card->Unit = "kg";
    card->Price = StockQuantity::FromThousandths(19900);
    card->Links[0] = {"1001", StockQuantity::FromThousandths(1500)};
    card->OpeningStock = StockQuantity::FromThousandths(12500);
    card->Receipts = StockQuantity::FromThousandths(100000);
    card->Sales = StockQuantity::FromThousandths(3125);
    card->PhysicalStock = StockQuantity::FromThousandths(-1);
    return card;
}

// Rows, key designs, stock cards and flash lines in a set of the model.
inline std::unique_ptr<TSoubory> FilledSet(const std::string &model, bool fiscal, int codePage,
                                           char separator)
{
    auto set = MakeSet(model, fiscal);
    set->CodePage = codePage;
    set->Separator = separator;
    set->ModelVariant = 7;
    FillRows(*set, 3);
    set->KeyDesigns.push_back(SampleDesign("1"));
    set->KeyDesigns.push_back(SampleDesign("BON"));
    set->SkladKarty.Add(SampleCard(1));
    set->SkladKarty.Add(SampleCard(2));
    set->FlashLines = {Cp("Dobrý den"), "", "~KLAVESYDESIGN"};
    return set;
}

} // namespace data_file_fixture
