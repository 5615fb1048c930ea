#pragma once

#include "mainwindow/table/TablePageHooks.h"

class QWidget;

// Where the pages of the data area are registered: a page's panel joins the data area's page
// stack, its fill runs when its file or tree item is shown. The shown-file view implements it;
// page classes and tests reach it without the main window.
class IPageRegistry {
public:
    virtual ~IPageRegistry() = default;

    // The parent the pages are made in.
    virtual QWidget *PageParent() const = 0;
    virtual void AddFilePage(int fileNumber, TablePageHooks::Page page) = 0;
    virtual void AddPanelPage(TreePage id, TablePageHooks::Page page) = 0;
    virtual void AddResetPage(int which, TablePageHooks::Page page) = 0;
    virtual TablePageHooks &PageHooks() = 0;
};
