/*
 * Sets SIGXFSZ to be ignored where the platform defines that signal.
 */
#include "platform/FileSizeLimitSignal.h"

#include <csignal>

namespace platform {

void IgnoreFileSizeLimitSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace platform
