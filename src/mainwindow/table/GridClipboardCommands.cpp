/*
 * Carries out copy, cut, paste and clear on the cells of the shown table through the block
 * m_clipboard and the host. Each command does nothing without a shown file or while a report is
 * shown, and paste and clear also need an editable file. Changed cells mark the open set modified
 * and are reported to the file model one by one. Copy and cut then announce the new clipboard
 * through the host.
 */
#include "mainwindow/table/GridClipboardCommands.h"

#include "mainwindow/table/IGridHost.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "records/IUserMessages.h"

// Nothing is marked or reported when the operation changed nothing. The bounds are inclusive: Top
// 1, Bottom 2, Left 3, Right 4 reports four cells.
void GridClipboardCommands::CellsChanged(const GridRect &area, bool changed)
{
    if (!changed)
        return;
    if (TSoubory *set = m_host.Files().OpenSet())
        set->Modified = true;
    RegisterFileModel &model = m_host.Model();
    for (int row = area.Top; row <= area.Bottom; ++row)
        for (int column = area.Left; column <= area.Right; ++column)
            model.CellChanged(row, column);
}

void GridClipboardCommands::Filled()
{
    m_host.ClipboardChanged();
}

void GridClipboardCommands::CopyMenuClick()
{
    TSoubor *file = m_host.Files().ShownFile();
    if (file == nullptr || m_host.ShowsReport())
        return;
    // Copy changes no cell, so only the clipboard change is announced.
    m_clipboard.Copy(*file, m_host.Selection());
    Filled();
}

void GridClipboardCommands::CutMenuClick()
{
    TSoubor *file = m_host.Files().ShownFile();
    if (file == nullptr || m_host.ShowsReport())
        return;
    CloseEditor();
    const GridRect selection = m_host.Selection();
    // Cut reports the cells it changed, then announces the new clipboard.
    CellsChanged(selection, m_clipboard.Cut(*file, selection));
    Filled();
}

void GridClipboardCommands::PasteMenuClick()
{
    TSoubor *file = m_host.Files().ShownFile();
    if (file == nullptr || m_host.ShowsReport() || !file->Editable)
        return;
    CloseEditor();
    const GridRect selection = m_host.Selection();
    const TSoubory *set = m_host.Files().OpenSet();
    // Without an open set, '|' is taken as the separator.
    const char separator = set != nullptr ? set->Separator : '|';
    int refused = 0;
    bool changed = false;
    const auto result = m_clipboard.Paste(*file, selection, separator, refused, changed);
    IUserMessages &messages = m_host.Messages();
    // A block refused for its size is named by its width x height in the warning, and nothing is
    // changed or reported.
    if (result == ClipboardBlock::PasteResult::SizeRefused) {
        messages.Show(IUserMessages::Icon::Warning, IUserMessages::Title::MainWindow,
                      LoadLangString(81) + " " + std::to_string(m_clipboard.Width()) + "x" +
                          std::to_string(m_clipboard.Height()) + ".\n\n" + LoadLangString(82));
        return;
    }
    CellsChanged(selection, changed);
    // The refused cells are reported with the field-separator fault and their count.
    if (refused > 0)
        messages.Show(IUserMessages::Icon::Warning, IUserMessages::Title::MainWindow,
                      TRadek::CellTextFaultMessage(TCellTextFault::FieldSeparator, separator) + " (" +
                          std::to_string(refused) + ")");
}

void GridClipboardCommands::VymazatMenuClick()
{
    TSoubor *file = m_host.Files().ShownFile();
    // Clear also needs the host's Clear command enabled. It leaves the clipboard as it is, so no
    // clipboard change follows.
    if (file == nullptr || m_host.ShowsReport() || !file->Editable || !m_host.Enabled(IGridHost::Command::Clear))
        return;
    CloseEditor();
    const GridRect selection = m_host.Selection();
    CellsChanged(selection, ClipboardBlock::Clear(*file, selection));
}
