/*
 * Answers the keyboard grid's geometry questions: key sizes by type, the key with a given code,
 * and a key's rectangle in device pixels. KeyRect turns a slot index into a column and row, steps
 * by the type-1 size plus the gap, sizes the key by its own type and scales the result.
 */
#include "keyboard/TKlavesnice.h"

#include <cmath>

std::int32_t TKlavesnice::KeyWidth(int keyType) const
{
    switch (keyType) {
    case 1:
        return Width1;
    case 2:
        return Width2;
    case 3:
        return Width3;
    case 4:
        return Width4;
    default:
        return 0;
    }
}

std::int32_t TKlavesnice::KeyHeight(int keyType) const
{
    switch (keyType) {
    case 1:
        return Height1;
    case 2:
        return Height2;
    case 3:
        return Height3;
    case 4:
        return Height4;
    default:
        return 0;
    }
}

TKlavesa *TKlavesnice::FindKey(const std::string &code)
{
    // Searched in slot order, so with duplicate codes the earliest slot wins.
    for (TKlavesa &key : Keys) {
        if (key.KeyType != TKlavesa::NoKey && key.Code == code)
            return &key;
    }
    return nullptr;
}

const TKlavesa *TKlavesnice::FindKey(const std::string &code) const
{
    // The non-const search modifies nothing, so the cast only shares its loop.
    return const_cast<TKlavesnice *>(this)->FindKey(code);
}

KeyRectangle TKlavesnice::KeyRect(int index, double scaleX, double scaleY) const
{
    if (index < 0 || static_cast<size_t>(index) >= Keys.size() || KeysPerRow <= 0)
        return {};
    const int type = Keys[static_cast<size_t>(index)].KeyType;
    long long left = 0, top = 0, right = 0, bottom = 0;
    if (type >= 1 && type <= 4) {
        // Example: 10 keys per row, index 23, Width1 150 and GapX 20 give column 3 and left 510;
        // at scale 0.5 that is 255 plus the margin, 260.
        long long col = index % KeysPerRow;
        long long row = index / KeysPerRow;
        if (type == TKlavesa::DoubleBoth) {
            --col;
            --row;
        }
        left = col * (Width1 + GapX);
        top = row * (Height1 + GapY);
        right = left + KeyWidth(type);
        bottom = top + KeyHeight(type);
    }
    // Halves round to even, as everywhere in the keyboard's geometry.
    const auto sx = [scaleX](long long x) { return static_cast<int>(std::nearbyint(x * scaleX)) + 5; };
    const auto sy = [scaleY](long long y) { return static_cast<int>(std::nearbyint(y * scaleY)) + 5; };
    return {sx(left), sy(top), sx(right), sy(bottom)};
}
