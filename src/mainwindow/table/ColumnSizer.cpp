#include "mainwindow/table/ColumnSizer.h"

#include "platform/CodePage.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// Rounding of the measured width against the summed advances; a kerned pair of a font whose
// kerning cannot be switched off stays inside it too.
constexpr qreal kMargin = 3.0;

} // namespace

ColumnSizer::ColumnSizer(const QFont &font) : m_font(font)
{
    const QFontMetricsF metrics(m_font);
    for (int c = 0; c < 256; ++c)
        m_advance[c] = metrics.horizontalAdvance(platform::ToQ(std::string(1, static_cast<char>(c))));
}

qreal ColumnSizer::Estimate(std::string_view text) const
{
    qreal sum = 0;
    for (char c : text)
        sum += m_advance[static_cast<unsigned char>(c)];
    return sum;
}

int ColumnSizer::TextWidth(const std::string &text) const
{
    return QFontMetrics(m_font).horizontalAdvance(platform::ToQ(text));
}

int ColumnSizer::Width(int count, const std::function<std::string_view(int)> &text) const
{
    struct Candidate {
        qreal estimate;
        int index;
    };
    std::vector<Candidate> estimates;
    estimates.reserve(static_cast<size_t>(std::max(count, 0)));
    qreal best = 0;
    for (int i = 0; i < count; ++i) {
        const qreal estimate = Estimate(text(i));
        best = std::max(best, estimate);
        estimates.push_back({estimate, i});
    }
    // Texts of the same summed advance measure the same: one of each is enough.
    const QFontMetrics metrics(m_font);
    int widest = 0;
    std::set<qreal> measured;
    for (const Candidate &candidate : estimates) {
        if (candidate.estimate < best - 2 * kMargin || !measured.insert(candidate.estimate).second)
            continue;
        widest =
            std::max(widest, metrics.horizontalAdvance(platform::ToQ(std::string(text(candidate.index)))));
    }
    return widest + Padding;
}
