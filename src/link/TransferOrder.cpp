/*
 * Builds a transfer's order from a file set and turns an order into the engine's job.
 * TransferSetCodes::Of copies the set's mode flags and command bytes, For wraps them with the
 * files, direction and model name, and MakeTransferJob flattens the order, its codes and its
 * options into one TransferJob, taking two flags from the settings.
 */
#include "link/TransferOrder.h"

#include "link/TNastaveni.h"
#include "model/files/TSoubory.h"

#include <utility>

TransferSetCodes TransferSetCodes::Of(const TSoubory &set)
{
    TransferSetCodes codes;
    codes.MeridanMode = set.Meridan;
    codes.Fiscal = set.Fiscal;
    codes.EnqCode = set.EnqCode();
    codes.DrqCode = set.DrqCode();
    codes.DtxCode = set.DtxCode();
    return codes;
}

TransferOrder TransferOrder::For(const TSoubory &set, bool send, std::vector<TSoubor *> files)
{
    TransferOrder order;
    // The vector is moved in, so the caller gives up its list; only the TSoubor pointers travel,
    // not the files.
    order.Files = std::move(files);
    order.SendMode = send;
    order.ModelName = set.ModelName;
    order.Codes = TransferSetCodes::Of(set);
    return order;
}

TransferJob MakeTransferJob(const TransferOrder &order, const TNastaveni *settings)
{
    TransferJob job;
    // Copied, so the order and the job hold the same pointers in the same transfer order.
    job.Files = order.Files;
    job.SendMode = order.SendMode;
    job.ModelName = order.ModelName;
    job.ModelCode = order.ModelCode;
    job.MeridanMode = order.Codes.MeridanMode;
    job.Fiscal = order.Codes.Fiscal;
    job.EnqCode = order.Codes.EnqCode;
    job.DrqCode = order.Codes.DrqCode;
    job.DtxCode = order.Codes.DtxCode;
    job.Irc = order.Irc;
    // IrcNet comes from the settings while Irc, the address, comes from the order, so a job can
    // carry a nonzero Irc with IrcNet false.
    job.IrcNet = settings != nullptr && settings->IRC;
    job.Overflow = settings != nullptr && settings->Overflow;
    // AutoStart is not copied: it only decides whether the transfer window waits for its Start
    // button.
    job.CompareMode = order.CompareMode;
    job.ContinueOnError = order.Options.ContinueOnError;
    job.SendAllRows = order.Options.SendAllRows;
    job.PluUpdateMode = order.Options.PluUpdateMode;
    job.JournalLineLimit = order.Options.JournalLineLimit;
    job.AllowReset17 = order.Options.AllowReset17;
    job.ShortTimeoutTags = order.Options.ShortTimeoutTags;
    job.AskKeyNotOff = order.Options.AskKeyNotOff;
    job.KeyOffRequirement = order.Options.KeyOffRequirement;
    job.Silent = order.Options.Silent;
    return job;
}
