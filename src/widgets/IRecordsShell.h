#pragma once

#include "platform/Path.h"

#include <string>

class IClosureBracket;
class IOpenFileSet;
class IPageHost;
class IProgressDisplay;
class IRecordsLayout;
class IUserMessages;
class QWidget;
class TManUser;
class TNastaveni;

// What the records windows (journal, closure archive, stock, surgery, text pages) reach of the
// program's shell: the window their dialogs and message boxes belong to, its titles and folders,
// the settings, and the shared roles. The main window's adapter implements it once; tests
// answer it with a small shell of their own.
class IRecordsShell {
public:
    virtual ~IRecordsShell() = default;

    // Parent of the records' dialogs, pages and message boxes; it owns what is made for it.
    virtual QWidget *Window() = 0;
    // Product name, "v." and the version, in the current language; the product name alone.
    virtual std::string MainTitle() const = 0;
    virtual std::string ProductName() const = 0;
    virtual const platform::Path &ProgramFolder() const = 0;
    // The surgery's data folder.
    virtual const platform::Path &LekarFolder() const = 0;
    virtual TNastaveni &Nastaveni() = 0;
    // The logged-in user, asked for the rights of the records' commands.
    virtual const TManUser &CurrentUser() const = 0;

    virtual IClosureBracket &Closures() = 0;
    virtual IOpenFileSet &Files() = 0;
    virtual IProgressDisplay &Progress() = 0;
    virtual IUserMessages &UserMessages() = 0;
    virtual IRecordsLayout &Layout() = 0;
    virtual IPageHost &Pages() = 0;
};
