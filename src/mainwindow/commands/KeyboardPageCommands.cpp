#include "mainwindow/commands/KeyboardPageCommands.h"

#include "keyboardforms/KeyboardPageDialogs.h"
#include "keyboardforms/KeyboardPrintCommand.h"
#include "keyboardforms/TKlavesaDesignDialog.h"
#include "keyboardforms/TTiskKlavesniceDialog.h"
#include "mainwindow/table/IPageRegistry.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/RegisterFileNo.h"

KeyboardPageCommands::KeyboardPageCommands(IPageRegistry &pages, IKeyboardPageHost &host,
                                           KeyboardPage::Commands tableCommands)
    : m_host(host)
{
    m_page = new KeyboardPage(pages.PageParent());
    m_page->SetServices(&host.Closures(), &host.Files(), &host.Zoom());
    m_page->SetFileSetSource([this] { return m_host.Files().OpenSet(); });
    KeyboardPage::Commands commands = std::move(tableCommands);
    commands.Print = [this] { KlavTiskButtonClick(); };
    // Errors of the window's own commands end in the window's own message.
    for (std::function<void()> *command : {&commands.Read, &commands.Send, &commands.DefaultKeyboard,
                                           &commands.ImportCSV, &commands.ExportCSV, &commands.Print})
        *command = [this, run = std::move(*command)] { m_host.RunCommand(run); };
    m_page->SetCommands(std::move(commands));
    pages.AddFilePage(FileNo(RegisterFile::Keyboard), {m_page, [this] { SetKeyboardSize(); }});
}

void KeyboardPageCommands::SetKeyboardSize()
{
    m_page->SetKeyboardSize();
}

void KeyboardPageCommands::KlavTiskButtonClick()
{
    KeyboardPrintCommand::KlavTiskButtonClick(m_host.Closures(), m_host.Files().OpenSet(), *m_printDialog,
                                              m_page->PaintBox()->font(), m_host.DialogRunner());
}

TKlavesaDesignDialog *KeyboardPageCommands::DesignDialog() { return m_designDialog.Get(); }

TKlavesaDesignDialog *KeyboardPageCommands::MadeDesignDialog() const { return m_designDialog.Made(); }

void KeyboardPageCommands::PrepareDesignDialog(QWidget &window, widgets::DialogMadeHook made)
{
    m_designDialog.Prepare([&window] { return new TKlavesaDesignDialog(&window); }, std::move(made));
    m_page->SetDesignDialog(std::make_unique<DialogKeyDesignRunner>([this] { return m_designDialog.Get(); }));
}

void KeyboardPageCommands::CreatePrintDialog(QWidget &window)
{
    m_printDialog = new TTiskKlavesniceDialog(&window);
}
