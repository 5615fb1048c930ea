#pragma once

#include "keyboardforms/KeyboardPage.h"
#include "widgets/LateDialog.h"

#include <QDialog>

#include <functional>

class IClosureBracket;
class IKeyboardZoom;
class IOpenFileSet;
class IPageRegistry;
class TKlavesaDesignDialog;
class TTiskKlavesniceDialog;

// What the keyboard page needs of the main window: its roles, the
// runner its modal dialogs go through (tests answer them) and the error boundary of a button.
class IKeyboardPageHost {
public:
    virtual ~IKeyboardPageHost() = default;

    virtual IClosureBracket &Closures() = 0;
    virtual IOpenFileSet &Files() = 0;
    virtual IKeyboardZoom &Zoom() = 0;
    // Empty for the dialog's own exec.
    virtual std::function<int(QDialog &)> DialogRunner() const = 0;
    virtual void RunCommand(const std::function<void()> &command) = 0;
};

// The keyboard page of file 15: made once, registered as the page of the keyboard file, its
// buttons bound to the commands of the current table; the keyboard print is its own. Owns the page.
class KeyboardPageCommands {
public:
    // tableCommands: read, send, default keyboard and the CSV commands; Print is set here.
    KeyboardPageCommands(IPageRegistry &pages, IKeyboardPageHost &host, KeyboardPage::Commands tableCommands);

    // The key design dialog, a child of window made when first needed and handed to made then;
    // the keyboard print dialog, made at the window's start as its child (the window keeps its
    // dialogs in one order: design, model, keyboard print).
    void PrepareDesignDialog(QWidget &window, widgets::DialogMadeHook made);
    void CreatePrintDialog(QWidget &window);
    // Made now where it was not yet.
    TKlavesaDesignDialog *DesignDialog();
    TKlavesaDesignDialog *MadeDesignDialog() const;
    TTiskKlavesniceDialog *PrintDialog() const { return m_printDialog; }

    // Sizes and repaints the keyboard at the window's zoom; run whenever file 15 is shown.
    void SetKeyboardSize();
    // The print button: the base level of the set's keyboard on one landscape page.
    void KlavTiskButtonClick();
    KeyboardPage *Panel() const { return m_page; }

private:
    IKeyboardPageHost &m_host;
    KeyboardPage *m_page = nullptr;
    widgets::LateDialog<TKlavesaDesignDialog> m_designDialog;
    TTiskKlavesniceDialog *m_printDialog = nullptr;
};
