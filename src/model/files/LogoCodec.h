#pragma once

#include "model/files/TSoubor.h"

#include <cstdint>
#include <string>
#include <vector>

// A black-and-white picture of the receipt logo: dots row by row from the top, 1 = black.
struct LogoBitmap {
    int Width = 1;
    int Height = 1;
    std::vector<std::uint8_t> Dots = {0};

    // A white picture of that size (at least 1 x 1).
    static LogoBitmap Blank(int width, int height);
    bool Black(int x, int y) const
    {
        return Dots[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)] != 0;
    }
    void SetBlack(int x, int y, bool black)
    {
        Dots[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)] = black ? 1 : 0;
    }
    // The left and top part of the picture (never larger than it is).
    LogoBitmap Cropped(int width, int height) const;
};

// The logo file (44) of a data set and the picture it holds. The file is a byte stream
// written as upper-case hex pairs into column 1 of consecutive records, 45 bytes (90 hex
// characters) per record, the last record padded with "00"; column 0 numbers the records
// from 1. The stream is the height in dot rows (one byte), then every row from the top in
// width / 8 bytes, dot 8x + b of a row being bit 2^b of byte x (bit set = black). The width
// is not stored: it is the model's logo width.
class LogoCodec {
public:
    static constexpr int MaxHeight = 224;
    static constexpr int RecordBytes = 45;
    static constexpr int RecordHexChars = 2 * RecordBytes;

    // The byte stream of a picture; rows beyond MaxHeight are left out. progress: rows done.
    static std::string ToBytes(const LogoBitmap &bitmap, const TProgressFn &progress = {});
    // The hex texts of column 1 of the records that carry bytes.
    static std::vector<std::string> ToRecordTexts(const std::string &bytes);
    // Replaces every record of the logo file with those of the picture; the old records
    // stay when the picture does not fit the file's maximum (std::length_error).
    static void WriteToFile(TSoubor &file, const LogoBitmap &bitmap, const TProgressFn &progress = {});

    // The picture the hex texts hold for a model whose logo is width dots wide. Without
    // texts, with width 0 or a height of 0 it is 1 x 1 and white; dots for which the texts
    // hold no bytes (a short or damaged file) are white, as is a pair that is no hex number.
    static LogoBitmap FromRecordTexts(const std::vector<std::string> &texts, int width,
                                      const TProgressFn &progress = {});
    // The same for the records of the logo file (column 1 of each row).
    static LogoBitmap ReadFromFile(const TSoubor &file, int width, const TProgressFn &progress = {});
};
