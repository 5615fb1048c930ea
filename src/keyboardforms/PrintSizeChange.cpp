/*
 * Converts between the text of the print dialog's millimetre edits and signed tenths, and filters
 * the keys typed into those edits.
 */
#include "keyboardforms/PrintSizeChange.h"

#include <cmath>
#include <limits>

namespace print_size {

int Tenths(int choice, const QString &text)
{
    if (choice != Enlarge && choice != Reduce)
        return 0;
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double mm = number.toDouble(&ok);
    if (!ok || !std::isfinite(mm))
        return 0;
    const double tenths = std::nearbyint(mm * 10.0);
    // A value outside int range would overflow the cast, so it counts as no number.
    if (std::fabs(tenths) > std::numeric_limits<int>::max())
        return 0;
    const int value = static_cast<int>(tenths);
    // Example: Reduce with "2,5" gives nearbyint(25.0) = 25 tenths, returned as -25.
    return choice == Reduce ? -value : value;
}

QString FormatMillimetres(double mm, QChar decimalSeparator)
{
    QString text = QString::asprintf("%0.1f", mm);
    text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

QChar FilterTyped(QChar typed, QChar decimalSeparator)
{
    if (typed == QLatin1Char(',') || typed == QLatin1Char('.'))
        return decimalSeparator;
    if ((typed >= QLatin1Char('0') && typed <= QLatin1Char('9')) || typed == QLatin1Char('\b'))
        return typed;
    return QChar();
}

} // namespace print_size
