/*
 * Scan lists the surgery folder's files whose names match the receipt prefix from the language
 * strings plus "_*.bin", keeps those whose TLekarSoubor key comes out non-empty and orders them by
 * key. GridRows turns such a list into the text rows of the file grid.
 */
#include "records/surgery/LekarFileList.h"

#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"
#include "records/closures/ClosureDateTime.h"
#include "records/surgery/LekarReceiptFile.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

std::vector<TLekarSoubor> LekarFileList::Scan(const std::string &folder)
{
    const QString mask = QString::fromStdString(LoadLangString(LekarReceiptFile::PrefixStringId)) +
                         QStringLiteral("_*.bin");
    // The wildcard becomes an anchored, case-insensitive expression, so the whole name must match.
    // entryList already gives the names sorted by name, and the stable sort keeps that order among
    // equal keys.
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(mask),
                                     QRegularExpression::CaseInsensitiveOption);
    const QDir dir(QString::fromStdString(folder));
    std::vector<TLekarSoubor> files;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        if (!pattern.match(name).hasMatch())
            continue;
        TLekarSoubor file(dir.filePath(name).toStdString());
        if (!file.Key.empty())
            files.push_back(std::move(file));
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const TLekarSoubor &a, const TLekarSoubor &b) { return a.Key < b.Key; });
    return files;
}

std::vector<LekarFileList::GridRow> LekarFileList::GridRows(const std::vector<TLekarSoubor> &files)
{
    // An empty list returns a single row of four empty strings, not an empty vector.
    if (files.empty())
        return {GridRow{}};
    const auto shown = [](double value) { return DateTimeToAlignedStr(closure_time::ToDateTime(value)); };
    std::vector<GridRow> rows;
    // Row numbers start at 1 and follow the sorted order of files.
    int number = 0;
    for (const TLekarSoubor &file : files)
        rows.push_back({std::to_string(++number), shown(file.PeriodStart), shown(file.PeriodEnd), shown(file.ReadTime)});
    return rows;
}
