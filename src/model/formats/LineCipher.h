#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// The enciphered coding of the pieces of a line stream: Blowfish keyed with the 20-byte
// SHA-1 digest of a passphrase, 64-bit CFB whose starting vector (the encryption of eight
// zero bytes) is restarted for every piece, the result written as Base64 text. The object
// owns the key schedule and wipes it when it goes.
class LineCipher {
public:
    explicit LineCipher(const std::string &passphrase);
    ~LineCipher();
    LineCipher(const LineCipher &) = delete;
    LineCipher &operator=(const LineCipher &) = delete;

    // Base64 text (with "=" padding) of the enciphered bytes; empty for an empty piece.
    std::string EncryptPiece(const std::string &plain) const;
    // False when the text is not the canonical Base64 form of some bytes.
    bool DecryptPiece(const std::string &base64, std::string &plain) const;
    // The same for readers of many pieces: the plain bytes are appended to line and their
    // number given in plainSize; nothing is allocated beyond the growth of line. On false
    // line may hold part of the piece.
    bool AppendDecryptedPiece(std::string_view base64, std::string &line, size_t &plainSize) const;

    // The key bytes made from a passphrase.
    static std::string KeyDigest(const std::string &passphrase);
    // The passphrase of enciphered streams: registry value "StreamKey" of "Ver2", read on
    // first use and kept for the run. It is a secret: never log or show it.
    static const std::string &StreamPassphrase();

private:
    struct Schedule;
    std::unique_ptr<Schedule> m_schedule;
};
