#include "model/formats/LineCipher.h"

#include "platform/Registry.h"

#include <QByteArray>

// Blowfish exists in OpenSSL 3 only as a low-level routine (or through the legacy
// provider); the low-level calls are deprecated there but still built and tested.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <array>

struct LineCipher::Schedule {
    BF_KEY key;
    std::array<unsigned char, 8> iv;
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

} // namespace

LineCipher::LineCipher(const std::string &passphrase) : m_schedule(std::make_unique<Schedule>())
{
    std::string digest = KeyDigest(passphrase);
    BF_set_key(&m_schedule->key, static_cast<int>(digest.size()),
               reinterpret_cast<const unsigned char *>(digest.data()));
    OPENSSL_cleanse(digest.data(), digest.size());
    const unsigned char zeros[8] = {};
    BF_ecb_encrypt(zeros, m_schedule->iv.data(), &m_schedule->key, BF_ENCRYPT);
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
    const QByteArray text(base64.data(), static_cast<qsizetype>(base64.size()));
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    // Only the form our writer produces is accepted, so a damaged piece cannot pass as
    // some other text.
    if (!decoded || decoded.decoded.toBase64() != text)
        return false;
    plain = Cfb64(m_schedule->key, m_schedule->iv, decoded.decoded.toStdString(), BF_DECRYPT);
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
