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
{
    const SysFlagPageContext context{&m_pageFilling, sources.Set, sources.ShowRawGrid};
    QWidget *parent = pages.PageParent();
    m_f13Page = new F13Page(context, parent);
    m_f18Page = new F18Page(context, parent);
    m_f19Page = new F19Page(context, parent);
    m_f14Page = new DateTimePage(context, parent);
    m_f23Page = new PortsPage(context, parent);
    m_f21Page = new F21Page(context, parent);
    m_f26Page = new F26Page(context, parent);
    m_f27Page = new F27Page(context, parent);
    m_f14Page->ApplyLanguageRules(sources.LanguageBase);

    const auto run = commands.Run;
    auto bind = [run](QToolButton *button, std::function<void()> command) {
        QObject::connect(button, &QToolButton::clicked, button, [run, command] { run(command); });
    };
    for (const int number : FileNumbers()) {
        SysFlagPage *page = PageOf(number);
        pages.AddFilePage(number, {page, [run, page] { run([page] { page->Fill(); }); }});
        bind(page->NacistButton, commands.Read);
        bind(page->OdeslatButton, commands.Send);
        bind(page->ImportCSVButton, commands.ImportCSV);
        bind(page->ExportCSVButton, commands.ExportCSV);
        if (HasDefaults(number)) {
            page->VychoziButton->setEnabled(true);
            bind(page->VychoziButton, [defaults = commands.Defaults, number] { defaults(number); });
        }
    }
    bind(m_f21Page->F21InitButton, commands.F21Init);
    m_f14Page->F14AktCasButton->setEnabled(true);
    bind(m_f14Page->F14AktCasButton, commands.F14AktCas);
    pages.PageHooks().AddDescriptionFiller([this](TSoubory &set) {
        for (const int number : FileNumbers())
            PageOf(number)->ApplyDescriptions(set);
    });
}

SysFlagPage *SysFlagPages::PageOf(int fileNumber) const
{
    switch (static_cast<RegisterFile>(fileNumber)) {
    case RegisterFile::PRegisters:
        return m_f13Page;
    case RegisterFile::PRegisterReports:
        return m_f18Page;
    case RegisterFile::PRegisterPrints:
        return m_f19Page;
    case RegisterFile::SRegister:
        return m_f14Page;
    case RegisterFile::ComPorts:
        return m_f23Page;
    case RegisterFile::TcpIp:
        return m_f21Page;
    case RegisterFile::ClerkRights:
        return m_f26Page;
    case RegisterFile::MacroKeys:
        return m_f27Page;
    default:
        return nullptr;
    }
}
