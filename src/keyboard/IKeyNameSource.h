#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the key captions need of the file set: names from its register files. The file set
// implements this, so the keyboard library never sees register files. Texts are code page
// 1250.
class IKeyNameSource {
public:
    virtual ~IKeyNameSource() = default;

    // Tender n: the fixed cash name for 1, else the name in the tender file (empty if none).
    virtual std::string GetTenderName(int n) const = 0;
    // Kitchen message n, including the catalogue's names above the file's record limit.
    virtual std::string GetCookingMessageName(int n) const = 0;
    // Cell 1 of row `row` (1-based) of register file `fileNumber`; nullopt when the file
    // is missing or the row outside 1 to its row count.
    virtual std::optional<std::string> RegisterRowName(int fileNumber, int row) const = 0;
    // Cell 2 of the last row of the PLU file whose cell 1, read as a 64-bit integer, equals
    // plu; nullopt when none. A cell 1 that is no number throws the number parser's error.
    virtual std::optional<std::string> PLUNameByNumber(std::int64_t plu) const = 0;
};
