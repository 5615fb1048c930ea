#include "mainwindow/commands/BarcodeReader.h"

#include "link/BarcodeBurst.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "mainwindow/editing/BarcodeRows.h"
#include "model/editing/RowCommands.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "records/IUserMessages.h"

#include <QTimer>

#include <algorithm>
#include <exception>

namespace {

// How long the status bar says that a scanned code found no room.
constexpr int kTableFullMessageMs = 5000;
// UI string: a scanned code that no row has, while the table holds its maximum of rows.
constexpr int TableFullStringId = 1980;

} // namespace

BarcodeReader::BarcodeReader(IBarcodeHost &host, QTimer &timer) : m_host(host), m_timer(timer)
{
    m_tick = QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { Poll(); });
}

BarcodeReader::~BarcodeReader()
{
    QObject::disconnect(m_tick);
    Stop();
}

bool BarcodeReader::Running() const { return m_port != nullptr && m_timer.isActive(); }

bool BarcodeReader::TargetReady() const
{
    if (m_portConflict)
        return false;
    if (m_onlinePlu.Visible && m_onlinePlu.Visible())
        return true;
    const TSoubor *file = m_host.Files().ShownFile();
    return file != nullptr && BarcodeRows::IsPluTable(file->Number);
}

void BarcodeReader::Start()
{
    // A reader on the register link's port would take the port from the register.
    if (!m_host.Settings().BCR || m_timer.isActive() || m_portConflict)
        return;
    Stop();
    auto port = std::make_unique<TPort>();
    try {
        port->Open(m_host.Settings(), PortKindBarcode);
    } catch (const std::exception &e) {
        m_host.Messages().Show(IUserMessages::Icon::Warning, IUserMessages::Title::MainWindow, e.what());
        return;
    }
    m_port = std::move(port);
    m_timer.start();
}

void BarcodeReader::Stop()
{
    m_timer.stop();
    if (m_port)
        m_port->Close();
    m_port.reset();
}

void BarcodeReader::Poll()
{
    if (!m_port || !m_port->IsOpen())
        return;
    try {
        std::string code = BarcodeBurst::StripLeadingZeros(BarcodeBurst::Read(*m_port));
        if (!code.empty() && m_onlinePlu.TakeCode && m_onlinePlu.TakeCode(code))
            code.clear();
        const TSoubor *file = m_host.Files().ShownFile();
        if (!code.empty() && file != nullptr && BarcodeRows::IsPluTable(file->Number))
            PutScannedCode(code);
    } catch (const std::exception &e) {
        // A reader that fails stays off until it is started again.
        Stop();
        m_host.Messages().Show(IUserMessages::Icon::Warning, IUserMessages::Title::MainWindow, e.what());
        return;
    }
    if (!TargetReady())
        Stop();
}

void BarcodeReader::PutScannedCode(const std::string &code)
{
    TSoubor *shown = m_host.Files().ShownFile();
    if (shown == nullptr)
        return;
    TSoubor &file = *shown;
    const IBarcodeHost::Cell current = m_host.CurrentCell();
    if (const int row = BarcodeRows::FindRow(file, code); row >= 0) {
        m_host.SelectCell(row + 1, current.Column >= 0 ? current.Column : 1);
        return;
    }
    const int gridRow = std::max(0, current.Row);
    // As the insert command: a new record after the current one, appended to an empty table.
    const int index = std::clamp(gridRow, 0, file.RowCount());
    file.GridRow = gridRow;
    file.GridColumn = 1;
    if (!RowCommands::Insert(file, gridRow)) {
        // The table is full: nothing is overwritten, the code is only reported.
        std::string text = LoadLangString(TableFullStringId);
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, code);
        m_host.ShowStatusMessage(text, kTableFullMessageMs);
        return;
    }
    file.GridRow = index + 1;
    file.Row(index).SetCell(1, code);
    if (file.Number == RegisterFile::Plu)
        WriteCommLog("PLU Pridavam radek " + std::to_string(index + 1));
    if (TSoubory *set = m_host.Files().OpenSet())
        set->Modified = true;
    m_host.Files().ShowFile();
}
