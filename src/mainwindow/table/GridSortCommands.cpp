#include "mainwindow/table/GridSortCommands.h"

#include "mainwindow/EditDialogs.h"
#include "mainwindow/table/IGridHost.h"
#include "model/editing/RecordSort.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "records/closures/IClosureBracket.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QPoint>
#include <QProgressBar>

GridSortCommands::GridSortCommands(IGridHost &host, QWidget *menuParent, CellEditorClose closeEditor)
    : m_host(host), m_closeEditor(std::move(closeEditor))
{
    m_triditMenu = new QMenu(menuParent);
    m_triditMenu->setObjectName(QStringLiteral("TriditMenu"));
    QAction *byCode = m_triditMenu->addAction(QString());
    byCode->setObjectName(QStringLiteral("TriditMenu1"));
    QAction *byName = m_triditMenu->addAction(QString());
    byName->setObjectName(QStringLiteral("TriditMenu2"));
    QObject::connect(byCode, &QAction::triggered, m_triditMenu,
                     [this] { m_host.RunCommand([this] { TriditMenu1Click(); }); });
    QObject::connect(byName, &QAction::triggered, m_triditMenu,
                     [this] { m_host.RunCommand([this] { TriditMenu2Click(); }); });
}

void GridSortCommands::SetriditMenuClick()
{
    if (TSoubor *file = m_host.Files().ShownFile())
        SortCurrentFile(file->KeyColumn);
}

void GridSortCommands::SetriditButtonClick()
{
    TSoubor *file = m_host.Files().ShownFile();
    if (file == nullptr)
        return;
    if (file->Number != RegisterFile::Plu) {
        SetriditMenuClick();
        return;
    }
    // PLU: by code or by name, chosen under the button.
    m_host.PopupMenu(*m_triditMenu, m_host.SortChoicePoint());
}

void GridSortCommands::TriditMenu1Click()
{
    if (TSoubor *file = m_host.Files().ShownFile())
        SortCurrentFile(file->KeyColumn);
}

void GridSortCommands::TriditMenu2Click()
{
    // The PLU names: the key column stays the code.
    SortCurrentFile(2);
}

void GridSortCommands::SortCurrentFile(int keyColumn)
{
    TSoubor *file = m_host.Files().ShownFile();
    if (file == nullptr || keyColumn < 0)
        return;
    if (m_closeEditor)
        m_closeEditor();
    AutoClosureBracket pause(m_host.Closures());
    RunSortDialog(*file, keyColumn);
    if (TSoubory *set = m_host.Files().OpenSet())
        set->Modified = true;
    m_host.Files().ShowFile();
}

void GridSortCommands::SortFileByKey(TSoubor &file)
{
    if (file.KeyColumn >= 0)
        RunSortDialog(file, file.KeyColumn);
}

void GridSortCommands::RunSortDialog(TSoubor &file, int keyColumn)
{
    QElapsedTimer sinceStep;
    sinceStep.start();
    QProgressBar *bar = nullptr;
    TTrideniDialog dialog(
        [&](const std::function<void(int, int)> &progress) {
            RecordSort::SortByColumn(file, keyColumn, [&](int position, int maximum) {
                if (sinceStep.elapsed() >= 100) {
                    progress(position, maximum);
                    // Painted at once: the sort runs on, and no other event may be handled in
                    // its middle.
                    if (bar != nullptr)
                        bar->repaint();
                    sinceStep.restart();
                }
            });
        },
        m_host.DialogParent());
    bar = dialog.ProgressBar;
    dialog.exec();
}
