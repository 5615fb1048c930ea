#pragma once

#include <string>
#include <vector>

// What a register file's text import and export need from the file set that holds the
// file: the data file's field separator (no cell may hold it) and the key designs that
// the text file of the keyboard file carries in front of its rows. The file set
// implements it; the key designs are kept as their one-line text form.
class IFileSetServices {
public:
    virtual ~IFileSetServices() = default;
    virtual char FieldSeparator() const = 0;
    // Text form of every key design, in list order.
    virtual std::vector<std::string> KeyDesignTexts() const = 0;
    // Frees the key designs and builds new ones from the text forms.
    virtual void ReplaceKeyDesigns(const std::vector<std::string> &texts) = 0;
};
