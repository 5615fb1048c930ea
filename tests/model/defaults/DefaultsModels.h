#pragma once

#include "model/text/LangStrings.h"

// The models whose default data the tests walk (every model the variant table names).
namespace defaults_test {

inline const char *const kModels[] = {
    "ECR 511T",       "ECR 21T",        "ECR 22T/24T",    "ECR 512T/512TF", "ECR 514T/514TF", "ECR 707T/707TF",
    "ECR 708T/708TF", "ECR 702T/702TF", "ECR 815",        "ECR 841/841R",   "ECR 841F",       "ECR 538F",
    "ECR 903F",       "ECR 904F",       "ECR 906F",       "KX-620/622",     "KX-2730F",       "KX-2730S",
    "KX-2736F",       "KX-2736S",       "KX-2748F"};

} // namespace defaults_test
