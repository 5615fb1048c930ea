#pragma once

#include <map>
#include <string>
#include <vector>

namespace transfer_test {

// Rows of register report files (70-83) by file number, each row its cells as the program
// shows them after a read; the name cell may stay empty (see tools/regsim/README.md).
using ReportRows = std::map<int, std::vector<std::vector<std::string>>>;

// The JSON of regsim's --reports option for those rows.
inline std::string ReportRowsJson(const ReportRows &reports)
{
    const auto quoted = [](const std::string &text) {
        std::string out = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + "\"";
    };
    std::string json = "{\"reports\": {";
    bool firstFile = true;
    for (const auto &[number, rows] : reports) {
        json += std::string(firstFile ? "" : ", ") + "\"" + std::to_string(number) + "\": [";
        firstFile = false;
        for (size_t r = 0; r < rows.size(); ++r) {
            json += r ? ", [" : "[";
            for (size_t c = 0; c < rows[r].size(); ++c)
                json += (c ? ", " : "") + quoted(rows[r][c]);
            json += "]";
        }
        json += "]";
    }
    return json + "}}";
}

} // namespace transfer_test
