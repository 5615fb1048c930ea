// The main window's commands that exchange register files with the register: send the current
// table, all tables or a group; receive the current table with the files it needs, all tables
// or a group; the reset requests. The lists and checks come from MainTransferRules; this file
// gathers the facts, asks the user and runs the transfer window.

#include "link/MainTransferRules.h"
#include "link/TPripojeni.h"
#include "linkforms/TKomDialog.h"
#include "mainwindow/ResetPages.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TOdeslPLUDialog.h"
#include "mainwindow/TPridatPLUDialog.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "model/files/TRadek.h"
#include "model/files/TSloupec.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "users/TManUser.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <map>

namespace {

using platform::ToQ;

constexpr int NoConnectionTextId = 1945;

// The facts the rules need of the open set's register files 1..99.
class FileFacts {
public:
    explicit FileFacts(const TSoubory *set)
    {
        if (set == nullptr)
            return;
        for (const TSoubor *file : set->Files()) {
            if (file->ResetFlag || file->Number < 1 || file->Number > 99)
                continue;
            m_facts[file->Number] = {file->Number,      file->Group,        file->Editable,
                                     file->SystemTable, file->RequiredRows, file->RowCount()};
        }
    }
    TransferFileLookup Lookup() const
    {
        return [this](int number) -> const TransferFileFacts * {
            const auto it = m_facts.find(number);
            return it == m_facts.end() ? nullptr : &it->second;
        };
    }

private:
    std::map<int, TransferFileFacts> m_facts;
};

std::string Joined(const std::vector<int> &ids)
{
    std::string text;
    for (int id : ids) {
        if (!text.empty())
            text += "\n\n";
        text += LoadLangString(id);
    }
    return text;
}

constexpr int NetworkInitReset = 18; // the last reset command: initialise the network

} // namespace

void TMainForm::ConnectTransferCommands()
{
    const auto bind = [this](ActionId id, std::function<void()> command) {
        connect(m_actions.at(id), &QAction::triggered, this, [this, command] { RunCommand(command); });
    };
    bind(ActionId::OdeslatMenu, [this] { OdeslatButtonClick(); });
    bind(ActionId::NacistMenu, [this] { NacistButtonClick(); });
    bind(ActionId::OdeslatVseMenu, [this] { SendTables(0); });
    bind(ActionId::NacistVseMenu, [this] { ReceiveTables(0); });
    bind(ActionId::ProgrOdeslatMenu, [this] { SendTables(1); });
    bind(ActionId::SystemOdeslatMenu, [this] { SendTables(3); });
    bind(ActionId::ProgrNacistMenu, [this] { ReceiveTables(1); });
    bind(ActionId::RepNacistMenu, [this] { ReceiveTables(2); });
    bind(ActionId::SystemNacistMenu, [this] { ReceiveTables(3); });
    bind(ActionId::PridatPLUMenu, [this] { PridatPLUButtonClick(); });
    connect(m_buttons.at(ButtonId::OdeslatVseButton), &QToolButton::clicked, m_actions.at(ActionId::OdeslatVseMenu), &QAction::trigger);
    connect(m_buttons.at(ButtonId::NacistVseButton), &QToolButton::clicked, m_actions.at(ActionId::NacistVseMenu), &QAction::trigger);
    connect(m_buttons.at(ButtonId::NacistRAMButton), &QToolButton::clicked, this,
            [this] { RunCommand([this] { NacistRAMButtonClick(); }); });
    connect(m_buttons.at(ButtonId::OdeslatBinDataButton), &QToolButton::clicked, this,
            [this] { RunCommand([this] { OdeslatBinDataButtonClick(); }); });

    m_resetPages = new ResetPages(
        this, [this](int tag) { RunCommand([this, tag] { Res1ButtonClick(tag); }); },
        [this]() -> const TSoubory * { return m_openSet.get(); });
    AddResetPage(0, {m_resetPages->Res1Panel, {}});
    AddResetPage(1, {m_resetPages->Res2Panel, {}});

    AskPluSendMode = [this](bool &updateMode) {
        TOdeslPLUDialog form(this);
        form.PrepareForSend();
        if (form.exec() != QDialog::Accepted)
            return false;
        updateMode = form.UpdateMode();
        return true;
    };
}

