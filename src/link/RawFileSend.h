#pragma once

#include <string>

class TPort;

// A file sent to the register unchanged over an open port: blocks of at most 512 bytes, no
// framing, no check bytes, no answer awaited. Write faults raise EKomError (4, 5); a file
// that cannot be read raises std::runtime_error naming it.
class RawFileSend {
public:
    static constexpr int kBlockSize = 512;
    // The text shown after a good send (the same in every language).
    static const char *DoneText() { return "Data uspesne odeslany."; }

    static void Send(TPort &port, const std::string &path);
};
