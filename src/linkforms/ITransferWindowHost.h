#pragma once

#include "link/TransferOrder.h"

#include <vector>

class TKomDialog;
class TModemLink;
class TSoubor;
class TSoubory;

// The shell's transfer window and link as other windows run their transfers over them: the
// window the program's transfers show, an order made the way the shell's own transfers go, and
// the modem link of the current connection.
class ITransferWindowHost {
public:
    virtual ~ITransferWindowHost() = default;

    // Null while the window is not made.
    virtual TKomDialog *TransferWindow() = 0;
    // The set's model and codes, the confirmation setting, the compare switch and the current
    // connection's network id; the caller adds what its command asks.
    virtual TransferOrder NewTransferOrder(const TSoubory &set, bool send, std::vector<TSoubor *> files) const = 0;
    virtual TModemLink &ModemLink() = 0;
};
