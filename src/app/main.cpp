#include "mainwindow/TMainForm.h"
#include "model/text/LangStrings.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Ferrovant"));

    ReadLanguageBase();
    if (LanguageBase == 0)
        LanguageBase = LangIndexToBase(0); // until the language dialog exists: English

    TMainForm mainForm;
    mainForm.show();
    return app.exec();
}
