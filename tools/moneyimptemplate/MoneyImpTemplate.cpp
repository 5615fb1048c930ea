// moneyimptemplate: writes the empty goods-movement template MoneyImp.bin (the build puts it
// beside the program).
//
//   moneyimptemplate PATH
//
// Exit status 0 on success, 1 when the file cannot be written (cause on standard error), 2 on a
// wrong command line.
#include "records/exchange/MoneyImportTemplate.h"
#include "platform/FileSizeLimitSignal.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char **argv)
{
    platform::IgnoreFileSizeLimitSignal();
    if (argc != 2) {
        std::fputs("usage: moneyimptemplate PATH\n", stderr);
        return 2;
    }
    try {
        std::string error;
        if (!WriteMoneyImportTemplate(argv[1], &error)) {
            std::fprintf(stderr, "moneyimptemplate: %s: %s\n", argv[1], error.c_str());
            return 1;
        }
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "moneyimptemplate: %s\n", e.what());
        return 1;
    }
}
