// Painting the whole "ECR 906F" keyboard, every key with a stored design of two caption
// lines and a rule, into an image at true size for a 96 dpi screen, as the designer page
// repaints it on every selection change of a drag. The reference draws 120 rounded
// rectangles with one centred text each into the same image, to compare against the plain
// cost of Qt's drawing on this machine.
#include "keyboard/KeyboardPaintSize.h"
#include "keyboardforms/KeyboardPainter.h"
#include "model/files/TSoubory.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <memory>

namespace {

constexpr double TrueSize = 96.0 / 254;

std::unique_ptr<TSoubory> DesignedSet()
{
    auto set = std::make_unique<TSoubory>();
    set->ModelName = "ECR 906F";
    set->ApplyModel();
    set->BuildDefaultKeyboard();
    std::string text;
    char code[8];
    for (int k = 1; k <= 130; ++k) {
        std::snprintf(code, sizeof code, "%02d8%d", k % 100, k / 100);
        text += code;
    }
    for (size_t at = 0; at < text.size(); at += 80)
        set->GetSoubor(15)->AddRow(-1, std::to_string(at / 80 + 1) + "|" + text.substr(at, 80) + "|");
    QImage scratch(10, 10, QImage::Format_RGB32);
    QPainter painter(&scratch);
    KeyboardPainter::Paint(painter, *set, 0, TrueSize); // gives every key its code
    for (const TKlavesa &key : set->Keyboard->Keys) {
        auto d = std::make_unique<TKlavesaDesign>();
        d->Name = key.Special == TKlavesa::ReceiptFeed   ? "BON"
                  : key.Special == TKlavesa::JournalFeed ? "ZUR"
                                                         : key.Code;
        d->Line1 = "PLU " + key.Code;
        d->Line2 = "Pe\xE8ivo";
        d->Size1 = d->Size2 = 2;
        d->Align1 = d->Align2 = 1;
        d->Rule1 = true;
        d->KeyColor = 0x80FF80;
        set->KeyDesigns.push_back(std::move(d));
    }
    return set;
}

void BM_PaintKeyboard906F(benchmark::State &state)
{
    auto set = DesignedSet();
    QImage image(KeyboardPaintSize(*set->Keyboard, TrueSize), QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::lightGray);
        QPainter painter(&image);
        benchmark::DoNotOptimize(KeyboardPainter::Paint(painter, *set, 0, TrueSize));
    }
}
BENCHMARK(BM_PaintKeyboard906F)->Unit(benchmark::kMillisecond);

void BM_Reference120RoundedKeys(benchmark::State &state)
{
    auto set = DesignedSet();
    const TKlavesnice &k = *set->Keyboard;
    QImage image(KeyboardPaintSize(k, TrueSize), QImage::Format_RGB32);
    QFont font = TKlavesaDesign::CaptionFont(2, 0, static_cast<int>(k.Height1 * TrueSize + 0.5));
    for (auto _ : state) {
        image.fill(Qt::lightGray);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setBrush(QColor(128, 255, 128));
        for (int i = 0; i < 120; ++i) {
            const KeyRectangle r = k.KeyRect(i, TrueSize, TrueSize);
            const QRect rect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
            painter.drawRoundedRect(rect, 4, 4);
            painter.drawText(rect, Qt::AlignCenter, QStringLiteral("PLU 1234"));
        }
    }
}
BENCHMARK(BM_Reference120RoundedKeys)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
