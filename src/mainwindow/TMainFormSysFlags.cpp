// The pages of the system-flag files 13, 14, 18, 19 and 23 and of files 21, 26 and 27: created once, registered as the
// pages of their files, their buttons bound to the commands of the current table.
#include "mainwindow/TMainForm.h"

#include "mainwindow/sysflags/DateTimePage.h"
#include "mainwindow/sysflags/F21Page.h"
#include "mainwindow/sysflags/F26Page.h"
#include "mainwindow/sysflags/F27Page.h"
#include "mainwindow/sysflags/PortsPage.h"
#include "mainwindow/sysflags/SwitchListPage.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"

#include <QStackedWidget>
#include <QToolButton>

// Builds eight system-flag pages, registers each one as the page of its file number, and routes
// the buttons on each page through RunCommand.
void TMainForm::CreateSysFlagPages()
{
    // The context holds the address of m_pageFilling and two getters. The pages therefore read the
    // open set and the registry switch each time they call the getters, not as they were when this
    // line ran, so a set opened later is still seen.
    const SysFlagPageContext context{&m_pageFilling, [this] { return m_openSet.get(); },
                                     [this] { return m_nastaveni.Registry; }};
    m_f13Page = new F13Page(context, m_pageHost);
    m_f18Page = new F18Page(context, m_pageHost);
    m_f19Page = new F19Page(context, m_pageHost);
    m_f14Page = new DateTimePage(context, m_pageHost);
    m_f23Page = new PortsPage(context, m_pageHost);
    m_f21Page = new F21Page(context, m_pageHost);
    m_f26Page = new F26Page(context, m_pageHost);
    m_f27Page = new F27Page(context, m_pageHost);
    // Of the eight pages, only m_f14Page gets the current language's base at creation.
    m_f14Page->ApplyLanguageRules(Language::Current().Base());

    // Each pair ties a file number to its page. The loop below uses the array to register the
    // pages, and the description filler at the end gets a copy of it.
    const std::pair<int, SysFlagPage *> pages[] = {
        {13, m_f13Page}, {18, m_f18Page}, {19, m_f19Page}, {14, m_f14Page}, {23, m_f23Page},
        {21, m_f21Page}, {26, m_f26Page}, {27, m_f27Page},
    };
    for (const auto &[number, page] : pages) {
        SysFlagPage *p = page;
        // AddFilePage receives the page together with a filler that calls the page's Fill through
        // RunCommand, the same path that button clicks take.
        AddFilePage(number, {p, [this, p] { RunCommand([p] { p->Fill(); }); }});
        // The command is captured by value, so it is still there when the button is clicked long
        // after this loop has ended.
        auto bind = [this](QToolButton *button, std::function<void()> command) {
            connect(button, &QToolButton::clicked, this, [this, command] { RunCommand(command); });
        };
        bind(p->NacistButton, [this] { NacistButtonClick(); });
        bind(p->OdeslatButton, [this] { OdeslatButtonClick(); });
        bind(p->ImportCSVButton, [this] { ImportCSVButtonClick(); });
        bind(p->ExportCSVButton, [this] { ExportCSVButtonClick(); });
    }
    connect(m_f21Page->F21InitButton, &QToolButton::clicked, this, [this] { RunCommand([this] { F21InitButtonClick(); }); });
    // Only these five pages get a default button connected and enabled. The pages of files 21, 26
    // and 27 are left out.
    const std::pair<SysFlagPage *, void (TMainForm::*)()> defaults[] = {
        {m_f13Page, &TMainForm::F13VychoziButtonClick}, {m_f14Page, &TMainForm::F14VychoziButtonClick},
        {m_f18Page, &TMainForm::F18VychoziButtonClick}, {m_f19Page, &TMainForm::F19VychoziButtonClick},
        {m_f23Page, &TMainForm::F23VychoziButtonClick},
    };
    for (const auto &[page, command] : defaults) {
        page->VychoziButton->setEnabled(true);
        // The structured binding is copied into the capture with command = command, because C++17
        // lambdas cannot capture a structured binding directly.
        connect(page->VychoziButton, &QToolButton::clicked, this,
                [this, command = command] { RunCommand([this, command] { (this->*command)(); }); });
    }
    m_f14Page->F14AktCasButton->setEnabled(true);
    connect(m_f14Page->F14AktCasButton, &QToolButton::clicked, this,
            [this] { RunCommand([this] { F14AktCasButtonClick(); }); });
    // The array is captured by copy, since the local one ends when this function returns. Each
    // call gives all eight pages their descriptions from the set passed in.
    m_pageHooks.AddDescriptionFiller([pages](TSoubory &set) {
        for (const auto &entry : pages)
            entry.second->ApplyDescriptions(set);
    });
}

// The Show functions call Fill directly, not through RunCommand as the registered fillers do.
void TMainForm::ShowF13Page() { m_f13Page->Fill(); }
void TMainForm::ShowF18Page() { m_f18Page->Fill(); }
void TMainForm::ShowF19Page() { m_f19Page->Fill(); }
void TMainForm::ShowDateTimePage() { m_f14Page->Fill(); }
void TMainForm::ShowF23Page() { m_f23Page->Fill(); }
void TMainForm::ShowF21Page() { m_f21Page->Fill(); }

void TMainForm::ShowF26Page() { m_f26Page->Fill(); }
void TMainForm::ShowF27Page() { m_f27Page->Fill(); }