// --- Running the transfer window --------------------------------------------------------------

TransferOrder TMainForm::NewTransferOrder(const TSoubory &set, bool send, std::vector<TSoubor *> files) const
{
    TransferOrder order = TransferOrder::For(set, send, std::move(files));
    // A command without a model code of its own goes on with the one the last transfer left.
    order.ModelCode = m_komDialog->Results().ModelCode;
    order.AutoStart = m_nastaveni.NotConfirm;
    order.CompareMode = m_options.CompareMode;
    if (const TPripojeni *connection = m_nastaveni.CurrentConnection())
        order.Irc = connection->IRC;
    // A keyboard sent asks for the key in the position its table needs.
    if (send && std::any_of(order.Files.begin(), order.Files.end(),
                            [](const TSoubor *f) { return !f->ResetFlag && f->Number == RegisterFile::Messages2; }))
        order.Options.KeyOffRequirement = LoadLangString(1065);
    return order;
}

std::optional<TransferResults> TMainForm::RunTransfer(const TransferOrder &order)
{
    if (!CheckCommunicationFree())
        return std::nullopt;
    // The network id comes from the chosen connection; without one nothing may go out.
    if (m_nastaveni.CurrentConnection() == nullptr) {
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(LoadLangString(NoConnectionTextId)));
        return std::nullopt;
    }
    CommBusyScope busy(*this);
    return m_komDialog->Run(order, m_nastaveni);
}

bool TMainForm::CheckBeforeSend(TSoubor &file, bool updateMode, bool showFile)
{
    const TValidationResult found = file.Validate();
    const int order =
        found.Code == 0 ? file.CheckKeyOrder(file.Number == RegisterFile::Plu && updateMode) : 0;
    if (found.Code == 0 && order == 0)
        return true;
    if (showFile)
        SelectFileNode(file.Number);

    int gridRow = -1;
    int gridColumn = -1;
    std::string text;
    if (found.Code != 0) {
        text = Joined(TSoubor::ValidationMessageIds(found.Code));
        gridRow = found.Row + 1;
        gridColumn = found.Column;
    } else {
        std::string title;
        const GridCoordinates &grid = m_fileModel->Grid();
        if (CurrentFile == &file && !m_gridShowsReport)
            title = platform::FromQ(
                m_fileModel->headerData(grid.ModelColumn(file.KeyColumn), Qt::Horizontal).toString());
        if (title.empty())
            if (const TSloupec *column = file.GetColumn(file.KeyColumn))
                title = column->Caption;
        if (order < 0) {
            text = LoadLangString(98) + " \"" + title + "\".\n\n" + LoadLangString(99);
            gridRow = -order + 1;
        } else {
            text = LoadLangString(100);
            if (const size_t at = text.find("%s"); at != std::string::npos)
                text.replace(at, 2, title);
            gridRow = order + 1;
        }
        gridColumn = file.KeyColumn;
    }
    widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(text));

    // The offending cell, when the grid shows the file and the cell lies inside it.
    if (CurrentFile == &file && !m_gridShowsReport) {
        const GridCoordinates &grid = m_fileModel->Grid();
        QModelIndex current = m_dataGrid->currentIndex();
        int row = current.isValid() ? current.row() : 0;
        int column = current.isValid() ? current.column() : 0;
        if (gridRow >= grid.TitleRows() && gridRow < grid.TitleRows() + m_fileModel->rowCount())
            row = grid.ModelRow(gridRow);
        if (gridColumn >= grid.LeadingColumns() && gridColumn < m_fileModel->GridColumnCount())
            column = grid.ModelColumn(gridColumn);
        const QModelIndex index = m_fileModel->index(row, column);
        if (index.isValid())
            m_dataGrid->setCurrentIndex(index);
    }
    return false;
}

