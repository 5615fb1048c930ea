#include "printview/TextMeasure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

namespace printview {

double FixedTextMeasure::Width(const QString &text, const FontKey &font) const
{
    return text.size() * 0.6 * font.sizePt * kMmPerPoint;
}

double FixedTextMeasure::LineHeight(const FontKey &font) const { return 1.2 * font.sizePt * kMmPerPoint; }

double FixedTextMeasure::Ascent(const FontKey &font) const { return 0.9 * font.sizePt * kMmPerPoint; }

namespace {
constexpr double kReferencePoints = 100.0;
}

struct QtTextMeasure::Metrics {
    QImage device;
    QFont font;
    std::unique_ptr<QFontMetricsF> metrics;
};

QtTextMeasure::QtTextMeasure(const QString &family) : family_(family) {}

QtTextMeasure::~QtTextMeasure() = default;

const QtTextMeasure::Metrics &QtTextMeasure::For(const FontKey &key) const
{
    const int index = (key.bold ? 1 : 0) + (key.italic ? 2 : 0);
    if (!metrics_[index]) {
        auto m = std::make_unique<Metrics>();
        // 72 dots per inch: one pixel of the metrics is one point.
        m->device = QImage(1, 1, QImage::Format_ARGB32);
        m->device.setDotsPerMeterX(2835);
        m->device.setDotsPerMeterY(2835);
        m->font = QFont(family_);
        m->font.setPointSizeF(kReferencePoints);
        m->font.setBold(key.bold);
        m->font.setItalic(key.italic);
        m->font.setHintingPreference(QFont::PreferNoHinting);
        m->font.setKerning(false);
        m->metrics = std::make_unique<QFontMetricsF>(m->font, &m->device);
        metrics_[index] = std::move(m);
    }
    return *metrics_[index];
}

double QtTextMeasure::Width(const QString &text, const FontKey &font) const
{
    const double scale = font.sizePt / kReferencePoints * kMmPerPoint;
    return For(font).metrics->horizontalAdvance(text) * scale;
}

double QtTextMeasure::LineHeight(const FontKey &font) const
{
    const double scale = font.sizePt / kReferencePoints * kMmPerPoint;
    return For(font).metrics->lineSpacing() * scale;
}

double QtTextMeasure::Ascent(const FontKey &font) const
{
    const double scale = font.sizePt / kReferencePoints * kMmPerPoint;
    return For(font).metrics->ascent() * scale;
}

QString FontFamilyFor(const QString &markupName)
{
    const QString name = markupName.trimmed();
    if (name.isEmpty())
        return QStringLiteral("Liberation Sans");
    if (name.compare(QStringLiteral("Courier New"), Qt::CaseInsensitive) == 0 ||
        name.compare(QStringLiteral("Courier"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    return name;
}

} // namespace printview
