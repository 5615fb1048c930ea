#pragma once

#include "link/ITransferLink.h"
#include "link/TNastaveni.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace transfer_test {

// A link factory for a test in which no transfer may start. Asking it fails the test, and the
// transfer that asked ends as a failed one (the factory throws, as a port that does not open)
// instead of running on a link that is not there. asked, when given, counts the requests.
inline auto ForbiddenLink(int *asked = nullptr)
{
    return [asked](const TNastaveni &) -> std::unique_ptr<ITransferLink> {
        if (asked != nullptr)
            ++*asked;
        ADD_FAILURE() << "no transfer may start here";
        throw std::runtime_error("no transfer may start here");
    };
}

} // namespace transfer_test
