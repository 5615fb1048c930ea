#pragma once

// Window-free answers to the roles the main window's commands reach: the open set with its
// shown file, the closure bracket and the message boxes, each recording what it was asked.

#include "model/files/IOpenFileSet.h"
#include "model/files/TSoubory.h"
#include "records/IUserMessages.h"
#include "records/closures/IClosureBracket.h"

#include <memory>
#include <string>
#include <vector>

struct FakeFiles : IOpenFileSet {
    std::unique_ptr<TSoubory> set;
    TSoubor *shown = nullptr;
    int showCount = 0;

    TSoubory *OpenSet() const override { return set.get(); }
    TSoubor *ShownFile() override { return shown; }
    void ShowFile() override { ++showCount; }
};

struct FakeClosures : IClosureBracket {
    int suspended = 0;
    int resumed = 0;
    bool busy = false;
    bool lineFree = true;
    // Whether closures were held at the moment something looked.
    bool Held() const { return suspended > resumed; }

    void SuspendAutoClosure() override { ++suspended; }
    void ResumeAutoClosure() override { ++resumed; }
    bool CheckCommunicationFree() override { return lineFree; }
    bool IsCommBusy() const override { return busy; }
    void SetCommBusy(bool on) override { busy = on; }
};

struct FakeMessages : IUserMessages {
    struct Shown {
        Icon icon;
        std::string text;
    };
    std::vector<Shown> shown;

    bool Ask(Title, const std::string &) override { return false; }
    void Show(Icon icon, Title, const std::string &text) override { shown.push_back({icon, text}); }
};

#include "mainwindow/table/IPageRegistry.h"

#include <QWidget>

#include <map>

// The page stack as the page classes see it: what was registered under which file or tree item.
struct FakePageRegistry : IPageRegistry {
    QWidget parent;
    TablePageHooks hooks;
    std::map<int, TablePageHooks::Page> filePages;
    std::map<TreePage, TablePageHooks::Page> panelPages;

    QWidget *PageParent() const override { return const_cast<QWidget *>(&parent); }
    void AddFilePage(int fileNumber, TablePageHooks::Page page) override
    {
        filePages[fileNumber] = page;
        hooks.RegisterFilePage(fileNumber, std::move(page));
    }
    void AddPanelPage(TreePage id, TablePageHooks::Page page) override
    {
        panelPages[id] = page;
        hooks.RegisterPanelPage(id, std::move(page));
    }
    void AddResetPage(int which, TablePageHooks::Page page) override { hooks.RegisterResetPage(which, std::move(page)); }
    TablePageHooks &PageHooks() override { return hooks; }
};
