#pragma once

#include "mainwindow/commands/IBarcodeHost.h"

#include <QMetaObject>

#include <functional>
#include <memory>
#include <string>

class QTimer;
class TPort;

// The barcode reader of the main window: it owns the reader's port, opened while a PLU table
// (3, 20, 65) or the online PLU window is in front, and polls it on the timer the shell gives
// (BCRTimer). A scanned code goes to the online PLU window when that takes it, else it selects
// the PLU row that has it or adds a row after the cursor; a full table is never overwritten.
// A port that fails stops the reader until it is started again; nothing leaves a tick.
class BarcodeReader {
public:
    BarcodeReader(IBarcodeHost &host, QTimer &timer);
    ~BarcodeReader();
    BarcodeReader(const BarcodeReader &) = delete;
    BarcodeReader &operator=(const BarcodeReader &) = delete;

    // What the reader asks of the online PLU window; until that window is there, it is hidden.
    struct OnlinePluHooks {
        std::function<bool()> Visible;
        // True when the window took the code (visible with its PLU grid active).
        std::function<bool(const std::string &code)> TakeCode;
    };
    void SetOnlinePluHooks(OnlinePluHooks hooks) { m_onlinePlu = std::move(hooks); }
    const OnlinePluHooks &OnlinePlu() const { return m_onlinePlu; }

    // Whether the reader's port is the one the register link uses; the reader then never opens
    // it, so that it cannot take the port from the register. Set at each change of connection.
    void SetPortConflict(bool conflict) { m_portConflict = conflict; }
    bool PortConflict() const { return m_portConflict; }

    // True when something in front takes codes and the port is not the register's.
    bool TargetReady() const;
    // Opens the port and starts polling (when the settings have a reader and it is not running).
    void Start();
    void Stop();
    bool Running() const;
    // One poll of the reader (the BCRTimer tick).
    void Poll();
    // Where a scanned code goes in the shown PLU table: the row that has it is selected, else a
    // new row after the cursor gets it.
    void PutScannedCode(const std::string &code);

private:
    IBarcodeHost &m_host;
    QTimer &m_timer;
    std::unique_ptr<TPort> m_port;
    OnlinePluHooks m_onlinePlu;
    bool m_portConflict = false;
    QMetaObject::Connection m_tick;
};
