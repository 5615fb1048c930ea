#pragma once

#include "model/files/TSoubor.h"
#include "support/Cp1250Text.h"

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

namespace register_file_fixture {

// A file from a column layout as the file table writes it: "I2 T18 B4 H1x D4 B2k1"
// (B BCD, I binary, D decimal, T text, H hex; k1 text kind 1, x decimal export).
inline std::unique_ptr<TSoubor> MakeFile(int number, const std::string &layout, bool editable = true)
{
    auto file = std::make_unique<TSoubor>();
    file->Number = number;
    file->Editable = editable;
    std::istringstream in(layout);
    std::string item;
    int index = 0;
    while (in >> item) {
        const std::string types = "BIDTH";
        const auto type = static_cast<std::uint8_t>(types.find(item[0]));
        size_t end = 1;
        while (end < item.size() && isdigit(static_cast<unsigned char>(item[end])))
            ++end;
        TSloupec &column = file->AddColumn(type, std::stoi(item.substr(1, end - 1)));
        column.Caption = "C" + std::to_string(index++);
        const std::string flags = item.substr(end);
        if (flags.find('x') != std::string::npos)
            column.DecimalExport = true;
        const size_t kind = flags.find('k');
        if (kind != std::string::npos)
            column.TextKind = flags[kind + 1] - '0';
    }
    return file;
}

// Bytes from numbers.
inline std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

} // namespace register_file_fixture
