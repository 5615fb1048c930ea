#pragma once

#include "records/closures/TMoneyPLU.h"

#include <string>
#include <string_view>
#include <vector>

class DbfTable;

// A number cell of a goods record whose text is no number the row can carry (letters, "nan",
// "inf", beyond a double, a whole-number column beyond 32 bits): its column and text as read.
struct UnreadableCell {
    std::string Field; // the column's name, e.g. "PCS0"
    std::string Text;  // code page 1250, trimmed
    bool operator==(const UnreadableCell &) const = default;
};

// One goods record of IZBOZI.DBF, the goods list the accounting package exports. Texts are
// code page 1250, trimmed; a column the table lacks reads empty or 0. A number cell that cannot
// be read reads 0 and is named in Unreadable: the record must not go to the register.
struct IzboziRecord {
    std::string Barkod, UKod, Nazev, Zkratka, DobZar, Jednotka;
    double Pcs0 = 0, PcsA = 0, PcsB = 0, DphA = 0, DphB = 0, Jednotek = 0;
    int CisKarty = 0, CisSklad = 0;
    // The texts of the price parts and the quantity as they stand in the table, for the log.
    std::string Pcs0Text, PcsAText, PcsBText, JednotekText;
    std::vector<UnreadableCell> Unreadable;
};

// Reads a number cell of the goods list: blanks around it and a leading "+" allowed, empty reads
// 0, a decimal comma in place of the point ("12,50" is 12.50, as Czech exports write it). False
// for anything else: letters, a second separator, thousands separators, "nan", "inf", a value
// beyond a double.
bool ReadGoodsNumber(std::string_view text, double *value);

// Where the columns of a goods table are, found once by name; -1 for a column it lacks.
struct IzboziColumns {
    int Barkod = -1, UKod = -1, Nazev = -1, Zkratka = -1, DobZar = -1, Jednotka = -1;
    int Pcs0 = -1, PcsA = -1, PcsB = -1, DphA = -1, DphB = -1, Jednotek = -1, CisKarty = -1, CisSklad = -1;

    static IzboziColumns Of(const DbfTable &table);
};

// Reads every record of an opened goods table (deleted ones left out).
std::vector<IzboziRecord> ReadIzboziRecords(const DbfTable &table);
// The record at index of the table.
IzboziRecord ReadIzboziRecord(const DbfTable &table, int record);
IzboziRecord ReadIzboziRecord(const DbfTable &table, int record, const IzboziColumns &columns);

// How the register entry and the settings shape the PLU rows.
struct PluRowOptions {
    int DobZarMode = 0; // 0: a two-digit group code, 1: one cell, 2: two cells from DOBZAR
    bool LongNames = false;
    bool BigChars = false;
};

// What one goods record gives the register: the PLU row cells and the PLU to remember.
struct PluRowBuild {
    bool Skipped = false; // no code at all
    bool Valid = false;   // a code the register takes
    std::vector<std::string> Errors; // code page 1250 log texts, one per fault of the code
    std::string Code;
    std::string Name;       // at most 18 characters
    std::string SecondName; // the rest up to 18 more characters with long names, else empty
    int VatLevel = 1;
    int VatRate = 0;
    long long PriceHundredths = 0;
    TMoneyPLU Plu; // the PLU as remembered after a send (valid records only)

    // The register's PLU row text (file 3), every cell ended by "|".
    std::string RowText(int counter, const PluRowOptions &options) const;
    // The second-name row (file 25) and the stock row (file 65).
    std::string SecondNameRowText(int counter) const;
    std::string StockRowText(int counter) const;

    std::string DobZarText; // DOBZAR with separators blanked
    int DobZarNumber = 0;
    double Jednotek = 0;
    long long QuantityThousandths = 0; // JEDNOTEK x 1000 rounded, the stock row's quantity
    // PCS0 + PCSA + PCSB and JEDNOTEK as numbers the rows can carry at all: finite, the price
    // within the 32 bits the sent-PLU list keeps, the quantity within 64 bits. Otherwise the
    // value in the row is 0 and the caller refuses the goods.
    bool PriceInRange = true;
    bool QuantityInRange = true;
};

// Builds the PLU of one goods record. Pure: the caller logs the errors and keeps the rows.
PluRowBuild BuildPluRow(const IzboziRecord &record, const PluRowOptions &options);
