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
    bool operator==(const TransferSetCodes &) const = default;
};

// What a caller may ask of a transfer beyond its files; these defaults are a plain transfer.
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

    bool operator==(const TransferOptions &) const = default;
};

// One transfer as its caller orders it: the files, the direction, the model, the set's codes,
// the network id to address and the options. The caller builds it whole (For, then its own
// fields) and hands it over as a value; the transfer window and the silent runner only read
// it, so no step between the caller and the engine puts a field back.
struct TransferOrder {
    std::vector<TSoubor *> Files; // not owned; in transfer order
    bool SendMode = false;
    std::string ModelName;
    std::int32_t ModelCode = 0; // send: the set's model code
    TransferSetCodes Codes;
    int Irc = 0; // the register's number in the IRC net, 0..255
    bool CompareMode = false; // "/COMPARE": a receive compares the register's rows with the table's
    bool AutoStart = false;   // the transfer window starts without waiting for its Start button
    TransferOptions Options;

    // The order of files of a set: the set's model name and codes; everything else as a plain
    // transfer (model code 0, network id 0, no compare).
    static TransferOrder For(const TSoubory &set, bool send, std::vector<TSoubor *> files);
    bool operator==(const TransferOrder &) const = default;
};

// The engine's job for an order under the settings (their IRC-net and overflow flags; none
// for nullptr). The transfer window and the silent transfer both build their jobs here.
TransferJob MakeTransferJob(const TransferOrder &order, const TNastaveni *settings);
