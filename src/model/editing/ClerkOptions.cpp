#include "model/editing/ClerkOptions.h"

#include <algorithm>
#include <iterator>

namespace ClerkOptions {

namespace {

struct ModelSet {
    const char *model;
    int set;
};

// The clerk sets of the model description: "~REG06512", "~REG0622", "~REG06702",
// "~REG06707/708", "~REG06904" and "~MRDREG06A".
const ModelSet kClerkSets[] = {
    {"ECR 512T/512TF", 1}, {"ECR 514T/514TF", 1}, {"ECR 22T/24T", 2},    {"KX-620/622", 2},
    {"ECR 702T/702TF", 3}, {"ECR 707T/707TF", 4}, {"ECR 708T/708TF", 4}, {"ECR 904F", 5},
    {"KX-2730F", 11},      {"KX-2730S", 11},      {"KX-2736F", 11},      {"KX-2736S", 11},
};

const char *const kThirdColumn[] = {"ECR 904F",       "ECR 906F",       "ECR 512T/512TF",
                                    "ECR 514T/514TF", "ECR 841F",       "ECR 22T/24T",
                                    "ECR 707T/707TF", "ECR 708T/708TF", "ECR 702T/702TF"};

} // namespace

int OptionSetFor(const std::string &model)
{
    const auto it = std::find_if(std::begin(kClerkSets), std::end(kClerkSets),
                                 [&](const ModelSet &entry) { return model == entry.model; });
    return it != std::end(kClerkSets) ? it->set : 0;
}

bool HasThirdColumn(const std::string &model, bool meridan)
{
    return meridan || std::any_of(std::begin(kThirdColumn), std::end(kThirdColumn),
                                  [&](const char *name) { return model == name; });
}

} // namespace ClerkOptions