void TMainForm::SelectFileNode(int fileNumber)
{
    if (m_openSet == nullptr || m_openSet->GetSoubor(fileNumber) == nullptr)
        return;
    if (QTreeWidgetItem *node = FileNode(fileNumber))
        m_fileTree->setCurrentItem(node);
}

void TMainForm::AskPluReadBack()
{
    const std::string text = LoadLangString(101) + "\n\n" + LoadLangString(102);
    if (widgets::AskYesNo(this, ToQ(LoadLangString(236)), ToQ(text), QMessageBox::Yes))
        NacistButtonClick();
}

void TMainForm::AfterReceive(const TransferResults &results)
{
    const main_transfer::VariantAdoption adoption =
        main_transfer::AdoptModelVariant(m_openSet->ModelName, m_openSet->ModelVariant, results.ModelCode);
    if (adoption.Changed) {
        m_openSet->ModelVariant = adoption.Code;
        if (adoption.RebuildKeyboard)
            m_openSet->BuildDefaultKeyboard();
    }
    if (CurrentFile != nullptr)
        ShowFile();
    m_openSet->Modified = true;
}

// --- Commands -------------------------------------------------------------------------------------

void TMainForm::OdeslatButtonClick()
{
    if (CurrentFile == nullptr || m_openSet == nullptr || CurrentFile->ResetFlag)
        return;
    AutoClosureBracket bracket(*this);
    TSoubor &file = *CurrentFile;
    if (!CurrentUser().CanAccessFile(file.Number)) {
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(LoadLangString(759)));
        return;
    }
    bool updateMode = false;
    if (file.Number == RegisterFile::Plu && !AskPluSendMode(updateMode))
        return;
    if (!CheckBeforeSend(file, updateMode, false))
        return;

    const FileFacts facts(m_openSet.get());
    std::vector<TSoubor *> files;
    for (int number : main_transfer::SendCurrentList(facts.Lookup(), file.Number))
        files.push_back(number == file.Number ? &file : m_openSet->GetSoubor(number));
    TransferOrder order = NewTransferOrder(*m_openSet, true, std::move(files));
    order.ModelCode = m_openSet->ModelVariant;
    order.Options.PluUpdateMode = updateMode;
    const std::optional<TransferResults> results = RunTransfer(order);
    if (!results || file.Number != RegisterFile::Plu)
        return;
    if (main_transfer::AsksPluReadBack(results->Finished, results->ErrorCount, updateMode, m_nastaveni.AktualPLU))
        AskPluReadBack();
}

void TMainForm::SendTables(int group)
{
    if (m_openSet == nullptr)
        return;
    AutoClosureBracket bracket(*this);
    bool updateMode = false;
    if ((group == 0 || group == 1) && CurrentUser().CanAccessFile(FileNo(RegisterFile::Plu)) &&
        !AskPluSendMode(updateMode))
        return;

    const FileFacts facts(m_openSet.get());
    const std::vector<int> eligible = main_transfer::SendAllEligible(facts.Lookup(), group, m_nastaveni.SendSystem);
    for (int number : eligible)
        if (!CheckBeforeSend(*m_openSet->GetSoubor(number), updateMode, true))
            return;

    std::vector<TSoubor *> files;
    for (int number : eligible)
        if (CurrentUser().CanAccessFile(number))
            files.push_back(m_openSet->GetSoubor(number));
    if (files.empty()) {
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(LoadLangString(764)));
        return;
    }
    WriteCommLog("Budu odesilat");
    for (const TSoubor *file : files)
        WriteCommLog(file->Name);
    WriteCommLog("Budu odesilat");
    TransferOrder order = NewTransferOrder(*m_openSet, true, std::move(files));
    order.ModelCode = m_openSet->ModelVariant;
    order.Options.PluUpdateMode = updateMode;
    order.Options.ShortTimeoutTags = main_transfer::ShortTimeoutTags(m_openSet->ModelName);
    RunTransfer(order);
}

