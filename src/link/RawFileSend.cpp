/*
 * Sends a file to the port in 512-byte blocks. It throws runtime_error when the file cannot be
 * opened or read, and EKomError when a write fails.
 */
#include "link/RawFileSend.h"

#include "link/TPort.h"
#include "model/text/EKomError.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

void RawFileSend::Send(TPort &port, const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + ": " + std::strerror(errno));
    std::string block(kBlockSize, '\0');
    for (;;) {
        in.read(block.data(), kBlockSize);
        const std::streamsize got = in.gcount();
        if (got <= 0) {
            if (in.bad())
                throw std::runtime_error(path + ": read error");
            break;
        }
        const int result = port.Write(block.substr(0, static_cast<size_t>(got)));
        if (result == 1)
            throw EKomError(5);
        if (result == 2)
            throw EKomError(4);
        // A short block means end of file, so no extra read is made. For example, a 1200-byte file
        // goes out as 512, 512 and 176 bytes.
        if (got < kBlockSize)
            break;
    }
}
