#include "keyboard/TKlavFunkce.h"

#include "keyboard/KeyCodeMeaning.h"
#include "keyboard/KeyboardText.h"

#include <algorithm>

TPopisKlavFunkce &TKlavFunkce::AddFromText(const std::string &line)
{
    Functions.push_back(std::make_unique<TPopisKlavFunkce>(TPopisKlavFunkce::CreateFromText(line)));
    return *Functions.back();
}

const TPopisKlavFunkce *TKlavFunkce::FindFunction(std::int32_t number) const
{
    for (auto it = Functions.rbegin(); it != Functions.rend(); ++it) {
        if ((*it)->Code == number)
            return it->get();
    }
    return nullptr;
}

int TKlavFunkce::RemoveFunctions(std::int32_t number)
{
    const auto removed = std::erase_if(Functions, [number](const auto &f) { return f->Code == number; });
    return static_cast<int>(removed);
}

std::string TKlavFunkce::KeyCodeToText(const std::string &code, int level, const IKeyNameSource *names) const
{
    const KeyCodeMeaning m = KeyCodeMeaning::Decode(code, level);
    const int n = static_cast<int>(m.Number);
    switch (m.Kind) {
    case KeyCodeKind::NotACode:
        return "???";
    case KeyCodeKind::PLU:
        return PLUPrefix + keyboard_text::StripLeadingZeros(m.Digits);
    case KeyCodeKind::Function: {
        const TPopisKlavFunkce *f = FindFunction(n);
        if (f && !f->Caption.empty())
            return f->Caption;
        return FuncPrefix + m.Digits;
    }
    case KeyCodeKind::Department:
        return DeptPrefix + std::to_string(n);
    case KeyCodeKind::KitchenMessage: {
        std::string name = names ? names->GetCookingMessageName(n) : std::string();
        return name.empty() ? CookPrefix + std::to_string(n) : name;
    }
    case KeyCodeKind::Tender: {
        std::string name = names ? names->GetTenderName(n) : std::string();
        return name.empty() ? TenderPrefix + std::to_string(n) : name;
    }
    case KeyCodeKind::Clerk:
        return ClerkPrefix + keyboard_text::StripLeadingZeros(m.Digits);
    case KeyCodeKind::PLUGroup:
        return GroupPrefix + std::to_string(n);
    case KeyCodeKind::Unknown:
        break;
    }
    return code + "?";
}

WinColor TKlavFunkce::KeyCodeToColor(const std::string &code, int level) const
{
    const KeyCodeMeaning m = KeyCodeMeaning::Decode(code, level);
    switch (m.Kind) {
    case KeyCodeKind::PLU:
        return WinColors::White;
    case KeyCodeKind::Function: {
        const TPopisKlavFunkce *f = FindFunction(static_cast<std::int32_t>(m.Number));
        return f ? f->Color : WinColors::White;
    }
    case KeyCodeKind::Department:
        return WinColors::Silver;
    case KeyCodeKind::KitchenMessage:
    case KeyCodeKind::Tender:
        return WinColors::Green;
    case KeyCodeKind::Clerk:
    case KeyCodeKind::PLUGroup:
        return WinColors::Blue;
    case KeyCodeKind::NotACode:
    case KeyCodeKind::Unknown:
        break;
    }
    return WinColors::Yellow;
}

bool TKlavFunkce::IsKeyChangeable(const std::string &code, int level) const
{
    const KeyCodeMeaning m = KeyCodeMeaning::Decode(code, level);
    switch (m.Kind) {
    case KeyCodeKind::NotACode:
        return false;
    case KeyCodeKind::Function: {
        const TPopisKlavFunkce *f = FindFunction(static_cast<std::int32_t>(m.Number));
        return !(f && f->Protected);
    }
    case KeyCodeKind::Tender:
        return m.Digits != "01"; // tender 1, cash, is fixed
    default:
        return true;
    }
}
