#include "recordsforms/stock/HelpPage.h"

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "platform/ShippedFiles.h"
#include "widgets/MessageBox.h"
#include "widgets/ShellOpener.h"

#include <QDir>
#include <QPointer>

#include <vector>

namespace {

constexpr int HelpNotShownStringId = 1450;
constexpr int PageMissingStringId = 1451;
constexpr int NothingOpensPageStringId = 1452;

// The first line says that help did not open, the second why, in the user's words.
void Warn(QWidget *owner, const QString &title, int causeId, const QString &path)
{
    QString cause = platform::ToQ(LoadLangString(causeId));
    cause.replace(QStringLiteral("%s"), QDir::toNativeSeparators(path));
    widgets::ShowWarning(owner, title, platform::ToQ(LoadLangString(HelpNotShownStringId)) + QStringLiteral("\r\r") + cause);
}

} // namespace

QString HelpPage::Find(const std::string &relativePath, const QString &programFolder, const QString &executableFolder)
{
    std::vector<std::string> folders;
    for (const QString &folder : {programFolder, executableFolder})
        if (!folder.isEmpty())
            folders.push_back(folder.toStdString() + '/');
    return QString::fromStdString(platform::ShippedFiles::Find(relativePath, folders));
}

bool HelpPage::Open(QWidget *owner, const QString &title, const std::string &relativePath)
{
    const QString programFolder = QString::fromStdString(platform::ProgramFolder::Path());
    const QString path = QString::fromStdString(platform::ShippedFiles::Find(relativePath));
    if (path.isEmpty()) {
        Warn(owner, title, PageMissingStringId, QDir(programFolder).filePath(QString::fromStdString(relativePath)));
        return false;
    }
    // The opener may start and then find nothing to show the page with (no web browser): it
    // says so when it ends, and the user hears it then.
    const QPointer<QWidget> guardedOwner(owner);
    const auto nothingOpens = [guardedOwner, title, path] {
        Warn(guardedOwner.data(), title, NothingOpensPageStringId, path);
    };
    if (!widgets::OpenWithShell(QDir::toNativeSeparators(path), nothingOpens)) {
        nothingOpens();
        return false;
    }
    return true;
}
