/*
 * Builds the bytes of a card-reader file for the SRR tests. The bytes are: an 8-byte plain head
 * carrying the key bytes and model code, then the serial, dates, fiscal byte, line count and
 * 384-byte header scrambled as one run, then each record as a plain type byte and length byte
 * followed by its scrambled text. Scrambling uses the fixture's own Key, so KeyBytes and Key must
 * agree for the code under test to read the file back. Tests change fields, then call Bytes or
 * Write.
 */
#pragma once

#include "records/journal/SrrFile.h"
#include "support/TestEnvironment.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Builds a card file: the plain head with the chosen key bytes, the header and every line
// scrambled with the key the test names (never with the code under test).
struct SrrFixture {
    // KeyBytes go into the plain head and Key is what Scramble uses; they are set independently,
    // so a test that changes one must change the other to match.
    std::array<std::uint8_t, 4> KeyBytes{0x10, 0x20, 0x30, 0x41}; // start 20h, step 10h
    SrrFile::Key Key{0x20, 0x10};
    std::uint8_t ModelCode = 12;
    std::string Serial = "A1234567";
    std::array<std::uint8_t, 7> Created{0x25, 0x03, 0x14, 0x06, 0x10, 0x20, 0x30};
    char Fiscal = 'N';
    std::array<std::uint8_t, 6> First{0x25, 0x03, 0x01, 0x07, 0x08, 0x05};
    std::array<std::uint8_t, 6> Last{0x25, 0x03, 0x14, 0x06, 0x09, 0x59};
    std::string HeaderText;                                  // from offset 44, zero-padded
    std::vector<std::pair<std::uint8_t, std::string>> Lines; // type, plain text
    int CountOverride = -1;

    // Adds a running key to each byte, mod 256: with start 20h and step 10h the first byte gets
    // 20h added, the second 30h and the third 40h.
    static std::string Scramble(std::string bytes, SrrFile::Key key)
    {
        std::uint8_t current = key.Start;
        for (char &c : bytes) {
            c = static_cast<char>(static_cast<std::uint8_t>(c) + current);
            current = static_cast<std::uint8_t>(current + key.Step);
        }
        return bytes;
    }

    std::string Bytes() const
    {
        std::string head(8, '\0');
        for (int i = 0; i < 4; ++i)
            head[static_cast<size_t>(2 + i)] = static_cast<char>(KeyBytes[static_cast<size_t>(i)]);
        head[7] = static_cast<char>(ModelCode);
        std::string rest = Serial;
        rest.append(Created.begin(), Created.end());
        rest += Fiscal;
        rest.append(6, '\0');
        // A CountOverride of 0 or more replaces the real number of records, which lets a test
        // claim more records than are written.
        const int count = CountOverride >= 0 ? CountOverride : static_cast<int>(Lines.size());
        rest += static_cast<char>(count & 0xFF);
        // The count is stored low byte first: 513 becomes 01h then 02h.
        rest += static_cast<char>(count >> 8);
        rest.append(First.begin(), First.end());
        rest.append(Last.begin(), Last.end());
        std::string header = HeaderText;
        // resize pads a short header with zero bytes and truncates a long one to exactly 384
        // bytes, so the records always start at offset 428.
        header.resize(384, '\0');
        std::string bytes = head + Scramble(rest + header, Key);
        // Each record text is scrambled from key.Start again, unlike the head and header, which
        // form one continuous run.
        for (const auto &[type, text] : Lines) {
            bytes += static_cast<char>(type);
            // The length byte keeps only the low 8 bits of the size, so texts longer than 255
            // bytes would be written with a wrong length.
            bytes += static_cast<char>(text.size());
            bytes += Scramble(text, Key);
        }
        return bytes;
    }

    std::string Write(const std::string &name) const
    {
        const std::string path = testing_env::ProgramDir() + name;
        testing_env::WriteFile(path, Bytes());
        return path;
    }
};
