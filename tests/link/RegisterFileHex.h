#pragma once

#include "model/files/TSoubor.h"
#include "model/interpreters/TTlumocnik.h"
#include "model/text/RegisterData.h"

#include <string>
#include <vector>

namespace transfer_test {

// The register's file as the simulated register keeps it: one line of hex per record of the
// rows, without the check bytes.
inline std::string RecordsHex(const TSoubor &file, const std::vector<std::string> &rows)
{
    std::string text;
    for (const std::string &row : rows) {
        const std::string image = file.Interpreter->RowToRecord(*file.MakeRow(row));
        text += BytesToHex(image.substr(0, image.size() - 2)) + "\n";
    }
    return text;
}

} // namespace transfer_test
