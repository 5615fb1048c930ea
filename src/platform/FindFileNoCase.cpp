/*
 * Scans one folder's plain, hidden and system files through QDir and picks the one whose name
 * matches the requested name when ASCII case is ignored. An exact spelling stops the scan at once;
 * otherwise the smallest matching name is kept.
 */
#include "platform/FindFileNoCase.h"

#include <QDir>
#include <QString>

namespace platform {

namespace {

bool SameNoCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        // Only ASCII a to z are folded, so bytes above 127 in a UTF-8 name must match exactly.
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

std::string FindFileNoCase(const std::string &folder, const std::string &name)
{
    if (name.empty())
        return {};
    // An empty folder means the current one, and the result is then the bare file name with no
    // folder in front.
    const QDir dir(QString::fromUtf8(folder.empty() ? std::string(".") : folder));
    std::string best;
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
        const std::string candidate = entry.toStdString();
        if (candidate == name) {
            best = candidate;
            break;
        }
        // With no exact match, ties go to the smallest name in byte order, so "Ozbozi.Dbf" and
        // "OZBOZI.DBF" give "OZBOZI.DBF" (since 'Z' is below 'z') whatever order the listing comes
        // in.
        if (SameNoCase(candidate, name) && (best.empty() || candidate < best))
            best = candidate;
    }
    if (best.empty())
        return {};
    if (folder.empty() || folder.back() == '/')
        return folder + best;
    return folder + "/" + best;
}

} // namespace platform
