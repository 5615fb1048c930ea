#pragma once

#include "keyboard/TKlavesaDesign.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "support/FileSets.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <string>

namespace keyboard_test {

// Fills the key-code file (15) so that its k-th code is 1000 + k in decimal digits.
inline void AddNumberedKeyCodes(TSoubory &set)
{
    std::string text;
    char code[8];
    for (int k = 1; k <= 280; ++k) {
        std::snprintf(code, sizeof code, "%04d", 1000 + k);
        text += code;
    }
    for (size_t at = 0; at < text.size(); at += 80)
        set.GetSoubor(15)->AddRow(-1, std::to_string(at / 80 + 1) + "|" + text.substr(at, 80) + "|");
}

// A file set of the model with its default keyboard; with codes, a key-code file whose k-th
// code is 1000 + k in decimal digits.
inline std::unique_ptr<TSoubory> SetOf(const std::string &model, bool codes = true)
{
    auto set = NewSet(model);
    if (codes)
        AddNumberedKeyCodes(*set);
    return set;
}

// Adds a key design of the face colour with black text.
inline void AddDesign(TSoubory &set, const std::string &name, WinColor face)
{
    auto d = std::make_unique<TKlavesaDesign>();
    d->Name = name;
    d->KeyColor = face;
    d->TextColor = 0;
    set.KeyDesigns.push_back(std::move(d));
}

// The whole key-code file as one text.
inline std::string CodesText(const TSoubory &set)
{
    return set.GetSoubor(15)->ReadTextBlock(1, std::numeric_limits<int>::max());
}

} // namespace keyboard_test
