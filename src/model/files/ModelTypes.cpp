#include "model/files/ModelTypes.h"

namespace {

struct ModelType {
    const char *designation;
    int width;
};

constexpr ModelType kTypes[] = {
    {"511", 24},  {"511T", 24},  {"815", 24},          {"???", 0},     {"841", 24},   {"841R", 24},
    {"538F", 48}, {"903F", 48},  {"904F", 48},         {"906F", 32},   {"512T", 24},  {"512TF", 24},
    {"21T", 32},  {"841/841R (flash)", 24}, {"22T/24T", 24}, {"514T", 32}, {"514TF", 32}, {"707T", 32},
    {"707TF", 32}, {"708T", 32}, {"708TF", 32},        {"702T", 32},   {"702TF", 32},
};

const ModelType *Find(int code)
{
    if (code < 1 || code > static_cast<int>(std::size(kTypes)))
        return nullptr;
    return &kTypes[code - 1];
}

} // namespace

std::string ModelNameByType(int code)
{
    const ModelType *t = Find(code);
    std::string name = " ";
    if (t)
        name += t->designation;
    if (code == 8)
        name += "/538F plus";
    return name;
}

int HeaderWidthByType(int code)
{
    const ModelType *t = Find(code);
    return t ? t->width : 0;
}

int HeaderLinesByType(int code, bool fiscal)
{
    if (!fiscal || code == 5 || code == 6 || code == 14)
        return 7;
    return 8;
}
