/*
 * Test doubles shared by the keyboard tests: an in-memory line stream, a name source backed by
 * maps the tests fill, and a field-by-field comparison of two design records.
 */
#pragma once

#include "keyboard/IKeyNameSource.h"
#include "keyboard/ILineStream.h"
#include "keyboard/TKlavesaDesign.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Lines in memory; reading past the end throws like the data-file stream does.
class MemoryLineStream : public ILineStream {
public:
    std::vector<std::string> Lines;
    // Index of the next line to read; the round-trip test checks it after LoadFromStream.
    size_t ReadPos = 0;

    std::string ReadLine() override
    {
        if (ReadPos >= Lines.size())
            throw std::runtime_error("read past the end");
        return Lines[ReadPos++];
    }
    // Writes append, independently of ReadPos.
    void WriteLine(const std::string &line) override { Lines.push_back(line); }
};

// Register names as a test sets them up: rows per file number, PLU names by number.
class FakeKeyNames : public IKeyNameSource {
public:
    // Row n of a file is element n - 1.
    std::map<int, std::vector<std::string>> Files; // file number -> cell 1 of rows 1..n
    std::map<std::int64_t, std::string> PLUNames;
    std::map<int, std::string> Tenders, Kitchen;
    // When set, every PLU name lookup throws, as a damaged PLU file would.
    bool PLUFileDamaged = false;

    std::string GetTenderName(int n) const override { return Lookup(Tenders, n); }
    std::string GetCookingMessageName(int n) const override { return Lookup(Kitchen, n); }
    std::optional<std::string> RegisterRowName(int fileNumber, int row) const override
    {
        const auto file = Files.find(fileNumber);
        // Unknown files and rows outside 1 to the file's length give no name.
        if (file == Files.end() || row < 1 || row > static_cast<int>(file->second.size()))
            return std::nullopt;
        return file->second[static_cast<size_t>(row - 1)];
    }
    std::optional<std::string> PLUNameByNumber(std::int64_t plu) const override
    {
        if (PLUFileDamaged)
            throw std::invalid_argument("PLU code is no number");
        const auto it = PLUNames.find(plu);
        if (it == PLUNames.end())
            return std::nullopt;
        return it->second;
    }

private:
    static std::string Lookup(const std::map<int, std::string> &names, int n)
    {
        const auto it = names.find(n);
        // An unknown tender or kitchen message gives an empty name.
        return it == names.end() ? std::string() : it->second;
    }
};

// Every record field of two designs, one by one, so a failure names the field.
inline void ExpectSameRecord(const TKlavesaDesign &expected, const TKlavesaDesign &actual)
{
    // Compares the record's 20 fields but not Picture, which the picture tests check themselves.
    EXPECT_EQ(expected.Name, actual.Name);
    EXPECT_EQ(expected.Line1, actual.Line1);
    EXPECT_EQ(expected.Size1, actual.Size1);
    EXPECT_EQ(expected.Style1, actual.Style1);
    EXPECT_EQ(expected.Align1, actual.Align1);
    EXPECT_EQ(expected.Line2, actual.Line2);
    EXPECT_EQ(expected.Size2, actual.Size2);
    EXPECT_EQ(expected.Style2, actual.Style2);
    EXPECT_EQ(expected.Align2, actual.Align2);
    EXPECT_EQ(expected.Line3, actual.Line3);
    EXPECT_EQ(expected.Size3, actual.Size3);
    EXPECT_EQ(expected.Style3, actual.Style3);
    EXPECT_EQ(expected.Align3, actual.Align3);
    EXPECT_EQ(expected.Rule1, actual.Rule1);
    EXPECT_EQ(expected.Rule2, actual.Rule2);
    EXPECT_EQ(expected.TextColor, actual.TextColor);
    EXPECT_EQ(expected.KeyColor, actual.KeyColor);
    EXPECT_EQ(expected.PictureCode, actual.PictureCode);
    EXPECT_EQ(expected.PictureAlign, actual.PictureAlign);
    EXPECT_EQ(expected.PictureFile, actual.PictureFile);
}
