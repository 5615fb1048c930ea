#include "mainwindow/table/GridRowCommands.h"

#include "mainwindow/EditDialogs.h"
#include "mainwindow/table/IGridHost.h"
#include "model/editing/RowCommands.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/IProgressDisplay.h"
#include "records/IUserMessages.h"
#include "records/closures/IClosureBracket.h"

#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <functional>

void GridRowCommands::ChangeRows(const std::function<bool(TSoubor &file)> &change)
{
    TSoubor *file = m_host.Files().ShownFile();
    if (file == nullptr)
        return;
    CloseEditor();
    if (!change(*file))
        return;
    if (TSoubory *set = m_host.Files().OpenSet())
        set->Modified = true;
    m_host.Files().ShowFile();
}

void GridRowCommands::VlozitButtonClick()
{
    ChangeRows([this](TSoubor &file) {
        const int row = std::max(0, m_host.CurrentCell().Row);
        if (!RowCommands::Insert(file, row))
            return false;
        if (file.Number == RegisterFile::Plu)
            WriteCommLog("PLU Pridavam radek " + std::to_string(row));
        return true;
    });
}

void GridRowCommands::NahoruButtonClick()
{
    ChangeRows([this](TSoubor &file) { return RowCommands::MoveUp(file, m_host.CurrentCell().Row); });
}

void GridRowCommands::DoluButtonClick()
{
    ChangeRows([this](TSoubor &file) { return RowCommands::MoveDown(file, m_host.CurrentCell().Row); });
}

void GridRowCommands::OdebratButtonClick()
{
    ChangeRows([this](TSoubor &file) {
        const GridRect selection = m_host.Selection();
        return RowCommands::Remove(file, selection.Top, selection.Bottom);
    });
}

void GridRowCommands::GenPLUMenuClick()
{
    TSoubor *file = m_host.Files().ShownFile();
    if (file == nullptr)
        return;
    CloseEditor();
    AutoClosureBracket pause(m_host.Closures());
    TGenPLUDialog dialog(m_host.DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int from = dialog.CisloOdEdit->text().toInt();
    const int to = dialog.CisloDoEdit->text().toInt();
    IProgressDisplay &progress = m_host.Progress();
    progress.BeginProgress(LoadLangString(132), std::max(1, to - from + 1));
    // The display paints itself at each step; a few steps a second show the progress without
    // slowing a long range down.
    QElapsedTimer sinceStep;
    sinceStep.start();
    const int added = RowCommands::GeneratePlu(*file, from, to, [&](int done, int) {
        if (sinceStep.elapsed() >= 100) {
            progress.SetProgress(done);
            sinceStep.restart();
        }
    });
    progress.EndProgress();
    if (added > 0)
        if (TSoubory *set = m_host.Files().OpenSet())
            set->Modified = true;
    m_host.Files().ShowFile();
    // The maximum stopped the generation before the end of the range.
    int wanted = 0;
    for (int n = from; n <= to && n <= file->MaxRows; ++n)
        ++wanted;
    if (added < wanted) {
        std::string text = LoadLangString(1915);
        if (const size_t at = text.find("%d"); at != std::string::npos)
            text.replace(at, 2, std::to_string(added));
        m_host.Messages().Show(IUserMessages::Icon::Information, IUserMessages::Title::MainWindow, text);
    }
}
