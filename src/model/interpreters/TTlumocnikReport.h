#pragma once

#include "model/interpreters/TTlumocnik.h"

#include <string>
#include <vector>

// A rule naming the report lines whose record numbers (x, y) lie in fromA..toA and
// fromB..toB. Names are kept in the register code page, as the records carry them.
struct TNazevRadku {
    int FromA = 0;
    int FromB = 0;
    int ToA = 0;
    int ToB = 0;
    std::string Name;
};

// Base of the interpreters of the report files, which the register only sends: 49-byte
// records, two record numbers first and two check bytes last, values in packed BCD.
// It owns the line names of its file. A subclass says which fields a record carries
// (Describe) and how a record is named in error texts (Identification); converting and
// checking then run over the same fields, so CheckRecord tests exactly what RecordToRow
// converts.
class TTlumocnikReport : public TTlumocnik {
public:
    int RecordSize() const override { return 49; }
    // Throws EConvertError when a value field holds a nibble A-F; CheckRecord says which.
    std::string RecordToRow(const std::string &record) const override;
    std::string CheckRecord(const TSoubor &file, const std::string &record) const override;

    void ClearLineNames() override;
    // A description line "aa bb name" or "aa bb - cc dd name"; all four numbers 0 set the
    // default name. Returns the number of rules.
    int AddLineName(const std::string &line) override;
    std::string LineName(int x, int y) const override;

    const std::string &DefaultLineName() const { return m_defaultName; }
    const std::vector<TNazevRadku> &LineNames() const { return m_rules; }

protected:
    // A value: bytes first..last of the record (inclusive, from 0); an absent field
    // leaves its cell empty.
    struct Field {
        bool present = false;
        int first = 0;
        int last = -1;
        bool isSigned = false;
        bool threeDecimals = false;
    };
    struct Layout {
        std::vector<std::string> leading; // cells before the values, in the register code page
        std::vector<Field> fields;
    };

    static Field Signed(int first, int last) { return {true, first, last, true, false}; }
    static Field SignedAmount(int first, int last) { return {true, first, last, true, true}; }
    static Field Unsigned(int first, int last) { return {true, first, last, false, false}; }
    static Field Absent() { return {}; }
    static int B0(const std::string &record);
    static int B1(const std::string &record);
    static std::string FieldBytes(const std::string &record, const Field &field);

    virtual Layout Describe(const std::string &record) const = 0;
    // The record as error texts name it; empty for none. The base gives b0 "-" b1.
    virtual std::string Identification(const TSoubor &file, const std::string &record) const;
    // b0 "-" b1 " (" name ")"
    std::string NumbersAndName(const std::string &record, const std::string &name) const;

private:
    std::vector<TNazevRadku> m_rules;
    std::string m_defaultName;
};
