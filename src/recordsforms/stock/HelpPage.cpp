#include "recordsforms/stock/HelpPage.h"

#include "platform/ProgramFolder.h"
#include "widgets/MessageBox.h"
#include "widgets/ShellOpener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
    const QString relative = QString::fromStdString(relativePath);
    for (const QString &folder : {programFolder, executableFolder}) {
        if (folder.isEmpty())
            continue;
        const QFileInfo page(QDir(folder).filePath(relative));
        if (page.isFile())
            return page.absoluteFilePath();
    }
    return {};
}

bool HelpPage::Open(QWidget *owner, const QString &title, const std::string &relativePath)
{
    const QString executable = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    const QString path = Find(relativePath, QString::fromStdString(platform::ProgramFolder::Path()), executable);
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
