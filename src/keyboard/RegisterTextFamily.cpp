#include "keyboard/RegisterTextFamily.h"

#include <QFontDatabase>
#include <QStringList>

QString RegisterTextFamily()
{
    for (const QString &family : {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")})
        if (QFontDatabase::families().contains(family))
            return family;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}
