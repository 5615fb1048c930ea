#pragma once

#include "printview/PrintLayout.h"

#include <QString>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace printview {

// Draws laid-out pages with plain QPainter calls: on the preview, a printer or a PDF file.
class PrintRenderer {
public:
    // One page. The painter's origin is the paper's top left corner and the device has
    // dotsPerMm pixels per millimetre.
    static void DrawPage(QPainter &painter, const PrintLayout &layout, int page, double dotsPerMm);
    // Every page on a printer (or the preview's printer); sets its paper first.
    static void PrintAll(const PrintLayout &layout, QPrinter &printer);
    // Every page into a PDF file, written whole or not at all.
    static bool WritePdf(const PrintLayout &layout, const QString &title, const QString &path, QString *error);
    // A4 in the layout's orientation, no printer margins: the layout keeps its own.
    static void SetPaper(const PrintLayout &layout, QPagedPaintDevice &device);
};

} // namespace printview
