#pragma once

#include "link/RegisterLinkProtocol.h"

#include <cstdint>
#include <string>
#include <vector>

class TNastaveni;
class TSoubor;
class TSoubory;

// The mode and command bytes a transfer takes from the file set (what SetupTransfer reads).
struct TransferSetCodes {
    bool MeridanMode = false;
    bool Fiscal = false;
    std::uint8_t EnqCode = 0;
    std::uint8_t DrqCode = 0;
    std::uint8_t DtxCode = 0;

    static TransferSetCodes Of(const TSoubory &set);
};

// The flags a caller may set after SetupTransfer; SetupTransfer puts them back to these values.
struct TransferOptions {
    bool ContinueOnError = true;
    bool SendAllRows = true;
    bool PluUpdateMode = false; // the PLU file goes with file byte 03h instead of 61h
    std::int32_t JournalLineLimit = -1;
    bool AllowReset17 = false;
    std::string ShortTimeoutTags;
    bool AskKeyNotOff = false;
    std::string KeyOffRequirement;
    bool Silent = false;
};

// One transfer as its caller orders it: the files, the direction, the model, the set's codes,
// the network id to address and the options.
struct TransferOrder {
    std::vector<TSoubor *> Files; // not owned; in transfer order
    bool SendMode = false;
    std::string ModelName;
    std::int32_t ModelCode = 0; // send: the set's model code
    TransferSetCodes Codes;
    int Irc = 0; // the register's number in the IRC net, 0..255
    bool CompareMode = false;
    TransferOptions Options;
};

// The engine's job for an order under the settings (their IRC-net and overflow flags; none
// for nullptr). The transfer window and the silent transfer both build their jobs here.
TransferJob MakeTransferJob(const TransferOrder &order, const TNastaveni *settings);
