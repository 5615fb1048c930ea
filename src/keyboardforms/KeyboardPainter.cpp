/*
 * Assigns each key of the requested level its code from the key-code file's text, then draws every
 * assigned key with its stored design or, failing that, a default look filled into a scratch
 * design. Paint returns the assignment so callers know which keys were drawn; DesignOf is shared
 * with the print code.
 */
#include "keyboardforms/KeyboardPainter.h"

#include "keyboard/KeyDesignRules.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"

#include <QPainter>

#include <cmath>
#include <limits>

std::vector<DrawnKey> KeyboardPainter::Paint(QPainter &painter, TSoubory &set, int level, double zoom)
{
    if (!set.Keyboard)
        return {};
    TKlavesnice &keyboard = *set.Keyboard;
    // The whole text once: the rows are walked once, not once per key.
    const TSoubor *codes = set.GetSoubor(RegisterFile::Keyboard);
    const std::string text = codes ? codes->ReadTextBlock(1, std::numeric_limits<int>::max()) : std::string();
    const auto drawn = KeyCodeAssignment::Assign(keyboard, text, set.ModelName, set.ModelVariant, level,
                                                 [](const std::string &line) { WriteCommLog(line); });
    // From here on, designs are looked up with the keyboard's Level as Assign left it, not with
    // the level passed in.
    level = keyboard.Level;

    // One key's height in pixels, rounded once and passed to every Draw call alongside each key's
    // own width and height.
    const int h = static_cast<int>(std::nearbyint(keyboard.Height1 * zoom));
    // Shared by every key without a stored design; DesignOf refills it for each such key, and the
    // key is drawn before the next refill.
    TKlavesaDesign scratch;
    for (const DrawnKey &d : drawn) {
        const TKlavesa &key = keyboard.Keys[static_cast<size_t>(d.Index)];
        const TKlavesaDesign *design = &DesignOf(set, key, level, scratch);
        const KeyRectangle r = keyboard.KeyRect(d.Index, zoom, zoom);
        design->Draw(painter, key.Selected, !keyboard.SquareKeys, h, r.Right - r.Left, r.Bottom - r.Top,
                     r.Left, r.Top);
    }
    return drawn;
}

const TKlavesaDesign &KeyboardPainter::DesignOf(TSoubory &set, const TKlavesa &key, int level,
                                                TKlavesaDesign &scratch)
{
    const TKlavesaDesign *design = nullptr;
    // The two feed keys are looked up by fixed design names on level 0, whatever level is painted.
    if (key.Special == TKlavesa::ReceiptFeed)
        design = set.FindKeyDesign("BON", 0);
    else if (key.Special == TKlavesa::JournalFeed)
        design = set.FindKeyDesign("ZUR", 0);
    else
        design = set.FindKeyDesign(key.Code, level);
    if (design)
        return *design;
    FillKeyPaintText(scratch, key, false, level, set.KeyFunctions, &set);
    return scratch;
}
