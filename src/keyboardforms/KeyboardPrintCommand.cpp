/*
 * Runs the keyboard print from the designer page. It checks that there is a keyboard, gives the
 * dialog the keyboard's size, and shows it. It then sets up the dialog's printer and hands a
 * painter on it to KeyboardPrinter. The closure bracket is held for the whole call, from the first
 * check to the end of printing.
 */
#include "keyboardforms/KeyboardPrintCommand.h"

#include "keyboardforms/KeyboardPrintGeometry.h"
#include "keyboardforms/KeyboardPrinter.h"
#include "keyboardforms/TTiskKlavesniceDialog.h"
#include "model/files/TSoubory.h"
#include "records/closures/IClosureBracket.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowTexts.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace {

// UI string: the print could not be started (%s: the printer or file).
constexpr int PrintNotStartedStringId = 1934;

} // namespace

bool KeyboardPrintCommand::KlavTiskButtonClick(IClosureBracket &closures, TSoubory *set,
                                               TTiskKlavesniceDialog &dialog, const QFont &pageFont,
                                               const DialogRunner &run)
{
    AutoClosureBracket bracket(closures);
    if (!set || !set->Keyboard)
        return false;
    const TKlavesnice &keyboard = *set->Keyboard;
    // The dialog gets the true size in tenths of a millimetre, against which its width and height
    // changes are measured.
    dialog.SetKeyboardSize(KeyboardPrintGeometry::KeyboardWidth(keyboard),
                           KeyboardPrintGeometry::KeyboardHeight(keyboard));
    // Without a runner the dialog runs modally itself; any result but Accepted prints nothing.
    if ((run ? run(dialog) : dialog.exec()) != QDialog::Accepted)
        return false;

    QPrinter &printer = dialog.Printer();
    printer.setPageOrientation(QPageLayout::Landscape);
    // A PDF has no unprintable edge.
    if (dialog.PrintsToPdf())
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setDocName(dialog.windowTitle());
    QPainter painter;
    if (!painter.begin(&printer)) {
        // The warning names the output file for a PDF print, else the printer, in place of %s.
        const QString where = dialog.PrintsToPdf() ? printer.outputFileName() : printer.printerName();
        widgets::ShowWarning(
            &dialog, dialog.windowTitle(),
            widgets::LookUpText(PrintNotStartedStringId).replace(QStringLiteral("%s"), where));
        return false;
    }
    painter.setFont(pageFont);
    // The painter's origin is the top-left of the printable area.
    const QRect page(QPoint(0, 0), printer.pageRect(QPrinter::DevicePixel).size().toSize());
    // The printer's single resolution serves as both horizontal and vertical dots per inch.
    const double dpi = printer.resolution();
    KeyboardPrinter::Print(painter, page, dpi, dpi, *set, dialog.GetSirka(), dialog.GetVyska());
    painter.end();
    return true;
}
