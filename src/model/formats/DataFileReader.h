#pragma once

#include "keyboard/TKlavesaDesign.h"
#include "model/files/TSkladKarta.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TDataStream;

// Reads a data file of any version (1 to 5) from its bytes, part by part: the header, the
// key designs and stock cards of the stream versions, then the body as a sequence of file
// sections, rows and flash lines. It changes no file set; the loader of a whole set and
// the single-file import decide where the parts go. Every failure is an EDataFileError
// naming the file and the line.
class DataFileReader {
public:
    struct Header {
        int Version = 0;
        std::string Magic;
        std::int32_t Variant = 0;
        std::string ModelName;   // already normalised; empty in version 1
        bool NamesModel = false; // versions 2 to 5: the reader applies the model
        bool Fiscal = false;
        std::int32_t CodePage = 0; // 852: the rows are in the register code page
        char Separator = '|';
    };

    enum class Item { End, Section, Row, FlashLine };

    // fileName names the file in messages (UTF-8); version as DetectFileType gives it.
    DataFileReader(const std::string &bytes, std::string fileName, int version);
    ~DataFileReader();
    DataFileReader(const DataFileReader &) = delete;
    DataFileReader &operator=(const DataFileReader &) = delete;

    // The header lines. EDataFileError::Kind::WrongFormat for a magic that does not belong
    // to the version; the damaged-line error for a code page that is no number. A variant
    // that is no number (0), a fiscal line other than "FISKAL" or empty (not fiscal), a code
    // page other than 1250 or 852 (rows unconverted), an empty separator line ("|") or a
    // longer one (its first character) are read so and listed in Warnings. The counts of
    // the two sections below must not be negative.
    const Header &ReadHeader();
    // The optional "~KLAVESYDESIGN" and "~SKLADKARTY" sections that the stream versions
    // may have right after the header, in this order; empty when absent. Call both, in
    // this order, before the body.
    std::vector<std::unique_ptr<TKlavesaDesign>> ReadKeyDesigns();
    // A card field that does not read is 0 (or empty) and listed in Warnings.
    std::vector<std::unique_ptr<TSkladKarta>> ReadStockCards();
    // What was read other than the program writes it, each naming its line (code page 1250).
    const std::vector<std::string> &Warnings() const { return m_warnings; }

    // The next item of the body. Section: a "~FILE" line (SectionNumber; the rows that
    // follow go to that file when hasFile says the set has it). Row: a row of the current
    // file in the "|" form, code page 1250 (Text). FlashLine: a line of the "~FLASH" part
    // (Text). End: the end marker, or the end of a text version.
    Item Next(const std::function<bool(int fileNumber)> &hasFile);
    int SectionNumber() const { return m_section; }
    const std::string &Text() const { return m_text; }
    // Line of the item just read, from 1.
    int LineNumber() const { return m_line; }

    // The sections whose rows Next did not hand out because hasFile said no (or the
    // number is outside 1..99), in file order; FileNumber -1 stands for lines before the
    // first section. Line is the line of the "~FILE" mark (of the first such line for -1).
    struct DroppedSection {
        int FileNumber;
        int Rows;
        int Line;
    };
    const std::vector<DroppedSection> &DroppedSections() const { return m_dropped; }

    // "ECR 841" and "ECR 512T/512F" as the program names those models now.
    static std::string NormaliseModelName(const std::string &name);

private:
    class Lines;
    std::optional<std::string> NextLine(); // none at the end of a text version
    bool NextLineInto(std::string &line);  // the same into line; false at the end
    std::string RequireLine();             // the end of the file is damage
    void PushBack(std::string line);
    std::int32_t RequireInteger(const std::string &line) const;
    std::int32_t RequireCount(const std::string &line) const; // an integer of 0 or more
    [[noreturn]] void Damaged(const std::string &cause) const;
    // A warning of the line just read: the UI string with the line and values filled in.
    void Warn(int stringId, std::initializer_list<std::string> values);

    std::string m_fileName;
    int m_version;
    bool m_stream;
    std::unique_ptr<TDataStream> m_dataStream;
    std::vector<std::string> m_textLines;
    size_t m_textIndex = 0;
    std::optional<std::string> m_pushedBack;
    int m_line = 0;
    Header m_header;
    bool m_fileSelected = false;
    bool m_flash = false;
    int m_section = 0;
    std::string m_text;
    std::array<char, 256> m_rowBytes{}; // a row's byte as the set keeps it
    bool m_rowBytesReady = false;
    std::vector<DroppedSection> m_dropped;
    std::vector<std::string> m_warnings;
};
