/*
 * Loads the viewer's text table once from a resource, one tab-separated row per name, and each
 * ViewerTexts object copies the one language column that its base selects. The constructor maps a
 * language base to a column and falls back to column 0 and the Czech base. Text looks names up in
 * that copy, and Locale maps the base to a QLocale. Names and Incomplete walk the shared table to
 * check it.
 */
#include "printview/app/ViewerTexts.h"

#include "model/text/LangStrings.h"
#include "model/text/Language.h"
#include "widgets/LanguageRules.h"

#include <QFile>

#include <vector>

namespace printview {

namespace {

// Columns of the table after the name.
constexpr int kColumns = 4;

// Gives the index into Row::texts for a base. Every base not listed, the Czech one included, gives
// 0, the first column.
int ColumnOf(int base)
{
    switch (base) {
    case widgets::kSlovakBase: return 1;
    case widgets::kEnglishBase: return 2;
    case widgets::kGermanBase: return 3;
    default: return 0;
    }
}

struct Row {
    QString name;
    QStringList texts;
};

const std::vector<Row> &Table()
{
    // The table is built on the first call and shared by every object. A resource that cannot be
    // opened gives an empty table, so every Text call then falls back to its name.
    static const std::vector<Row> rows = [] {
        std::vector<Row> read;
        QFile file(QStringLiteral(":/viewer/viewer.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            return read;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            QStringList fields = line.split(QLatin1Char('\t'));
            Row row{fields.takeFirst(), fields};
            // Short rows are padded with empty texts so that indexing by column 0 to 3 stays in
            // range. A row with more fields keeps them all.
            while (row.texts.size() < kColumns)
                row.texts.append(QString());
            read.push_back(std::move(row));
        }
        return read;
    }();
    return rows;
}

} // namespace

ViewerTexts::ViewerTexts(int base) : base_(base)
{
    const int column = ColumnOf(base);
    // An unknown base is stored as the Czech base, so Base and Locale agree with the column that
    // was read.
    if (column == 0)
        base_ = widgets::kCzechBase;
    for (const Row &row : Table())
        texts_.insert(row.name, row.texts[column]);
}

ViewerTexts ViewerTexts::Stored()
{
    Language language;
    const Language::Use use(language);
    ReadLanguageBase();
    return ViewerTexts(language.Base());
}

QString ViewerTexts::Text(const char *name) const
{
    const QString key = QString::fromLatin1(name);
    const QString text = texts_.value(key);
    // An empty text falls back to the name, as a missing name does: "Foo" with no text gives
    // "Foo".
    return text.isEmpty() ? key : text;
}

QLocale ViewerTexts::Locale() const
{
    switch (base_) {
    case widgets::kSlovakBase: return QLocale(QLocale::Slovak, QLocale::Slovakia);
    case widgets::kEnglishBase: return QLocale(QLocale::English, QLocale::UnitedKingdom);
    case widgets::kGermanBase: return QLocale(QLocale::German, QLocale::Germany);
    default: return QLocale(QLocale::Czech, QLocale::CzechRepublic);
    }
}

QStringList ViewerTexts::Names()
{
    QStringList names;
    for (const Row &row : Table())
        names.append(row.name);
    return names;
}

QStringList ViewerTexts::Incomplete()
{
    QStringList names;
    for (const Row &row : Table())
        if (row.texts.size() != kColumns || row.texts.contains(QString()))
            names.append(row.name);
    return names;
}

} // namespace printview
