#pragma once

#include <QString>

#include <string>

class QWidget;

// Opens a help page of the program ("help/cz/sklad/sklad.htm") with the desktop's program for
// web pages: the page in the program folder, else the one beside the executable (the program
// folder can be the per-user data folder), else the one in the installation's data folder
// (<prefix>/share/vit-manager/help/...). When it does not open, a warning box titled title
// says so and names the cause: the page is in neither place, or nothing on the computer opens
// it (no web browser, no xdg-open).
class HelpPage {
public:
    // The path that would be opened; empty when the page is nowhere.
    static QString Find(const std::string &relativePath, const QString &programFolder, const QString &executableFolder);
    // True when the shell took it; when the program that opens it gives up afterwards (no web
    // browser), the warning comes then.
    static bool Open(QWidget *owner, const QString &title, const std::string &relativePath);

    static constexpr const char *StockPage = "help/cz/sklad/sklad.htm";
    static constexpr const char *SurgeryPage = "help/cz/lekar/lekar.htm";
};
