#pragma once

#include <string>

// The register model the simulated register answers as in the transfer tests of the journals,
// closures, sales records and PLU updates.
inline const std::string kModel = "ECR 512T/512TF";
