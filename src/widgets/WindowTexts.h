#pragma once

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace widgets {

// A window declares its texts as data beside its own code and applies them with
// ApplyWindowTexts, when it is built and again whenever the language changes.
//
// Ids are UI string ids (the language base is added when the text is looked up); 0 leaves the
// text alone. A missing string gives an empty text, never an error.

// One control, found among the window's children by objectName: buttons, labels, check and
// radio boxes take the caption as text; group boxes and menus as title; a page of a tab widget
// as its tab text; actions as text. The hint becomes the tool tip.
struct TextBinding {
    const char *objectName = "";
    int caption = 0;
    int hint = 0;
    // Appends "..." to the caption (menu items that open a dialog).
    bool ellipsis = false;
};

// Items of a combo box or list widget, cleared first and refilled in this order, so applying
// twice never doubles them. The current index is kept when it is still in range.
struct ListBinding {
    const char *objectName = "";
    std::vector<int> items;
};

// Texts that stay the same in every language (a grid title, a fixed caption).
struct FixedText {
    const char *objectName = "";
    const char *utf8Text = "";
};

struct WindowTexts {
    // The window's own caption; 0 leaves it alone.
    int caption = 0;
    std::vector<TextBinding> controls;
    std::vector<ListBinding> lists;
    std::vector<FixedText> fixed;
    // Base whose table the texts come from; -1 is the current language. The about box reads
    // the Czech table in every language.
    int base = -1;
};

// How a UI string id becomes text; the default asks the program's string table (code page 1250
// converted to Unicode).
using TextLookup = std::function<QString(int id, int base)>;
QString LookUpText(int id, int base = -1);
// Replaces the lookup (tests); an empty function goes back to the default.
void SetTextLookup(TextLookup lookup);

// Applies the texts to window and its children. Names the window lacks are skipped.
void ApplyWindowTexts(QWidget &window, const WindowTexts &texts);

// objectNames of texts (controls, lists and fixed texts) that window has no child or action
// for: what the binding check of every window reports.
std::vector<std::string> MissingControls(const QWidget &window, const WindowTexts &texts);

// Every UI string id the texts use (caption, captions, hints, list items).
std::vector<int> UsedIds(const WindowTexts &texts);

} // namespace widgets
