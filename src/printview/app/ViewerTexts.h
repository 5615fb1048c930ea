#pragma once

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace printview {

// The viewer's own texts in the UI language of the program, from its table
// (resources/strings/viewer/viewer.tsv: a name and the text in Czech, Slovak, English and
// German), and the locale its dates are written in. The viewer speaks the language the program
// stored last, so a print looks like the window it came from.
class ViewerTexts {
public:
    // base: the program's language base (12000 Czech, 27000 English, 39000 Slovak, 51000
    // German); a base of no language speaks Czech, the program's first language.
    explicit ViewerTexts(int base);
    // The language the program stored (registry value "Jazyk" of section "Ver2").
    static ViewerTexts Stored();

    int Base() const { return base_; }
    // The text of a name; a name the table lacks gives the name itself, so it shows in a test.
    QString Text(const char *name) const;
    QLocale Locale() const;

    // Every name of the table, and the names whose text is missing in some language.
    static QStringList Names();
    static QStringList Incomplete();

private:
    int base_;
    QHash<QString, QString> texts_;
};

} // namespace printview
