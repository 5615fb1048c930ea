#pragma once

namespace platform {

// Called first in the program's and every tool's main. A write beyond the file-size limit
// (ulimit -f) then fails with EFBIG, and the writer reports it as it reports a full disk and
// removes its temporary file, instead of SIGXFSZ ending the process without a word.
void IgnoreFileSizeLimitSignal();

} // namespace platform
