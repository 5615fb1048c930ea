/*
 * Builds the keyboard page inside the page host and gives it this window for all three services,
 * the open set as its source and a runner for the key design dialog. It then hands the page its
 * button commands, each wrapped so that it runs through RunCommand. The page is registered for the
 * keyboard file, and showing it recomputes the keyboard size.
 */
#include "mainwindow/TMainForm.h"
#include "mainwindow/exchange/TableExchange.h"

#include "keyboardforms/KeyboardPage.h"
#include "keyboardforms/KeyboardPrintCommand.h"

#include <QStackedWidget>

void TMainForm::CreateKeyboardPage()
{
    m_keyboardPage = new KeyboardPage(m_pageHost);
    m_keyboardPage->SetServices(this, this, this);
    m_keyboardPage->SetFileSetSource([this] { return m_openSet.get(); });
    m_keyboardPage->SetDesignDialog(std::make_unique<DialogKeyDesignRunner>(m_klavesaDesignDialog));
    KeyboardPage::Commands commands;
    commands.Read = [this] { NacistButtonClick(); };
    commands.Send = [this] { OdeslatButtonClick(); };
    commands.DefaultKeyboard = [this] { KlavVychoziButtonClick(); };
    commands.ImportCSV = [this] { m_tableExchange->ImportCSVButtonClick(); };
    commands.ExportCSV = [this] { m_tableExchange->ExportCSVButtonClick(); };
    // Printing gets the open set, which may be null, the print dialog, the paint box's font and
    // the dialog runner.
    commands.Print = [this] {
        KeyboardPrintCommand::KlavTiskButtonClick(*this, m_openSet.get(), *m_tiskKlavesniceDialog,
                                                  m_keyboardPage->PaintBox()->font(), m_runDialog);
    };
    // Errors of the window's own commands end in the window's own message.
    for (std::function<void()> *command : {&commands.Read, &commands.Send, &commands.DefaultKeyboard,
                                           &commands.ImportCSV, &commands.ExportCSV, &commands.Print})
        *command = [this, run = std::move(*command)] { RunCommand(run); };
    // Each command here is a wrapper that owns the command moved out of the same field, so nothing
    // is left empty.
    m_keyboardPage->SetCommands(std::move(commands));
    // The page is keyed by the keyboard's file number; its show hook resizes the keyboard to the
    // page.
    AddFilePage(FileNo(RegisterFile::Keyboard), {m_keyboardPage, [this] { SetKeyboardSize(); }});
}

void TMainForm::SetKeyboardSize()
{
    m_keyboardPage->SetKeyboardSize();
}