void TMainForm::NacistButtonClick()
{
    if (CurrentFile == nullptr || m_openSet == nullptr || CurrentFile->ResetFlag)
        return;
    AutoClosureBracket bracket(*this);
    TSoubor &file = *CurrentFile;
    if (!CurrentUser().CanReceiveFile(file.Number, file.Group)) {
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(LoadLangString(759)));
        return;
    }
    if (!CheckCommunicationFree())
        return;
    const FileFacts facts(m_openSet.get());
    std::vector<TSoubor *> files;
    for (int number : main_transfer::ReceiveCurrentList(facts.Lookup(), file.Number))
        files.push_back(number == file.Number ? &file : m_openSet->GetSoubor(number));
    TransferOrder order = NewTransferOrder(*m_openSet, false, std::move(files));
    order.ModelCode = 0;
    if (const std::optional<TransferResults> results = RunTransfer(order))
        AfterReceive(*results);
}

void TMainForm::ReceiveTables(int group)
{
    if (m_openSet == nullptr)
        return;
    AutoClosureBracket bracket(*this);
    if (!CheckCommunicationFree())
        return;
    WriteCommLog("Budu nacitat");
    const FileFacts facts(m_openSet.get());
    main_transfer::ReceiveAllOptions options;
    options.LoadReports = m_nastaveni.LoadReports;
    options.LoadSystem = m_nastaveni.LoadSystem;
    options.CanReceive = [this](int number, int fileGroup) { return CurrentUser().CanReceiveFile(number, fileGroup); };
    const std::vector<int> taken = main_transfer::ReceiveAllTaken(facts.Lookup(), group, options);
    std::vector<TSoubor *> files;
    for (int number : main_transfer::ReceiveAllList(facts.Lookup(), group, options)) {
        TSoubor *file = m_openSet->GetSoubor(number);
        if (std::find(taken.begin(), taken.end(), number) != taken.end())
            WriteCommLog(file->Name);
        files.push_back(file);
    }
    WriteCommLog("Konec");
    TransferOrder order = NewTransferOrder(*m_openSet, false, std::move(files));
    order.ModelCode = 0;
    order.Options.ShortTimeoutTags = main_transfer::ShortTimeoutTags(m_openSet->ModelName);
    if (const std::optional<TransferResults> results = RunTransfer(order))
        AfterReceive(*results);
}

void TMainForm::PridatPLUButtonClick()
{
    if (m_openSet == nullptr || CurrentFile == nullptr ||
        CurrentFile != m_openSet->GetSoubor(RegisterFile::Plu))
        return;
    AutoClosureBracket bracket(*this);
    if (!CurrentUser().CanAccessFile(FileNo(RegisterFile::Plu))) {
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(LoadLangString(759)));
        return;
    }
    TSoubor &plu = *CurrentFile;
    TSoubor *newPlu = m_openSet->NamedCopy(TSoubory::CopyNewPlu);
    if (newPlu == nullptr)
        return;
    const auto columnLabel = [&plu](int column) {
        const TSloupec *c = plu.GetColumn(column);
        return ToQ(c ? c->Caption : std::string()).trimmed() + QStringLiteral(":");
    };
    TPridatPLUDialog form(this);
    for (int i = 0; i < 14; ++i)
        form.Labels[i]->setText(columnLabel(i + 1));
    const bool withPrice = plu.ColumnCount() > 15;
    form.Labels[14]->setVisible(withPrice);
    form.Edits[14]->setVisible(withPrice);
    if (withPrice)
        form.Labels[14]->setText(columnLabel(15));
    form.Edits[0]->setText(QStringLiteral("0"));
    form.Edits[1]->clear();
    form.Edits[2]->setText(QStringLiteral("0"));
    form.Edits[3]->setText(QStringLiteral("0"));
    if (form.exec() != QDialog::Accepted)
        return;

    if (newPlu->RowCount() == 0)
        newPlu->AddRow(-1, "");
    TRadek &row = newPlu->Row(0);
    row.SetCell(0, "1");
    for (int i = 1; i <= 14 && i < newPlu->ColumnCount(); ++i)
        row.SetCell(i, platform::FromQ(form.Edits[i - 1]->text()));
    if (newPlu->ColumnCount() > 15)
        row.SetCell(15, form.PriceText());
    // No cell may hold the data file's field separator.
    for (int i = 1; i < newPlu->ColumnCount(); ++i) {
        if (row.GetCell(i).find(m_openSet->Separator) != std::string::npos) {
            std::string text = LoadLangString(1907);
            if (const size_t at = text.find("%s"); at != std::string::npos)
                text.replace(at, 2, std::string(1, m_openSet->Separator));
            widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(text));
            return;
        }
    }
    // The row goes through the same checks as a table: a malformed price or a separator in
    // the name must not reach the register.
    if (!CheckBeforeSend(*newPlu, true, false))
        return;

    TransferOrder order = NewTransferOrder(*m_openSet, true, {newPlu});
    order.Options.PluUpdateMode = true;
    const std::optional<TransferResults> results = RunTransfer(order);
    if (!results)
        return;
    if (main_transfer::AsksPluReadBack(results->Finished, results->ErrorCount, true, m_nastaveni.AktualPLU))
        AskPluReadBack();
}

