#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The stored form of a user's password: "$pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>",
// PBKDF2-HMAC-SHA256 over the code page 1250 bytes of the password with a 16-byte random salt
// and a 32-byte result, hex in small letters. An empty password stays an empty line (a single
// user without a password is logged in without asking). Any other line that is not a stored
// form in full is a password from an older users file, compared as it stands until the file is
// next saved.
class PasswordHasher {
public:
    static constexpr int DefaultIterations = 600000;
    static constexpr int MaxIterations = 10000000; // a larger count in a file is not a stored form
    static constexpr size_t SaltLength = 16;
    static constexpr size_t HashLength = 32;

    // Fills the buffer with random bytes; false when no randomness was to be had.
    using RandomSource = std::function<bool(unsigned char *buffer, size_t size)>;

    // Without a source the salts come from OpenSSL's generator.
    explicit PasswordHasher(int iterations = DefaultIterations, RandomSource random = {});

    int Iterations() const { return m_iterations; }

    // The stored form of a password in clear (empty stays empty). Throws std::runtime_error
    // when no salt could be made.
    std::string Hash(const std::string &password) const;
    // The line to store for a password line as it is held: empty and stored forms unchanged,
    // an old clear password hashed.
    std::string ForStorage(const std::string &line) const;

    static std::string HashWithSalt(const std::string &password, const std::string &salt, int iterations);
    static bool IsStoredForm(const std::string &line);
    // Does the entered password match the stored line (a stored form or an old clear one)?
    // Only the whole password does, compared in constant time. An entry holding a NUL byte never
    // matches: no password can hold one, and HMAC would take "a" and "a\0" for the same key.
    // Never throws.
    static bool Verify(const std::string &entered, const std::string &stored);

private:
    int m_iterations;
    RandomSource m_random;
};
