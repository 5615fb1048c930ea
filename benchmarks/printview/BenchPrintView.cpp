// Print viewer on big prints: a table print of 30000 rows x 8 columns ("PH", heading row,
// footer) and a journal print of 100000 lines. The PDF of the table is set against a
// reference that draws the same texts and lines with plain QPainter calls.
#include "printview/PrintLayout.h"
#include "printview/PrintMarkupParser.h"
#include "printview/PrintRenderer.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <string>

using namespace printview;

namespace {

std::string TablePrint(int rows)
{
    std::string m = "TSKS1\r\nPH\r\n[VIT-Manager - PLU][TB0W100[CCW100]PF-01[[Vytisknuto programem VIT-Manager]"
                    "[#PP/#PT][#DT #TM]]\r\n[[~+04B~PLU]]\r\n[[ ]]\r\n[[[TB2W100H[RCW008,LCW030,RCW012,RCW010,"
                    "RCW010,RCW010,RCW010,RCW010][RC,LC,RC,RC,RC,RC,RC,RC]D[FTFBW050][H0[~I~Číslo][~I~Název][~I~Cena]"
                    "[~I~Skupina][~I~DPH][~I~Sklad][~I~Čárový kód][~I~Stav]]\r\n";
    for (int i = 1; i <= rows; ++i) {
        const std::string n = std::to_string(i);
        m += (i == 1 ? "[D[" : "[[") + n + "][Zboží číslo " + n + "][" + std::to_string(i % 1000) + ",50][" +
             std::to_string(i % 20) + "][21][" + std::to_string(i % 77) + "][859" + n + "][1]]\r\n";
    }
    return m + "]]]\r\n]\r\n";
}

std::string JournalPrint(int lines)
{
    std::string m = "TSKS1F[Courier New,9][Elektronický žurnál]\r\n[TB0W100[CCW100]PF-01[[VIT-Manager][#PP/#PT]"
                    "[#DT #TM]]\r\n[[~+04B~Elektronický žurnál]]\r\n[[]]\r\n[[[TB0W100[LCWMAX000]D[FTFBW050]\r\n]]]"
                    "\r\n[[]]\r\n[[[TB0W100[LCW100]D[FTFBW050]\r\n";
    for (int i = 0; i < lines; ++i)
        m += "[[ROHLÍK                 2 x 2,50        5,00 " + std::to_string(i) + "]]\r\n";
    return m + "[[]]\r\n]]]\r\n]\r\n";
}

const QtTextMeasure &Measure(const std::string &fontName)
{
    static const QtTextMeasure sans(FontFamilyFor(QString()));
    static const QtTextMeasure mono(FontFamilyFor(QStringLiteral("Courier New")));
    return fontName.empty() ? sans : mono;
}

void BM_TableParseAndLayout(benchmark::State &state)
{
    const std::string bytes = TablePrint(30000);
    for (auto _ : state) {
        const PrintDocument doc = PrintMarkupParser::Parse(bytes);
        const PrintLayout layout(doc, Measure(doc.fontName));
        benchmark::DoNotOptimize(layout.PageCount());
        state.counters["pages"] = layout.PageCount();
    }
}
BENCHMARK(BM_TableParseAndLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TableWholePdf(benchmark::State &state)
{
    const std::string bytes = TablePrint(30000);
    QTemporaryDir dir;
    for (auto _ : state) {
        const PrintDocument doc = PrintMarkupParser::Parse(bytes);
        const PrintLayout layout(doc, Measure(doc.fontName));
        PrintRenderer::WritePdf(layout, QStringLiteral("PLU"), QDir(dir.path()).filePath(QStringLiteral("t.pdf")),
                                nullptr);
    }
}
BENCHMARK(BM_TableWholePdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// Drawing alone, from a finished layout.
void BM_TableDrawPdf(benchmark::State &state)
{
    const PrintDocument doc = PrintMarkupParser::Parse(TablePrint(30000));
    const PrintLayout layout(doc, Measure(doc.fontName));
    double runs = 0, lines = 0, clipped = 0;
    for (int p = 0; p < layout.PageCount(); ++p) {
        runs += static_cast<double>(layout.Page(p).texts.size());
        lines += static_cast<double>(layout.Page(p).lines.size());
        for (const TextRun &t : layout.Page(p).texts)
            clipped += t.clipped ? 1 : 0;
    }
    QTemporaryDir dir;
    for (auto _ : state)
        PrintRenderer::WritePdf(layout, QStringLiteral("PLU"), QDir(dir.path()).filePath(QStringLiteral("d.pdf")),
                                nullptr);
    state.counters["runs"] = runs;
    state.counters["lines"] = lines;
    state.counters["clipped"] = clipped;
}
BENCHMARK(BM_TableDrawPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same texts and lines (8 texts, 9 column rules and 2 row rules per row, 0.5 pt rules, the
// same font), placed by hand with plain QPainter calls on a fixed grid.
void BM_TableReferencePdf(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        QPdfWriter writer(QDir(dir.path()).filePath(QStringLiteral("r.pdf")));
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        QPainter painter(&writer);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(10);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setKerning(false);
        painter.setFont(font);
        const double k = 600 / 25.4;
        QPen pen(Qt::black);
        pen.setCapStyle(Qt::FlatCap);
        pen.setWidthF(0.5 * kMmPerPoint * k);
        painter.setPen(pen);
        const int rowsPerPage = 37;
        const double xs[9] = {10, 30, 110, 140, 165, 190, 215, 250, 287};
        for (int i = 1; i <= 30000; ++i) {
            const int onPage = (i - 1) % rowsPerPage;
            if (i > 1 && onPage == 0)
                writer.newPage();
            const double top = (20 + onPage * 4.8) * k;
            const double bottom = top + 4.8 * k;
            const QString texts[8] = {QString::number(i),
                                      QStringLiteral("Zboží číslo ") + QString::number(i),
                                      QString::number(i % 1000) + QStringLiteral(",50"),
                                      QString::number(i % 20),
                                      QStringLiteral("21"),
                                      QString::number(i % 77),
                                      QStringLiteral("859") + QString::number(i),
                                      QStringLiteral("1")};
            for (int c = 0; c < 8; ++c)
                painter.drawLine(QPointF(xs[c] * k, top), QPointF(xs[c] * k, bottom));
            painter.drawLine(QPointF(xs[8] * k, top), QPointF(xs[8] * k, bottom));
            painter.drawLine(QPointF(xs[0] * k, top), QPointF(xs[8] * k, top));
            painter.drawLine(QPointF(xs[0] * k, bottom), QPointF(xs[8] * k, bottom));
            for (int c = 0; c < 8; ++c)
                painter.drawText(QPointF((xs[c] + 0.8) * k, top + 3.6 * k), texts[c]);
        }
    }
}
BENCHMARK(BM_TableReferencePdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JournalParseAndLayout(benchmark::State &state)
{
    const std::string bytes = JournalPrint(100000);
    for (auto _ : state) {
        const PrintDocument doc = PrintMarkupParser::Parse(bytes);
        const PrintLayout layout(doc, Measure(doc.fontName));
        state.counters["pages"] = layout.PageCount();
    }
}
BENCHMARK(BM_JournalParseAndLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
