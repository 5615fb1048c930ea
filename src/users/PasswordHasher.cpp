/*
 * Hashes and checks passwords as PBKDF2-HMAC-SHA256 lines made of the prefix, the iteration count,
 * the hex salt and the hex hash, separated by '$'. Hash draws a salt from the random source and
 * HashWithSalt formats the line. Verify parses a stored line and derives the hash again, but a
 * line that does not parse is compared as plain text, so old unhashed entries still work.
 * ForStorage leaves empty and already hashed lines as they are.
 */
#include "users/PasswordHasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace {

constexpr const char *kPrefix = "$pbkdf2-sha256$";

// Each byte becomes two small letters, high nibble first; for example, 0x3A becomes "3a".
std::string ToHex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 15]);
    }
    return hex;
}

// Only small letters count, the same letters ToHex writes; "A" gives -1.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Small-letter hex of exactly `length` bytes.
bool FromHex(const std::string &hex, size_t length, std::string &bytes)
{
    // Exactly n bytes need 2n characters; anything else fails.
    if (hex.size() != length * 2)
        return false;
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexValue(hex[i]);
        const int lo = HexValue(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

struct StoredForm {
    int iterations = 0;
    std::string salt;
    std::string hash;
};

bool Parse(const std::string &line, StoredForm &form)
{
    const std::string prefix = kPrefix;
    if (line.compare(0, prefix.size(), prefix) != 0)
        return false;
    const size_t countEnd = line.find('$', prefix.size());
    if (countEnd == std::string::npos)
        return false;
    const std::string count = line.substr(prefix.size(), countEnd - prefix.size());
    // The count must have 1 to 9 digits with no leading zero. So 0 and "007" are refused, and stoi
    // cannot overflow an int.
    if (count.empty() || count.size() > 9 || count[0] == '0')
        return false;
    for (char c : count)
        if (c < '0' || c > '9')
            return false;
    form.iterations = std::stoi(count);
    // The cap keeps a stored line from asking for an unbounded derivation.
    if (form.iterations > PasswordHasher::MaxIterations)
        return false;
    const size_t saltEnd = line.find('$', countEnd + 1);
    if (saltEnd == std::string::npos)
        return false;
    // The hash runs to the end of the line, so any further '$' fails the hex decode.
    return FromHex(line.substr(countEnd + 1, saltEnd - countEnd - 1), PasswordHasher::SaltLength,
                   form.salt) &&
           FromHex(line.substr(saltEnd + 1), PasswordHasher::HashLength, form.hash);
}

std::string Derive(const std::string &password, const std::string &salt, int iterations)
{
    std::string out(PasswordHasher::HashLength, '\0');
    // A failure throws; Verify turns that into a refusal.
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), static_cast<int>(out.size()),
                          reinterpret_cast<unsigned char *>(out.data())) != 1)
        throw std::runtime_error("PKCS5_PBKDF2_HMAC failed");
    return out;
}

// An old plain password against the entry: every byte of the stored line is looked at whatever
// the entry holds, so that neither the time taken nor a shorter entry tells how much of it was
// right. The lengths must match as well: a prefix, the empty one included, is no password.
bool PlainEqual(const std::string &entered, const std::string &stored)
{
    // A length mismatch sets a bit before the loop, so "ab" against "abc" fails even though every
    // byte compared matches.
    unsigned difference = entered.size() == stored.size() ? 0u : 1u;
    for (size_t i = 0; i < stored.size(); ++i) {
        // Past the end of the entry, 0 is compared in its place.
        const unsigned char typed = i < entered.size() ? static_cast<unsigned char>(entered[i]) : 0u;
        difference |= typed ^ static_cast<unsigned char>(stored[i]);
    }
    return difference == 0;
}

} // namespace

// An iteration count below 1 becomes 1.
PasswordHasher::PasswordHasher(int iterations, RandomSource random)
    : m_iterations(iterations < 1 ? 1 : iterations), m_random(std::move(random))
{
    // Without a given source, the salt comes from OpenSSL's RAND_bytes.
    if (!m_random)
        m_random = [](unsigned char *buffer, size_t size) {
            return RAND_bytes(buffer, static_cast<int>(size)) == 1;
        };
}

std::string PasswordHasher::Hash(const std::string &password) const
{
    // An empty password stays empty, meaning no password, which AutoLoginIndex relies on.
    if (password.empty())
        return {};
    std::string salt(SaltLength, '\0');
    if (!m_random(reinterpret_cast<unsigned char *>(salt.data()), salt.size()))
        throw std::runtime_error("no random salt for the password");
    return HashWithSalt(password, salt, m_iterations);
}

std::string PasswordHasher::ForStorage(const std::string &line) const
{
    // Lines that are already hashed are kept, so saving twice never hashes a hash.
    return line.empty() || IsStoredForm(line) ? line : Hash(line);
}

std::string PasswordHasher::HashWithSalt(const std::string &password, const std::string &salt, int iterations)
{
    return kPrefix + std::to_string(iterations) + "$" + ToHex(salt) + "$" +
           ToHex(Derive(password, salt, iterations));
}

bool PasswordHasher::IsStoredForm(const std::string &line)
{
    StoredForm form;
    return Parse(line, form);
}

bool PasswordHasher::Verify(const std::string &entered, const std::string &stored)
{
    // An entry with a NUL byte is refused outright.
    if (entered.find('\0') != std::string::npos)
        return false;
    StoredForm form;
    if (!Parse(stored, form))
        return PlainEqual(entered, stored);
    try {
        const std::string hash = Derive(entered, form.salt, form.iterations);
        // Both buffers are HashLength bytes, and CRYPTO_memcmp takes the same time wherever they
        // differ.
        return CRYPTO_memcmp(hash.data(), form.hash.data(), hash.size()) == 0;
    } catch (const std::exception &) {
        return false; // the library could not derive it: no login on a guess
    }
}
