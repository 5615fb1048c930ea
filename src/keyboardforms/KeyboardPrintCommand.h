#pragma once

#include <QDialog>

#include <functional>

class IClosureBracket;
class QFont;
class TSoubory;
class TTiskKlavesniceDialog;

// The keyboard print behind the designer page's print button (KlavTiskButtonClick): inside the
// automatic-closure bracket, asks TTiskKlavesniceDialog how to print, then prints the base level
// of the set's keyboard on one landscape page of the chosen printer or PDF file, the document
// named by the dialog's caption, the painter taking the page's font.
class KeyboardPrintCommand {
public:
    // Shows the dialog modally; tests give their own runner.
    using DialogRunner = std::function<int(QDialog &)>;

    // False when nothing was printed: no set or no keyboard (the dialog is not shown), the dialog
    // cancelled, or the printer refused to start (the user is told).
    static bool KlavTiskButtonClick(IClosureBracket &closures, TSoubory *set,
                                    TTiskKlavesniceDialog &dialog, const QFont &pageFont,
                                    const DialogRunner &run = {});
};
