// The pages of the system-flag files and of files 21, 26 and 27.

#include "mainwindow/sysflags/SysFlagPages.h"

#include "mainwindow/sysflags/DateTimePage.h"
#include "mainwindow/sysflags/F21Page.h"
#include "mainwindow/sysflags/F26Page.h"
#include "mainwindow/sysflags/F27Page.h"
#include "mainwindow/sysflags/PortsPage.h"
#include "mainwindow/sysflags/SwitchListPage.h"
#include "mainwindow/table/IPageRegistry.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TSoubory.h"
#include "widgets/LazyPage.h"

#include <QToolButton>

#include <algorithm>

const std::vector<int> &SysFlagPages::FileNumbers()
{
    static const std::vector<int> numbers = {
        FileNo(RegisterFile::PRegisters),  FileNo(RegisterFile::PRegisterReports), FileNo(RegisterFile::PRegisterPrints),
        FileNo(RegisterFile::SRegister),   FileNo(RegisterFile::ComPorts),         FileNo(RegisterFile::TcpIp),
        FileNo(RegisterFile::ClerkRights), FileNo(RegisterFile::MacroKeys),
    };
    return numbers;
}

bool SysFlagPages::HasDefaults(int fileNumber)
{
    return fileNumber == RegisterFile::PRegisters || fileNumber == RegisterFile::SRegister ||
           fileNumber == RegisterFile::PRegisterReports || fileNumber == RegisterFile::PRegisterPrints ||
           fileNumber == RegisterFile::ComPorts;
}

SysFlagPages::SysFlagPages(IPageRegistry &pages, Sources sources, Commands commands)
    : m_sources(std::move(sources)), m_commands(std::move(commands))
{
    const auto run = m_commands.Run;
    for (const int number : FileNumbers()) {
        auto *place = new widgets::LazyPage([this, number](QWidget *parent) { return Build(number, parent); },
                                            pages.PageParent());
        m_places[number] = place;
        pages.AddFilePage(number, {place, [this, run, number] {
                                       run([this, number] { PageOf(number)->Fill(); });
                                   }});
    }
    // Only the pages built so far; a page built later takes the set's texts when it is built.
    pages.PageHooks().AddDescriptionFiller([this](TSoubory &set) {
        for (const auto &[number, place] : m_places)
            if (place->IsBuilt())
                PageOf(number)->ApplyDescriptions(set);
    });
}

SysFlagPage *SysFlagPages::Build(int fileNumber, QWidget *place)
{
    const SysFlagPageContext context{&m_pageFilling, m_sources.Set, m_sources.ShowRawGrid};
    SysFlagPage *page = nullptr;
    switch (static_cast<RegisterFile>(fileNumber)) {
    case RegisterFile::PRegisters:
        page = new F13Page(context, place);
        break;
    case RegisterFile::PRegisterReports:
        page = new F18Page(context, place);
        break;
    case RegisterFile::PRegisterPrints:
        page = new F19Page(context, place);
        break;
    case RegisterFile::SRegister: {
        auto *dateTime = new DateTimePage(context, place);
        dateTime->ApplyLanguageRules(m_sources.LanguageBase ? m_sources.LanguageBase() : 0);
        dateTime->F14AktCasButton->setEnabled(true);
        page = dateTime;
        break;
    }
    case RegisterFile::ComPorts:
        page = new PortsPage(context, place);
        break;
    case RegisterFile::TcpIp:
        page = new F21Page(context, place);
        break;
    case RegisterFile::ClerkRights:
        page = new F26Page(context, place);
        break;
    case RegisterFile::MacroKeys:
        page = new F27Page(context, place);
        break;
    default:
        return nullptr;
    }

    const auto run = m_commands.Run;
    auto bind = [run](QToolButton *button, std::function<void()> command) {
        QObject::connect(button, &QToolButton::clicked, button, [run, command] { run(command); });
    };
    bind(page->NacistButton, m_commands.Read);
    bind(page->OdeslatButton, m_commands.Send);
    bind(page->ImportCSVButton, m_commands.ImportCSV);
    bind(page->ExportCSVButton, m_commands.ExportCSV);
    if (HasDefaults(fileNumber)) {
        page->VychoziButton->setEnabled(true);
        bind(page->VychoziButton, [defaults = m_commands.Defaults, fileNumber] { defaults(fileNumber); });
    }
    if (auto *f21 = qobject_cast<F21Page *>(page))
        bind(f21->F21InitButton, m_commands.F21Init);
    if (auto *dateTime = qobject_cast<DateTimePage *>(page))
        bind(dateTime->F14AktCasButton, m_commands.F14AktCas);
    if (m_sources.PageBuilt)
        m_sources.PageBuilt(*page);
    if (TSoubory *set = m_sources.Set ? m_sources.Set() : nullptr)
        page->ApplyDescriptions(*set);
    return page;
}

SysFlagPage *SysFlagPages::PageOf(int fileNumber) const
{
    const auto it = m_places.find(fileNumber);
    return it == m_places.end() ? nullptr : it->second->PageAs<SysFlagPage>();
}

F13Page *SysFlagPages::F13Panel() const { return static_cast<F13Page *>(PageOf(FileNo(RegisterFile::PRegisters))); }
F18Page *SysFlagPages::F18Panel() const { return static_cast<F18Page *>(PageOf(FileNo(RegisterFile::PRegisterReports))); }
F19Page *SysFlagPages::F19Panel() const { return static_cast<F19Page *>(PageOf(FileNo(RegisterFile::PRegisterPrints))); }
DateTimePage *SysFlagPages::F14Panel() const { return static_cast<DateTimePage *>(PageOf(FileNo(RegisterFile::SRegister))); }
PortsPage *SysFlagPages::F23Panel() const { return static_cast<PortsPage *>(PageOf(FileNo(RegisterFile::ComPorts))); }
F21Page *SysFlagPages::F21Panel() const { return static_cast<F21Page *>(PageOf(FileNo(RegisterFile::TcpIp))); }
F26Page *SysFlagPages::F26Panel() const { return static_cast<F26Page *>(PageOf(FileNo(RegisterFile::ClerkRights))); }
F27Page *SysFlagPages::F27Panel() const { return static_cast<F27Page *>(PageOf(FileNo(RegisterFile::MacroKeys))); }
