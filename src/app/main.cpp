#include "mainwindow/ProgramMain.h"
#include "recordsforms/journal/JournalPageInstaller.h"

#include <QApplication>

#include <exception>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Ferrovant"));
    try {
        ProgramHooks hooks;
        for (int i = 1; i < argc; ++i)
            hooks.Arguments.emplace_back(QString::fromLocal8Bit(argv[i]).toStdString());
        hooks.MainFormCreated = [](TMainForm &form) { InstallJournalPage(form); };
        return ProgramMain(hooks);
    } catch (const std::exception &) {
        return 1;
    }
}
