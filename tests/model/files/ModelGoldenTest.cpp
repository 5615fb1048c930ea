// The register files of every model against golden dumps under data/models. After a
// deliberate change of the file or model tables, regenerate them with
//   VITM_UPDATE_GOLDEN=1 build/bin/model_tests --gtest_filter='Models/ModelGolden.*'
// and review the difference before committing it.
#include "model/files/RegisterFileTable.h"
#include "model/files/TSoubory.h"
#include "platform/CodePage.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// The model names, plus "" for a set no model was applied to and a name that is no model.
const char BaseSet[] = "";
const char NoModel[] = "ECR 999X";

std::string Utf8(const std::string &cp1250)
{
    return platform::ToQ(cp1250).toUtf8().toStdString();
}

std::string Hex(int byte)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

std::string FileLine(const std::string &tag, const TSoubor &file)
{
    std::ostringstream out;
    out << tag << " " << (file.Number < 10 ? "0" : "") << file.Number << " max " << file.MaxRows << " fixed "
        << file.FixedColumns << " flags ";
    std::string flags;
    for (const auto &[on, letter] : {std::pair{file.SystemTable, 'S'},
                                     {file.RequiredRows, 'R'},
                                     {file.Editable, 'E'},
                                     {file.Numbered, 'N'},
                                     {file.EnquiryFirst, 'Q'},
                                     {file.PluFile, 'P'}})
        if (on)
            flags += letter;
    out << (flags.empty() ? "-" : flags) << " key " << file.KeyColumn << " interp "
        << InterpreterName(InterpreterKindOf(*file.Interpreter)) << " size " << file.Interpreter->RecordSize()
        << " switches " << (file.OptionSwitches ? file.OptionSwitches->RowCount() : 0) << " rows "
        << file.RowCount() << " cols";
    for (int c = 0; c < file.ColumnCount(); ++c) {
        const TSloupec &column = *file.GetColumn(c);
        out << " " << ColumnNotation({column.Type, column.Width, column.TextKind, column.DecimalExport});
    }
    out << " \"" << Utf8(file.Name) << "\"\n";
    return out.str();
}

std::string Dump(const std::string &model)
{
    TSoubory set;
    set.ModelName = model;
    if (model != BaseSet) {
        set.ApplyModel();
        set.ApplyModelKeyFunctions();
    }
    std::ostringstream out;
    out << "model \"" << model << "\" meridan " << set.Meridan << " logo " << set.LogoWidth << " ports "
        << set.PortCount << " line " << set.LineWidth << " features";
    for (int flag = 1; flag <= TSoubory::FeatureFlagCount; ++flag)
        if (set.Feature(flag))
            out << " " << flag;
    out << "\ncommands enq " << Hex(set.EnqCode()) << " dtx " << Hex(set.DtxCode()) << " drq "
        << Hex(set.DrqCode());
    set.Fiscal = true;
    out << " fiscal dtx " << Hex(set.DtxCode()) << " drq " << Hex(set.DrqCode()) << "\n";
    for (const TSoubor *file : set.Files())
        out << FileLine("file", *file);
    for (int i = 1; i <= TSoubory::NamedCopyCount; ++i)
        out << FileLine("copy" + std::to_string(i), *set.NamedCopy(i));
    return out.str();
}

std::string GoldenPath(const std::string &model)
{
    std::string name = model == BaseSet ? "no-model-applied" : model == NoModel ? "unknown-model" : model;
    for (char &c : name)
        if (!isalnum(static_cast<unsigned char>(c)) && c != '-')
            c = '_';
    return std::string(VITM_TEST_DATA_DIR) + "/models/" + name + ".txt";
}

std::vector<std::string> Cases()
{
    std::vector<std::string> cases = ModelNames();
    cases.push_back(BaseSet);
    cases.push_back(NoModel);
    return cases;
}

class ModelGolden : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST_P(ModelGolden, RegisterFilesMatchTheGoldenDump)
{
    const std::string dump = Dump(GetParam());
    const std::string path = GoldenPath(GetParam());
    const char *update = std::getenv("VITM_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        QDir().mkpath(QFileInfo(QString::fromUtf8(path)).absolutePath());
        testing_env::WriteFile(path, dump);
        GTEST_SKIP() << "golden file written: " << path;
    }
    ASSERT_TRUE(QFileInfo::exists(QString::fromUtf8(path)))
        << path << " is missing; see the head of this file";
    const std::string golden = testing_env::ReadFile(path);
    if (golden == dump)
        return;
    std::istringstream want(golden), got(dump);
    std::string a, b;
    int line = 0;
    while (true) {
        ++line;
        const bool moreA = static_cast<bool>(std::getline(want, a));
        const bool moreB = static_cast<bool>(std::getline(got, b));
        if (!moreA && !moreB)
            break;
        if (a != b || moreA != moreB) {
            ADD_FAILURE() << path << " line " << line << "\n  golden: " << (moreA ? a : "(end)")
                          << "\n  now:    " << (moreB ? b : "(end)");
            break;
        }
    }
}

TEST(ModelTable, EveryModelNameIsKnownAndUnique)
{
    const std::vector<std::string> names = ModelNames();
    EXPECT_EQ(names.size(), 21u);
    for (const std::string &name : names) {
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
        EXPECT_FALSE(FindModelDefinition(name).Names.empty()) << name;
    }
    EXPECT_TRUE(FindModelDefinition("ECR 707T").Names.empty()) << "names are compared whole";
}

INSTANTIATE_TEST_SUITE_P(Models, ModelGolden, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             std::string name = info.param.empty() ? "NoModelApplied" : info.param;
                             for (char &c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });
