#pragma once

#include <QString>

#include <memory>

namespace printview {

// One font of a print: the document's family at a size, bold or italic.
struct FontKey {
    double sizePt = 10;
    bool bold = false;
    bool italic = false;
};

// Measures text for the layout, in millimetres. The layout never asks a paint device, so it
// runs the same in the window, in the PDF export and in tests.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual double Width(const QString &text, const FontKey &font) const = 0;
    virtual double LineHeight(const FontKey &font) const = 0;
    virtual double Ascent(const FontKey &font) const = 0;
};

// Every character 0.6 em wide, lines 1.2 em: needs no fonts (fuzzing, tests of geometry).
class FixedTextMeasure : public TextMeasure {
public:
    double Width(const QString &text, const FontKey &font) const override;
    double LineHeight(const FontKey &font) const override;
    double Ascent(const FontKey &font) const override;
};

// The real fonts through QFontMetricsF (needs a QGuiApplication). Metrics are taken at a
// large size without hinting and scaled, so they match what any paint device draws.
class QtTextMeasure : public TextMeasure {
public:
    explicit QtTextMeasure(const QString &family);
    ~QtTextMeasure() override;
    double Width(const QString &text, const FontKey &font) const override;
    double LineHeight(const FontKey &font) const override;
    double Ascent(const FontKey &font) const override;

private:
    struct Metrics;
    const Metrics &For(const FontKey &font) const;
    QString family_;
    mutable std::unique_ptr<Metrics> metrics_[4];
};

// The family a font name of the markup is drawn with: "Courier New" as Liberation Mono,
// no name as Liberation Sans, any other name as itself.
QString FontFamilyFor(const QString &markupName);

constexpr double kMmPerPoint = 25.4 / 72.0;

} // namespace printview
