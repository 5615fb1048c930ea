#include "recordsforms/stock/HelpPage.h"

#include "platform/ShippedFiles.h"
#include "widgets/MessageBox.h"
#include "widgets/ShellOpener.h"

#include <QDir>

#include <vector>

namespace {

constexpr int FileNotFound = 2;
constexpr int NoAssociation = 31;

void Warn(QWidget *owner, const QString &title, int error)
{
    widgets::ShowWarning(owner, title,
                         QStringLiteral(u"Nápověda nelze zobrazit.\r\rShellExecute error %1").arg(error));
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
    const QString path = QString::fromStdString(platform::ShippedFiles::Find(relativePath));
    if (path.isEmpty()) {
        Warn(owner, title, FileNotFound);
        return false;
    }
    if (!widgets::OpenWithShell(QDir::toNativeSeparators(path))) {
        Warn(owner, title, NoAssociation);
        return false;
    }
    return true;
}
