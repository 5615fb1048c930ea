#pragma once

#include "mainwindow/sysflags/PageFilling.h"

#include <functional>
#include <map>
#include <vector>

class DateTimePage;
class F13Page;
class F18Page;
class F19Page;
class F21Page;
class F26Page;
class F27Page;
class IPageRegistry;
class PortsPage;
class SysFlagPage;
class TSoubory;
class QWidget;

namespace widgets {
class LazyPage;
}

// The pages of the system-flag files 13, 14, 18, 19 and 23 and of files 21, 26 and 27: registered
// as the pages of their files from the start, each built the first time it is shown or asked for
// (a start builds none of them), its buttons then bound to the commands of the current table.
// Owns the pages and the guard that is set while any of them fills its controls.
class SysFlagPages {
public:
    // What the pages' buttons run; Run is the error boundary every command and fill goes through.
    struct Commands {
        std::function<void(const std::function<void()> &command)> Run;
        std::function<void()> Read;
        std::function<void()> Send;
        std::function<void()> ImportCSV;
        std::function<void()> ExportCSV;
        std::function<void()> F21Init;
        std::function<void()> F14AktCas;
        // The defaults button of the page of fileNumber.
        std::function<void(int fileNumber)> Defaults;
    };
    struct Sources {
        std::function<TSoubory *()> Set;
        std::function<bool()> ShowRawGrid; // the registry switch: the raw grid beside the controls
        std::function<int()> LanguageBase; // the language a page is built in
        // What the window gives the controls of a page once it is built (may be empty).
        std::function<void(QWidget &page)> PageBuilt;
    };
    SysFlagPages(IPageRegistry &pages, Sources sources, Commands commands);

    // The files that have a page here, and whether a page's defaults button is bound.
    static const std::vector<int> &FileNumbers();
    static bool HasDefaults(int fileNumber);
    // The page of fileNumber, built now when it was not yet; null for a file without one here.
    SysFlagPage *PageOf(int fileNumber) const;

    PageFilling &Filling() { return m_pageFilling; }
    F13Page *F13Panel() const;
    F18Page *F18Panel() const;
    F19Page *F19Panel() const;
    DateTimePage *F14Panel() const;
    PortsPage *F23Panel() const;
    F21Page *F21Panel() const;
    F26Page *F26Panel() const;
    F27Page *F27Panel() const;

private:
    SysFlagPage *Build(int fileNumber, QWidget *place);

    PageFilling m_pageFilling;
    Sources m_sources;
    Commands m_commands;
    // The place of each file's page in the page stack.
    std::map<int, widgets::LazyPage *> m_places;
};
