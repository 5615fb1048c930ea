#pragma once

// The register files and the user rights that the code singles out, by name. A file is named
// by the register's own file number (the table of RegisterFileTable.h holds its layout), a
// right by its position 1..8 in a user's rights text. They are distinct types, so a file
// number cannot be asked for as a right, nor a right passed where a file is meant.

enum class RegisterFile : int {
    Departments = 1,
    DepartmentGroups = 2,
    Plu = 3,
    LinkPlu = 4,
    GroupPlu = 5,
    Clerks = 6,
    Cashiers = 7,
    Tenders = 8,
    PercentKeys = 10,
    PassCodes = 11,
    RegisterNumber = 12,
    PRegisters = 13, // system flags
    SRegister = 14,  // date, time and counters of the register
    Keyboard = 15,   // the key codes
    Currencies = 16,
    PRegisterReports = 18,
    PRegisterPrints = 19,
    PluClerks = 20,
    TcpIp = 21,
    ComPorts = 23,
    Messages = 24,
    LongPluNames = 25,
    ClerkRights = 26,
    MacroKeys = 27,
    Messages2 = 28,
    VatRates = 30,
    LogoMessages = 31, // the receipt header
    AdMessages = 32,
    CookingMessages = 40,
    OrderMessages = 41,
    GcpLogo = 42,
    KitchenFiles = 43,
    GraphicLogo = 44,
    PluStock = 65,
    LinkPluStock = 66,
    OnlineRequest = 67, // what the online PLU and table windows ask for
    DallasKeys = 68,
    FinancialDay = 70,
    FinancialTotal = 71,
    DepartmentsDay = 72,
    DepartmentsTotal = 73,
    PluDay = 74,
    PluTotal = 75,
    ClerkPlu = 76,
    LinkPluDay = 77,
    LinkPluTotal = 78,
    ClerksDay = 79,
    ClerksTotal = 80,
    CashiersDay = 81,
    CashiersTotal = 82,
    Hourly = 83,
    InDrawer = 84,
    ShortFinancial = 85,
    Journal = 87,
    OnlineJournal = 88,
    OpenTables = 89,
    OnlinePlu = 90,
    OpenTableDetail = 91,
};

// The register's number of a file.
constexpr int FileNo(RegisterFile file)
{
    return static_cast<int>(file);
}

// A file number held as int (TSoubor::Number, a number read from a record) compared with a
// name: file.Number == RegisterFile::Plu. The operator is found for != and both orders too.
constexpr bool operator==(int number, RegisterFile file)
{
    return number == FileNo(file);
}

// The eight rights of a user, at their positions in the rights text.
enum class UserRight : int {
    Users = 1,         // managing users
    OnlineReport = 2,  // the online financial-report window
    OnlineJournal = 3, // the online journal window
    OnlinePlu = 4,     // the online PLU window
    OnlineTables = 5,  // the online open-tables windows
    Resets = 6,        // sending resets, the journal reset
    Flash = 7,         // firmware upload
    Settings = 8,      // the settings and connection dialogs
};

// The position of a right in the rights text.
constexpr int RightNo(UserRight right)
{
    return static_cast<int>(right);
}
