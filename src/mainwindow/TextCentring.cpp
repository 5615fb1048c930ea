#include "mainwindow/TextCentring.h"

#include "model/files/RegisterFileNo.h"
#include "model/files/TSoubor.h"

#include <string>

bool TextCentring::CanCentre(const TSoubor &file)
{
    return (file.Number == RegisterFile::LogoMessages || file.Number == RegisterFile::AdMessages) &&
           file.Numbered && file.Columns().size() >= 2;
}

bool TextCentring::Centre(TSoubor &file)
{
    if (!CanCentre(file))
        return false;
    const int width = file.Columns()[1]->TextWidth(false);
    for (auto &row : file.Rows()) {
        std::string text = row->GetCell(1);
        const size_t first = text.find_first_not_of(' ');
        text = first == std::string::npos ? std::string() : text.substr(first);
        if (!text.empty()) {
            const int blanks = (width - static_cast<int>(text.size())) / 2;
            if (blanks > 0)
                text.insert(0, static_cast<size_t>(blanks), ' ');
        }
        row->SetCell(1, text);
    }
    return true;
}
