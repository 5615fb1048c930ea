#pragma once

#include <optional>
#include <string>
#include <vector>

// A register firmware file of Motorola S-records, read whole before any port opens. Line 1 is
// the 14-character header (language code at characters 4-5, version at 11-14); every further
// line counts for the progress, and only the S2 lines carry frames. Every S2 line is checked
// (hex digits, length, count and record checksum), so a damaged file is refused as a whole
// rather than flashed in part.
class FirmwareFile {
public:
    std::string Header;
    // "1.234" from characters 11 and 12-14 of the header.
    std::string Version;
    // Name of the header's language code in the firmware language table.
    std::string LanguageName;
    // One entry per line after the header: the frame bytes of an S2 line (count, three
    // address bytes, data; without the record checksum) or empty for a line that is skipped.
    std::vector<std::string> Frames;

    int LineCount() const { return static_cast<int>(Frames.size()); }

    // The name of the first row of the firmware language table whose code is code exactly;
    // empty when none.
    static std::string LanguageNameOf(const std::string &code);
    // The frame bytes of one S2 line, or nothing when the line is damaged.
    static std::optional<std::string> S2FrameBytes(const std::string &line);
    // The file's text; nothing when the header or an S2 line is not as it must be (the
    // caller shows UI 566 with the file name). damagedLine gets the 1-based line number.
    static std::optional<FirmwareFile> Parse(const std::string &text, int *damagedLine = nullptr);
    // Reads the file (a native path); nothing when it cannot be read or is damaged.
    static std::optional<FirmwareFile> Load(const std::string &path, int *damagedLine = nullptr);
};
