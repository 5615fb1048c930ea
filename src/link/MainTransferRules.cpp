#include "link/MainTransferRules.h"

#include "model/files/RegisterFileNo.h"

#include <algorithm>

namespace main_transfer {

namespace {

constexpr int GroupReports = 2;
constexpr int GroupSystem = 3;

bool Contains(const std::vector<int> &list, int number)
{
    return std::find(list.begin(), list.end(), number) != list.end();
}

bool IsVariantModel(const std::string &modelName)
{
    return modelName == "ECR 512T/512TF" || modelName == "ECR 514T/514TF" || modelName == "ECR 707T/707TF" ||
           modelName == "ECR 708T/708TF" || modelName == "ECR 702T/702TF";
}

} // namespace

bool NeverInBulkTransfer(int number)
{
    return number == 25 || number == 67 || number == 69 || (number >= 86 && number <= 92);
}

std::vector<int> SendAllEligible(const TransferFileLookup &files, int group, bool sendSystem)
{
    std::vector<int> result;
    for (int number = 1; number <= 99; ++number) {
        const TransferFileFacts *file = files(number);
        if (file == nullptr || NeverInBulkTransfer(number))
            continue;
        if (group != 0 && file->Group != group)
            continue;
        if (file->RequiredRows && file->RowCount == 0)
            continue;
        if (!file->Editable)
            continue;
        if (file->SystemTable && !sendSystem && group != GroupSystem)
            continue;
        result.push_back(number);
    }
    return result;
}

std::vector<int> ReceiveAllTaken(const TransferFileLookup &files, int group, const ReceiveAllOptions &options)
{
    std::vector<int> result;
    for (int number = 1; number <= 99; ++number) {
        const TransferFileFacts *file = files(number);
        if (file == nullptr || NeverInBulkTransfer(number))
            continue;
        if (group != 0 && file->Group != group)
            continue;
        if (file->RequiredRows)
            continue;
        if (!file->Editable && !options.LoadReports && group != GroupReports)
            continue;
        if (options.CanReceive && !options.CanReceive(number, file->Group))
            continue;
        if (file->SystemTable && !options.LoadSystem && group != GroupSystem)
            continue;
        result.push_back(number);
    }
    return result;
}

std::vector<int> ReceiveAllList(const TransferFileLookup &files, int group, const ReceiveAllOptions &options)
{
    std::vector<int> result = ReceiveAllTaken(files, group, options);
    const size_t taken = result.size();
    for (size_t i = 0; i < taken; ++i)
        for (int companion : CompanionFiles(result[i]))
            if (files(companion) != nullptr && !Contains(result, companion))
                result.push_back(companion);
    return result;
}

std::vector<int> CompanionFiles(int number)
{
    switch (static_cast<RegisterFile>(number)) {
    case RegisterFile::FinancialDay:
    case RegisterFile::FinancialTotal:
        return {8, 16, 30};
    case RegisterFile::DepartmentsDay:
    case RegisterFile::DepartmentsTotal:
        return {1, 2};
    case RegisterFile::PluDay:
    case RegisterFile::PluTotal:
        return {3};
    case RegisterFile::ClerkPlu:
        return {3, 6, 20};
    case RegisterFile::LinkPluDay:
    case RegisterFile::LinkPluTotal:
        return {4};
    case RegisterFile::ClerksDay:
    case RegisterFile::ClerksTotal:
        return {6, 8};
    case RegisterFile::CashiersDay:
    case RegisterFile::CashiersTotal:
        return {7, 8};
    case RegisterFile::InDrawer:
        return {8};
    default:
        return {};
    }
}

std::vector<int> ReceiveCurrentList(const TransferFileLookup &files, int current)
{
    std::vector<int> result;
    const auto add = [&](int number) {
        if (files(number) != nullptr && !Contains(result, number))
            result.push_back(number);
    };
    for (int companion : CompanionFiles(current)) {
        const TransferFileFacts *file = files(companion);
        if (file != nullptr && file->RowCount == 0)
            add(companion);
    }
    add(current);
    if (current == 15) {
        add(8);
        add(40);
    } else if (current == 65) {
        add(3);
    }
    return result;
}

std::vector<int> SendCurrentList(const TransferFileLookup &files, int current)
{
    std::vector<int> result{current};
    if (current == 3) {
        const TransferFileFacts *longNames = files(25);
        if (longNames != nullptr && longNames->RowCount > 0)
            result.push_back(25);
    }
    return result;
}

std::string ShortTimeoutTags(const std::string &modelName)
{
    std::string tags;
    if (IsVariantModel(modelName))
        tags += "[43]";
    if (modelName == "ECR 707T/707TF" || modelName == "ECR 708T/708TF" || modelName == "ECR 702T/702TF")
        tags += "[21]";
    return tags;
}

std::vector<int> ResetRange(int tag, bool fiscal, const std::string &modelName)
{
    std::vector<int> range;
    if (tag >= 0 && tag <= 17) {
        range.push_back(tag);
    } else if (tag == -1) {
        if (!fiscal)
            range = {0, 1, 2, 17};
    } else if (tag == -2) {
        for (int k = fiscal ? 4 : 3; k <= 16; ++k)
            range.push_back(k);
    }
    if (modelName == "ECR 21T" || modelName == "ECR 22T/24T" || modelName == "KX-620/622")
        std::erase_if(range, [](int k) { return k == 12 || k == 13; });
    return range;
}

VariantAdoption AdoptModelVariant(const std::string &modelName, std::int32_t stored, std::int32_t reported)
{
    VariantAdoption result;
    result.Code = stored;
    if (reported == 0 || reported == stored)
        return result;
    std::int32_t code = reported;
    if (modelName == "ECR 702T/702TF" && (reported == 18 || reported == 19))
        code = reported + 4;
    else if (modelName == "ECR 707T/707TF" && (reported == 22 || reported == 23))
        code = reported - 4;
    result.Changed = code != stored;
    result.Code = code;
    result.RebuildKeyboard = result.Changed && IsVariantModel(modelName);
    return result;
}

bool AsksPluReadBack(bool finished, int errorCount, bool updateMode, bool aktualPlu)
{
    return finished && errorCount == 0 && updateMode && !aktualPlu;
}

} // namespace main_transfer
