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
// twice never doubles them. The current index is kept when it is still in range. On a group
// box of radio buttons the items are the captions of its buttons, in order.
struct ListBinding {
    const char *objectName = "";
    std::vector<int> items;
};

// Texts that stay the same in every language (a grid title, a fixed caption).
struct FixedText {
    const char *objectName = "";
    const char *utf8Text = "";
};

// Title row (or title column) of a grid: the header sections of the grid's model from first on.
// ids give texts of the language; fixed texts that stay the same in every language follow them.
struct GridTitles {
    const char *objectName = "";
    std::vector<int> ids;
    std::vector<const char *> utf8Fixed;
    int first = 0;
    // The titles run down column 0 (row headers) instead of along row 0.
    bool vertical = false;
};

// A file dialog the window opens when a command needs it: its filter ("desc|pattern|...", as
// the string tables hold it) and its title. The request is built from them each time, in the
// language of that moment (FileDialogTextsFor).
struct FileDialogTexts {
    const char *name = "";
    int filter = 0;
    int title = 0;
};

// A label that names a control for assistive technology (its buddy), where the layout does not
// put the label right before the control.
struct LabelFor {
    const char *label = "";
    const char *control = "";
};

// The name of a control that has no label of its own (a grid, a list), from the language table.
struct AccessibleText {
    const char *objectName = "";
    int id = 0;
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
    std::vector<GridTitles> grids;
    std::vector<FileDialogTexts> fileDialogs;
    std::vector<LabelFor> buddies;
    std::vector<AccessibleText> names;
};

// How a UI string id becomes text; the default asks the program's string table (code page 1250
// converted to Unicode).
using TextLookup = std::function<QString(int id, int base)>;
QString LookUpText(int id, int base = -1);
// Replaces the lookup (tests); an empty function goes back to the default.
void SetTextLookup(TextLookup lookup);

// Applies the texts to window and its children. Names the window lacks are skipped.
void ApplyWindowTexts(QWidget &window, const WindowTexts &texts);

// Title and filter of the named file dialog of texts, in the current language; empty texts for
// a name the table lacks.
struct FileDialogStrings {
    QString title;
    QString filter;
};
FileDialogStrings FileDialogTextsFor(const WindowTexts &texts, const char *name);

// objectNames of texts (controls, lists, fixed texts and grids) that window has no child or
// action for: what the binding check of every window reports.
std::vector<std::string> MissingControls(const QWidget &window, const WindowTexts &texts);

// Every UI string id the texts use (caption, captions, hints, list items, grid titles, file
// dialogs).
std::vector<int> UsedIds(const WindowTexts &texts);

} // namespace widgets
