#include "printview/PrintRenderer.h"

#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace printview {

void PrintRenderer::SetPaper(const PrintLayout &layout, QPagedPaintDevice &device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     layout.Landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

void PrintRenderer::DrawPage(QPainter &painter, const PrintLayout &layout, int pageIndex, double k)
{
    if (pageIndex < 0 || pageIndex >= layout.PageCount())
        return;
    const LaidOutPage &page = layout.Page(pageIndex);
    painter.save();
    for (const Fill &f : page.fills)
        painter.fillRect(QRectF(f.x * k, f.y * k, f.w * k, f.h * k), QColor(f.grey, f.grey, f.grey));
    // Rules of one weight go to the painter in one call.
    QPen pen(Qt::black);
    pen.setCapStyle(Qt::FlatCap);
    QList<QLineF> batch;
    double penWidth = -1;
    auto flush = [&] {
        if (!batch.isEmpty())
            painter.drawLines(batch);
        batch.clear();
    };
    for (const RuleLine &l : page.lines) {
        if (l.widthPt != penWidth) {
            flush();
            penWidth = l.widthPt;
            pen.setWidthF(std::max(0.1, l.widthPt * kMmPerPoint * k));
            painter.setPen(pen);
        }
        batch.append(QLineF(l.x1 * k, l.y1 * k, l.x2 * k, l.y2 * k));
    }
    flush();
    QFont font(layout.FontFamily());
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    FontKey current{-1, false, false};
    bool currentGrey = false;
    painter.setPen(Qt::black);
    for (const TextRun &t : page.texts) {
        if (t.font.sizePt != current.sizePt || t.font.bold != current.bold || t.font.italic != current.italic) {
            font.setPointSizeF(t.font.sizePt);
            font.setBold(t.font.bold);
            font.setItalic(t.font.italic);
            painter.setFont(font);
            current = t.font;
        }
        if (t.grey != currentGrey) {
            painter.setPen(t.grey ? QColor(110, 110, 110) : QColor(Qt::black));
            currentGrey = t.grey;
        }
        const QPointF at(t.x * k, (t.y + t.ascent) * k);
        if (t.clipped) {
            painter.save();
            painter.setClipRect(QRectF(t.clipX * k, t.clipY * k, t.clipW * k, t.clipH * k));
            painter.drawText(at, t.text);
            painter.restore();
        } else {
            painter.drawText(at, t.text);
        }
    }
    painter.restore();
}

void PrintRenderer::PrintAll(const PrintLayout &layout, QPrinter &printer)
{
    printer.setFullPage(true);
    SetPaper(layout, printer);
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const double k = printer.resolution() / 25.4;
    for (int i = 0; i < layout.PageCount(); ++i) {
        if (i > 0)
            printer.newPage();
        DrawPage(painter, layout, i, k);
    }
    painter.end();
}

bool PrintRenderer::WritePdf(const PrintLayout &layout, const QString &title, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tiskomat"));
        SetPaper(layout, writer);
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error)
                *error = QStringLiteral("cannot start the PDF");
            file.cancelWriting();
            return false;
        }
        const double k = writer.resolution() / 25.4;
        for (int i = 0; i < layout.PageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            DrawPage(painter, layout, i, k);
        }
        painter.end();
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace printview
