#include "model/formats/LineCipher.h"

#include "platform/Registry.h"

#include <QByteArray>

// Blowfish exists in OpenSSL 3 only as a low-level routine (or through the legacy
// provider); the low-level calls are deprecated there but still built and tested.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstring>

struct LineCipher::Schedule {
    BF_KEY key;
    std::array<unsigned char, 8> iv;
    // The key stream of every piece's first eight bytes: the vector restarts for each piece,
    // so it is the same for all of them and is made once.
    std::array<unsigned char, 8> firstBlock;
};

namespace {

// A piece is enciphered afresh, so the vector starts from the same value every time.
std::string Cfb64(const BF_KEY &key, const std::array<unsigned char, 8> &startIv, const std::string &in,
                  int enc)
{
    std::string out(in.size(), '\0');
    if (in.empty())
        return out;
    std::array<unsigned char, 8> iv = startIv;
    int num = 0;
    BF_cfb64_encrypt(reinterpret_cast<const unsigned char *>(in.data()),
                     reinterpret_cast<unsigned char *>(out.data()), static_cast<long>(in.size()), &key,
                     iv.data(), &num, enc);
    OPENSSL_cleanse(iv.data(), iv.size());
    return out;
}

// Values of the Base64 letters; 0xFF for every other byte.
struct Base64Table {
    unsigned char value[256];
    constexpr Base64Table() : value()
    {
        constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (unsigned char &v : value)
            v = 0xFF;
        for (unsigned i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(letters[i])] = static_cast<unsigned char>(i);
    }
};
constexpr Base64Table kBase64;

// Decodes text written in the one form our writer produces (groups of four letters, "="
// padding, unused bits zero) into out, which has room for size / 4 * 3 bytes; the number of
// bytes, or -1 for any other text.
long DecodeCanonicalBase64(const char *text, size_t size, unsigned char *out)
{
    if (size % 4 != 0)
        return -1;
    const auto *in = reinterpret_cast<const unsigned char *>(text);
    unsigned char *const begin = out;
    const size_t groups = size / 4;
    for (size_t g = 0; g + 1 < groups; ++g, in += 4) {
        const unsigned v0 = kBase64.value[in[0]], v1 = kBase64.value[in[1]], v2 = kBase64.value[in[2]],
                       v3 = kBase64.value[in[3]];
        if ((v0 | v1 | v2 | v3) & 0x80)
            return -1;
        const unsigned bits = v0 << 18 | v1 << 12 | v2 << 6 | v3;
        *out++ = static_cast<unsigned char>(bits >> 16);
        *out++ = static_cast<unsigned char>(bits >> 8);
        *out++ = static_cast<unsigned char>(bits);
    }
    if (groups == 0)
        return 0;
    const unsigned v0 = kBase64.value[in[0]], v1 = kBase64.value[in[1]];
    if ((v0 | v1) & 0x80)
        return -1;
    if (in[2] == '=') {
        if (in[3] != '=' || (v1 & 0x0F) != 0)
            return -1;
        *out++ = static_cast<unsigned char>(v0 << 2 | v1 >> 4);
        return out - begin;
    }
    const unsigned v2 = kBase64.value[in[2]];
    if (v2 & 0x80)
        return -1;
    if (in[3] == '=') {
        if ((v2 & 0x03) != 0)
            return -1;
        const unsigned bits = v0 << 10 | v1 << 4 | v2 >> 2;
        *out++ = static_cast<unsigned char>(bits >> 8);
        *out++ = static_cast<unsigned char>(bits);
        return out - begin;
    }
    const unsigned v3 = kBase64.value[in[3]];
    if (v3 & 0x80)
        return -1;
    const unsigned bits = v0 << 18 | v1 << 12 | v2 << 6 | v3;
    *out++ = static_cast<unsigned char>(bits >> 16);
    *out++ = static_cast<unsigned char>(bits >> 8);
    *out++ = static_cast<unsigned char>(bits);
    return out - begin;
}

} // namespace

LineCipher::LineCipher(const std::string &passphrase) : m_schedule(std::make_unique<Schedule>())
{
    std::string digest = KeyDigest(passphrase);
    BF_set_key(&m_schedule->key, static_cast<int>(digest.size()),
               reinterpret_cast<const unsigned char *>(digest.data()));
    OPENSSL_cleanse(digest.data(), digest.size());
    const unsigned char zeros[8] = {};
    BF_ecb_encrypt(zeros, m_schedule->iv.data(), &m_schedule->key, BF_ENCRYPT);
    BF_ecb_encrypt(m_schedule->iv.data(), m_schedule->firstBlock.data(), &m_schedule->key, BF_ENCRYPT);
}

LineCipher::~LineCipher()
{
    OPENSSL_cleanse(m_schedule.get(), sizeof(Schedule));
}

std::string LineCipher::EncryptPiece(const std::string &plain) const
{
    const std::string cipher = Cfb64(m_schedule->key, m_schedule->iv, plain, BF_ENCRYPT);
    return QByteArray(cipher.data(), static_cast<qsizetype>(cipher.size())).toBase64().toStdString();
}

bool LineCipher::DecryptPiece(const std::string &base64, std::string &plain) const
{
    std::string out;
    size_t size = 0;
    if (!AppendDecryptedPiece(base64, out, size))
        return false;
    plain = std::move(out);
    return true;
}

bool LineCipher::AppendDecryptedPiece(std::string_view base64, std::string &line, size_t &plainSize) const
{
    // Only the form our writer produces is accepted, so a damaged piece cannot pass as
    // some other text.
    const size_t at = line.size();
    line.resize(at + base64.size() / 4 * 3);
    auto *bytes = reinterpret_cast<unsigned char *>(line.data() + at);
    const long decoded = DecodeCanonicalBase64(base64.data(), base64.size(), bytes);
    if (decoded < 0) {
        line.resize(at);
        return false;
    }
    const auto size = static_cast<size_t>(decoded);
    line.resize(at + size);
    plainSize = size;

    // 64-bit CFB from the restarted vector, deciphered in place: the key stream of a block is
    // the encryption of the enciphered block before it.
    std::array<unsigned char, 8> stream = m_schedule->firstBlock;
    std::array<unsigned char, 8> cipherBlock;
    for (size_t block = 0; block < size; block += 8) {
        const size_t n = std::min<size_t>(8, size - block);
        unsigned char *p = bytes + block;
        if (n == 8 && block + 8 < size) {
            std::memcpy(cipherBlock.data(), p, 8);
            for (size_t i = 0; i < 8; ++i)
                p[i] ^= stream[i];
            BF_ecb_encrypt(cipherBlock.data(), stream.data(), &m_schedule->key, BF_ENCRYPT);
        } else {
            for (size_t i = 0; i < n; ++i)
                p[i] ^= stream[i];
        }
    }
    OPENSSL_cleanse(stream.data(), stream.size());
    return true;
}

std::string LineCipher::KeyDigest(const std::string &passphrase)
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char *>(passphrase.data()), passphrase.size(), digest);
    return std::string(reinterpret_cast<const char *>(digest), sizeof digest);
}

const std::string &LineCipher::StreamPassphrase()
{
    // Files written with the built-in passphrase stay readable while the setting is absent.
    static const std::string passphrase = [] {
        static const char builtIn[] = "Qm7#vR2kX9pL4wZt8";
        std::string value = platform::Registry("Ver2").ReadString("StreamKey", builtIn);
        return value.empty() ? std::string(builtIn) : value;
    }();
    return passphrase;
}
