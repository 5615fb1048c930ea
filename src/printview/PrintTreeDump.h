#pragma once

#include "printview/PrintDocument.h"

#include <string>

namespace printview {

// The document tree as indented UTF-8 text, one line per element: what the viewer
// understood of a print file ("Tiskomat --dump" and the parser tests show it).
class PrintTreeDump {
public:
    static std::string Write(const PrintDocument &doc);
    // The codes of a style in one fixed order ("B", "I", size, "E", "C01", "X", "ALC").
    static std::string StyleCodes(const CellStyle &style);
};

} // namespace printview
