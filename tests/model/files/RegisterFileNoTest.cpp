#include "model/files/RegisterFileNo.h"
#include "model/files/RegisterFileTable.h"
#include "model/files/TSoubory.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

// A file name and a right are not numbers of each other's kind: asking the set for a right,
// or comparing a right with a file number, does not compile.
template <typename Key>
concept NamesAFile = requires(TSoubory &set, Key key) {
    set.GetSoubor(key);
    set.JournalCopy(key);
};
template <typename A, typename B>
concept Comparable = requires(A a, B b) {
    a == b;
    a != b;
    b == a;
};
static_assert(!std::is_convertible_v<RegisterFile, int>);
static_assert(!std::is_convertible_v<UserRight, int>);
static_assert(!std::is_convertible_v<int, RegisterFile>);
static_assert(NamesAFile<RegisterFile>);
static_assert(!NamesAFile<UserRight>);
static_assert(Comparable<int, RegisterFile>);
static_assert(!Comparable<int, UserRight>);
static_assert(!Comparable<RegisterFile, UserRight>);

namespace {

std::string Layout(const RegisterFileDefinition &file)
{
    std::string text;
    for (const ColumnDefinition &column : file.Columns)
        text += (text.empty() ? "" : " ") + ColumnNotation(column);
    return text;
}

// Each name stands for the file of the register's table that it says: the caption there
// begins with the name's words, and a file without a caption is known by its columns.
struct NameCase {
    RegisterFile File;
    const char *Caption; // ASCII beginning of the caption; empty for a file without one
    const char *Columns; // checked for the files without a caption
    InterpreterKind Interpreter = InterpreterKind::Columns;
};

const NameCase kNames[] = {
    {RegisterFile::Departments, "Departments (", nullptr},
    {RegisterFile::DepartmentGroups, "Department group (", nullptr},
    {RegisterFile::Plu, "PLU (", nullptr},
    {RegisterFile::LinkPlu, "Link PLU (", nullptr},
    {RegisterFile::GroupPlu, "Group PLU (", nullptr},
    {RegisterFile::Clerks, "Clerk (", nullptr},
    {RegisterFile::Cashiers, "Cashier (", nullptr},
    {RegisterFile::Tenders, "Tender (", nullptr},
    {RegisterFile::PercentKeys, "Key   +%,-% (", nullptr},
    {RegisterFile::PassCodes, "Pass code (", nullptr},
    {RegisterFile::RegisterNumber, "Number od ECR (", nullptr},
    {RegisterFile::PRegisters, "P-Registrs (", nullptr},
    {RegisterFile::SRegister, "S-Registr (", nullptr},
    {RegisterFile::Keyboard, "Keyboard (", nullptr},
    {RegisterFile::Currencies, "FC key (", nullptr},
    {RegisterFile::PRegisterReports, "P-Registr reports (", nullptr},
    {RegisterFile::PRegisterPrints, "P-Registr prints (", nullptr},
    {RegisterFile::PluClerks, "PLU-cleark (", nullptr},
    {RegisterFile::TcpIp, "TCP/IP konfigurace (", nullptr},
    {RegisterFile::ComPorts, "COM ports (", nullptr},
    {RegisterFile::Messages, "Messages (", nullptr},
    {RegisterFile::LongPluNames, "Dlouh", nullptr},
    {RegisterFile::ClerkRights, "Clerk rights X/Z (", nullptr},
    {RegisterFile::MacroKeys, "Macro keys (", nullptr},
    {RegisterFile::Messages2, "Messages II (", nullptr},
    {RegisterFile::VatRates, "Rate VAT (", nullptr},
    {RegisterFile::LogoMessages, "Logo message (", nullptr},
    {RegisterFile::AdMessages, "AD message (", nullptr},
    {RegisterFile::CookingMessages, "Cooking message (", nullptr},
    {RegisterFile::OrderMessages, "Order message (", nullptr},
    {RegisterFile::GcpLogo, "GCP logo (", nullptr},
    {RegisterFile::KitchenFiles, "Kitchen files (", nullptr},
    {RegisterFile::GraphicLogo, "Grafical LOGO (", nullptr},
    {RegisterFile::PluStock, "PLU stock counter (", nullptr},
    {RegisterFile::LinkPluStock, "Link-PLU stock counter (", nullptr},
    {RegisterFile::OnlineRequest, "", "I2 B7 B2"},
    {RegisterFile::DallasKeys, "Clerk Key - DALLAS (", nullptr},
    {RegisterFile::FinancialDay, "Financial day (", nullptr},
    {RegisterFile::FinancialTotal, "Financial accumul. (", nullptr},
    {RegisterFile::DepartmentsDay, "Departments day (", nullptr},
    {RegisterFile::DepartmentsTotal, "Departments accumul. (", nullptr},
    {RegisterFile::PluDay, "PLU day (", nullptr},
    {RegisterFile::PluTotal, "PLU accumul. (", nullptr},
    {RegisterFile::ClerkPlu, "Clerk - PLU (", nullptr},
    {RegisterFile::LinkPluDay, "Link PLU day (", nullptr},
    {RegisterFile::LinkPluTotal, "Link PLU accumul. (", nullptr},
    {RegisterFile::ClerksDay, "Clerk day (", nullptr},
    {RegisterFile::ClerksTotal, "Cleark accumul. (", nullptr},
    {RegisterFile::CashiersDay, "Cashier day (", nullptr},
    {RegisterFile::CashiersTotal, "Cashier accumul. (", nullptr},
    {RegisterFile::Hourly, "Hourly report (", nullptr},
    {RegisterFile::InDrawer, "In-drawer report (", nullptr},
    {RegisterFile::ShortFinancial, "Short financial report (", nullptr},
    {RegisterFile::Journal, "Electr. Journale (", nullptr},
    {RegisterFile::OnlineJournal, "", "I2 H20 I2"},
    {RegisterFile::OpenTables, "Otev", nullptr},
    {RegisterFile::OnlinePlu, "", "I3 T5 B7 B7 B4 B1 B4", InterpreterKind::Report74},
    {RegisterFile::OpenTableDetail, "Detail otev", nullptr},
};

TEST(RegisterFileNames, EachNameIsTheFileOfTheTableItSays)
{
    for (const NameCase &c : kNames) {
        const int number = FileNo(c.File);
        const RegisterFileDefinition *file = FindRegisterFile(number);
        ASSERT_NE(file, nullptr) << "file " << number;
        const std::string caption = c.Caption;
        if (caption.empty()) {
            EXPECT_EQ(file->Caption, "") << "file " << number;
            EXPECT_EQ(Layout(*file), c.Columns) << "file " << number;
            EXPECT_EQ(file->Interpreter, c.Interpreter) << "file " << number;
        } else {
            EXPECT_EQ(file->Caption.substr(0, caption.size()), caption) << "file " << number;
        }
    }
}

TEST(RegisterFileNames, ANumberComparesWithItsNameOnly)
{
    const int plu = 3;
    EXPECT_TRUE(plu == RegisterFile::Plu);
    EXPECT_TRUE(RegisterFile::Plu == plu);
    EXPECT_FALSE(plu != RegisterFile::Plu);
    EXPECT_TRUE(plu != RegisterFile::LinkPlu);
    EXPECT_FALSE(0 == RegisterFile::Plu);
}

TEST(RegisterFileNames, TheSetGivesTheFileOfTheName)
{
    TSoubory set;
    set.ModelName = "ECR 707T/707TF";
    set.ApplyModel();
    for (const NameCase &c : kNames)
        EXPECT_EQ(set.GetSoubor(c.File), set.GetSoubor(FileNo(c.File))) << FileNo(c.File);
    ASSERT_NE(set.GetSoubor(RegisterFile::Keyboard), nullptr);
    EXPECT_EQ(set.GetSoubor(RegisterFile::Keyboard)->Number, 15);
    EXPECT_EQ(set.JournalCopy(RegisterFile::VatRates), set.JournalCopy(30));
    EXPECT_NE(set.JournalCopy(RegisterFile::VatRates), nullptr);
}

} // namespace
