#pragma once

#include <QString>

#include <string>

class QWidget;

// Opens a help page of the program ("help/cz/sklad/sklad.htm") through the desktop shell: the
// page in the program folder, else the one beside the executable (the program folder can be
// the per-user data folder), else the one in the installation's data folder
// (<prefix>/share/vit-manager/help/...). A page that is in neither place gives "ShellExecute error 2", a
// page the shell could not open "ShellExecute error 31", each after "Nápověda nelze zobrazit."
// in a warning box titled title.
class HelpPage {
public:
    // The path that would be opened; empty when the page is nowhere.
    static QString Find(const std::string &relativePath, const QString &programFolder, const QString &executableFolder);
    // True when the shell opened it.
    static bool Open(QWidget *owner, const QString &title, const std::string &relativePath);

    static constexpr const char *StockPage = "help/cz/sklad/sklad.htm";
    static constexpr const char *SurgeryPage = "help/cz/lekar/lekar.htm";
};
