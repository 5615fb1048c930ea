#include "widgets/QtTranslations.h"

#include "widgets/LanguageRules.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace widgets {

namespace {

// Qt 6 asks for the texts of standard buttons (Yes, No, Cancel) under the context
// "QPlatformTheme"; a catalogue written for older Qt (the Slovak one) has them under
// "QDialogButtonBox" only, and the buttons would stay English.
class QtCatalogue : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (text.isEmpty() && qstrcmp(context, "QPlatformTheme") == 0)
            text = QTranslator::translate("QDialogButtonBox", sourceText, disambiguation, n);
        return text;
    }
};

QPointer<QTranslator> &Installed()
{
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

QString QtTranslations::CatalogueName(int base)
{
    switch (base) {
    case kCzechBase: return QStringLiteral("qtbase_cs");
    case kSlovakBase: return QStringLiteral("qtbase_sk");
    case kGermanBase: return QStringLiteral("qtbase_de");
    default: return {};
    }
}

bool QtTranslations::Follow(int base)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    if (QTranslator *previous = Installed()) {
        QCoreApplication::removeTranslator(previous);
        delete previous;
    }
    const QString name = CatalogueName(base);
    if (name.isEmpty())
        return true;
    auto *translator = new QtCatalogue(app);
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    Installed() = translator;
    return true;
}

} // namespace widgets
