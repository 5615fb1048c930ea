#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A card file that cannot be read: the message says why (code page 1250), without the file's
// name, which the caller's message carries.
class ESrrError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The journal a register wrote to its memory card, as the card reader hands it over (".srr").
// Little-endian bytes: an 8-byte plain head (bytes 2-5 choose the descrambling key and step,
// byte 7 the model type code), then, scrambled with the file's own running key, the serial
// number, the creation time, the fiscal flag, the line count, the times of the first and the last
// journal line and the receipt header (up to offset 428); then the journal lines, each a type
// byte, a length byte and that many scrambled text bytes (every line from the start key again).
//
// The file is outside input: every offset is checked against its length, and a file that ends
// early raises ESrrError naming the offset where data is missing.
class SrrFile {
public:
    static constexpr std::size_t HeadSize = 44;
    static constexpr std::size_t HeaderSize = 428;
    static constexpr std::size_t HeaderTextOffset = 44;
    // Used where the selected key or step byte is zero (fixed: files depend on them).
    static constexpr std::uint8_t FallbackKey = 0xA5;
    static constexpr std::uint8_t FallbackStep = 0x13;

    struct Key {
        std::uint8_t Start = FallbackKey;
        std::uint8_t Step = FallbackStep;
    };

    // What the head says, the labels of the card-reader dialog included (code page 1250).
    struct Head {
        Key Scramble;
        int ModelCode = 0;
        bool Fiscal = false;
        int LineCount = 0;
        std::string Model;   // "ECR " + designation (with its leading blank), " FISKÁL" when fiscal
        std::string Serial;  // 8 characters
        std::string Created; // weekday, date and time with seconds
        std::string First;   // weekday, date and time of the first journal line
        std::string Last;    // ... of the last one
    };

    // The whole file decoded: the head, the receipt header lines and the journal lines, each
    // the record type as two hexadecimal digits followed by the text, before reshaping.
    struct Contents {
        Head Info;
        int HeaderWidth = 0;
        std::vector<std::string> HeaderLines;
        std::vector<std::string> Lines;
    };

    // The key of the 8 plain bytes; zero start key or step replaced by the fallbacks.
    static Key KeyOf(const std::string &plainHead);
    // Descrambles a run in place: each byte minus the key, the key then growing by the step.
    static void Descramble(std::string &bytes, std::size_t from, std::size_t count, Key key);

    // The head from its first 44 bytes (ESrrError when shorter or when the fiscal byte is
    // neither "N" nor "F").
    static Head ReadHead(const std::string &bytes);
    // The whole file (a header line ends at its first zero byte); lineDone is called after every journal line read.
    static Contents Read(const std::string &bytes, const std::function<void()> &lineDone = {});
    // Reads a file from disk (ESrrError with the cause when it cannot be read).
    static std::string LoadBytes(const std::string &path);

    // A time field (6 or 7 bytes, BCD): weekday name, "DD.MM.20YY hh:mm" and ":ss" with seconds.
    // The weekday comes from the weekday byte for model code 9, else from the date; none when
    // that is not a valid date or day number.
    static std::string TimeText(const std::string &field, bool withSeconds, int modelCode);

    // A descrambled line text with every FFh and its count byte turned into that many blanks.
    static std::string ExpandBlanks(const std::string &text);

    // The lines of the models whose register pads its journal lines, put into the common shape.
    static void Reshape(std::vector<std::string> &lines, int modelCode);
};
