// modelexport: writes the register model definitions of the program as JSON, the format
// that the simulated register (tools/regsim) reads with --models.
//
//   modelexport [--output FILE]
//
// For every model name: the model codes its register answers, the brand, the logo width,
// the number of ports, and every register file the model has with its record size (check
// bytes included), maximum rows, interpreter and columns ("B7", "T18", "H1x" ...). The
// file sets are built the way the program builds them (construct, apply the model and its
// key functions), so the JSON follows the program. Exit status 0, 1 when the file cannot
// be written, 2 on a wrong command line.
#include "../common/ToolUsage.h"
#include "model/files/RegisterFileTable.h"
#include "model/files/TSoubory.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/FileSizeLimitSignal.h"

#include <QCoreApplication>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr char kUsageText[] = "usage: modelexport [--output FILE]\n";

// The codes a register of the model answers to an enquiry: the first is the plain model,
// a second one the fiscal variant; the rest are accepted as the same model.
struct ModelCodes {
    int code;
    int fiscalCode; // 0 none
    std::vector<int> accepted;
};

const std::map<std::string, ModelCodes> &Codes()
{
    static const std::map<std::string, ModelCodes> codes = {
        {"ECR 511T", {2, 0, {1, 2}}},
        {"ECR 21T", {13, 0, {13}}},
        {"ECR 22T/24T", {15, 0, {15}}},
        {"ECR 512T/512TF", {11, 12, {11, 12}}},
        {"ECR 514T/514TF", {16, 17, {16, 17}}},
        {"ECR 707T/707TF", {18, 19, {18, 19, 22, 23}}},
        {"ECR 702T/702TF", {22, 23, {22, 23, 18, 19}}},
        {"ECR 708T/708TF", {20, 21, {20, 21}}},
        {"ECR 538F", {7, 0, {7, 8, 9}}},
        {"ECR 903F", {8, 0, {8, 7, 9}}},
        {"ECR 904F", {9, 0, {9, 7, 8}}},
        {"ECR 815", {3, 0, {3}}},
        {"ECR 841/841R", {5, 0, {5, 6}}},
        {"ECR 906F", {10, 0, {10}}},
        {"ECR 841F", {14, 0, {14}}},
        {"KX-620/622", {8, 0, {8}}},
        {"KX-2748F", {1, 0, {1}}},
        {"KX-2736F", {2, 0, {2}}},
        {"KX-2730F", {3, 0, {3}}},
        {"KX-2730S", {4, 0, {4}}},
        {"KX-2736S", {5, 0, {5}}},
    };
    return codes;
}

std::string Quoted(const std::string &cp1250)
{
    const std::string utf8 = platform::ToQ(cp1250).toUtf8().toStdString();
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x",
                          static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string IntList(const std::vector<int> &values)
{
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i)
        out += (i ? ", " : "") + std::to_string(values[i]);
    return out + "]";
}

std::string ModelJson(const std::string &name)
{
    TSoubory set;
    set.ModelName = name;
    set.ApplyModel();
    set.ApplyModelKeyFunctions();

    std::string out = "    " + Quoted(name) + ": {\n";
    const auto codes = Codes().find(name);
    if (codes != Codes().end()) {
        out += "      \"model_code\": " + std::to_string(codes->second.code) + ",\n";
        if (codes->second.fiscalCode)
            out += "      \"fiscal_model_code\": " + std::to_string(codes->second.fiscalCode) + ",\n";
        out += "      \"model_codes\": " + IntList(codes->second.accepted) + ",\n";
    }
    out += std::string("      \"meridan\": ") + (set.Meridan ? "true" : "false") + ",\n";
    out += "      \"logo_width\": " + std::to_string(set.LogoWidth) + ",\n";
    out += "      \"ports\": " + std::to_string(set.PortCount) + ",\n";
    out += "      \"files\": {\n";
    const std::vector<TSoubor *> files = set.Files();
    for (size_t i = 0; i < files.size(); ++i) {
        const TSoubor &file = *files[i];
        const RegisterFileDefinition *def = FindRegisterFile(file.Number);
        std::string columns;
        for (int c = 0; c < file.ColumnCount(); ++c) {
            const TSloupec &column = *file.GetColumn(c);
            columns +=
                (c ? ", " : "") +
                Quoted(ColumnNotation({column.Type, column.Width, column.TextKind, column.DecimalExport}));
        }
        const char *interpreter = InterpreterName(InterpreterKindOf(*file.Interpreter));
        out += "        \"" + std::to_string(file.Number) +
               "\": {\"record_size\": " + std::to_string(file.Interpreter->RecordSize()) +
               ", \"max_rows\": " + std::to_string(file.MaxRows) + ", \"interpreter\": \"" +
               std::string(interpreter) + "\", \"caption\": " + Quoted(def ? def->Caption : "") +
               ", \"columns\": [" + columns + "]}" + (i + 1 < files.size() ? "," : "") + "\n";
    }
    out += "      }\n    }";
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    platform::IgnoreFileSizeLimitSignal();
    if (tool_usage::AsksForHelp(argc, argv))
        return tool_usage::Help(kUsageText);
    QCoreApplication app(argc, argv);
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--output" && i + 1 < argc) {
            output = argv[++i];
        } else {
            return tool_usage::WrongCall(kUsageText);
        }
    }

    std::string json = "{\n  \"format\": 1,\n  \"source\": \"VIT-Manager modelexport\",\n  \"models\": {\n";
    const std::vector<std::string> names = ModelNames();
    for (size_t i = 0; i < names.size(); ++i)
        json += ModelJson(names[i]) + (i + 1 < names.size() ? ",\n" : "\n");
    json += "  }\n}\n";

    if (output.empty()) {
        std::fwrite(json.data(), 1, json.size(), stdout);
        return 0;
    }
    std::string error;
    if (!platform::AtomicFile::Write(output, json, &error)) {
        std::fprintf(stderr, "modelexport: %s: %s\n", output.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
