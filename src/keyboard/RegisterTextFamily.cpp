#include "keyboard/RegisterTextFamily.h"

#include <QFontDatabase>
#include <QStringList>

QString RegisterTextFamily()
{
    // Looked up once: the font database builds its whole family list on every families() call,
    // and the keyboard asks for this family three times per key on every repaint.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const QString &candidate :
             {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")})
            if (families.contains(candidate))
                return candidate;
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return family;
}
