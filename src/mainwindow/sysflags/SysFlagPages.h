#pragma once

#include "mainwindow/sysflags/PageFilling.h"

#include <functional>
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

// The pages of the system-flag files 13, 14, 18, 19 and 23 and of files 21, 26 and 27: made once,
// registered as the pages of their files, their buttons bound to the commands of the current
// table. Owns the pages and the guard that is set while any of them fills its controls.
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
        int LanguageBase = 0;
    };
    SysFlagPages(IPageRegistry &pages, Sources sources, Commands commands);

    // The files that have a page here, and whether a page's defaults button is bound.
    static const std::vector<int> &FileNumbers();
    static bool HasDefaults(int fileNumber);
    // The page of fileNumber; null for a file without one here.
    SysFlagPage *PageOf(int fileNumber) const;

    PageFilling &Filling() { return m_pageFilling; }
    F13Page *F13Panel() const { return m_f13Page; }
    F18Page *F18Panel() const { return m_f18Page; }
    F19Page *F19Panel() const { return m_f19Page; }
    DateTimePage *F14Panel() const { return m_f14Page; }
    PortsPage *F23Panel() const { return m_f23Page; }
    F21Page *F21Panel() const { return m_f21Page; }
    F26Page *F26Panel() const { return m_f26Page; }
    F27Page *F27Panel() const { return m_f27Page; }

private:
    PageFilling m_pageFilling;
    F13Page *m_f13Page = nullptr;
    F18Page *m_f18Page = nullptr;
    F19Page *m_f19Page = nullptr;
    DateTimePage *m_f14Page = nullptr;
    PortsPage *m_f23Page = nullptr;
    F21Page *m_f21Page = nullptr;
    F26Page *m_f26Page = nullptr;
    F27Page *m_f27Page = nullptr;
};