void TMainForm::OdeslatPLUButtonClick()
{
    if (m_openSet == nullptr)
        return;
    AutoClosureBracket bracket(*this);
    if (!CurrentUser().CanAccessFile(FileNo(RegisterFile::Plu))) {
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(LoadLangString(759)));
        return;
    }
    CloseCellEditor();
    if (!CheckCommunicationFree())
        return;
    if (CurrentFile == nullptr || CurrentFile != m_openSet->GetSoubor(RegisterFile::Plu) ||
        m_fileModel == nullptr)
        return;
    const int record = m_fileModel->Grid().FromIndex(m_dataGrid->currentIndex()).Row - 1;
    if (record < 0 || record >= CurrentFile->RowCount())
        return;
    TSoubor *newPlu = m_openSet->NamedCopy(TSoubory::CopyNewPlu);
    if (newPlu == nullptr)
        return;
    if (newPlu->RowCount() == 0)
        newPlu->AddRow(-1, "");
    const TRadek &source = CurrentFile->Row(record);
    TRadek &row = newPlu->Row(0);
    row.SetCell(0, "1");
    for (int i = 1; i < CurrentFile->ColumnCount() && i < newPlu->ColumnCount(); ++i)
        row.SetCell(i, source.GetCell(i));
    // A cell that an import or an older file let through invalid must not reach the register.
    if (!CheckBeforeSend(*newPlu, true, false))
        return;

    TransferOrder order = NewTransferOrder(*m_openSet, true, {newPlu});
    order.Options.PluUpdateMode = true;
    RunTransfer(order);
}

void TMainForm::F21InitButtonClick()
{
    if (m_openSet == nullptr)
        return;
    AutoClosureBracket bracket(*this);
    // The initialisation is a reset like any other: it needs the right to send resets.
    if (!CurrentUser().HasRight(UserRight::Resets)) {
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(LoadLangString(759)));
        return;
    }
    TSoubor *init = m_openSet->ResetCommand(NetworkInitReset);
    if (init == nullptr)
        return;
    RunTransfer(NewTransferOrder(*m_openSet, true, {init}));
}

void TMainForm::Res1ButtonClick(int tag)
{
    if (m_openSet == nullptr)
        return;
    AutoClosureBracket bracket(*this);
    if (!CurrentUser().HasRight(UserRight::Resets)) {
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(LoadLangString(759)));
        return;
    }
    std::vector<TSoubor *> resets;
    for (int k : main_transfer::ResetRange(tag, m_openSet->Fiscal, m_openSet->ModelName))
        if (TSoubor *reset = m_openSet->ResetCommand(k))
            resets.push_back(reset);
    if (resets.empty())
        return;
    RunTransfer(NewTransferOrder(*m_openSet, true, std::move(resets)));
}
