#pragma once

#include <QString>

namespace widgets {

// Qt's own texts (the buttons of every question, the file dialogs) in the UI language: Qt's
// catalogue of the language (qtbase_cs, qtbase_sk, qtbase_de from Qt's translations folder) is
// installed on the application, and replaced whenever the language changes. English is Qt's own
// language and needs none. The application owns the one catalogue in use.
class QtTranslations {
public:
    // Puts in the catalogue of the language base (12000, 27000, 39000, 51000); a language whose
    // catalogue is not installed leaves Qt in English. True when Qt now speaks the language.
    static bool Follow(int base);
    // The catalogue of a base ("qtbase_cs"), empty for English and for a base of no language.
    static QString CatalogueName(int base);
};

} // namespace widgets
