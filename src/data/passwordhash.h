#pragma once
// Password storage: Argon2id with a random salt, kept as one self-describing text
// ("$argon2id$v=19$m=65536,t=3,p=1$salt$hash"), and the check of a typed password
// against it or against the earlier unsalted MD5 digest, which the caller replaces
// at that user's next successful login. Comparisons take constant time.
#include <QString>

namespace PasswordHash {

// The cost of a new hash: 3 passes over 64 MiB, one lane (about 0.2 s here).
constexpr unsigned long long Passes = 3;
constexpr size_t MemoryBytes = size_t(64) << 20;

// A new salted hash of the password's UTF-8 bytes. Throws std::runtime_error when
// the library cannot allocate its memory.
QString Hash(const QString& password);

// Whether the stored text is an Argon2id hash this program wrote.
bool IsHash(const QString& stored);
// Whether the stored text is the earlier 32-hex-digit MD5 digest.
bool IsLegacyDigest(const QString& stored);

enum class Check { Wrong, Right, RightButLegacy };

// Checks the typed password against the stored hash, or, when there is none,
// against the legacy MD5 digest (over the password's WIN1252 bytes). Empty or
// unreadable stored texts never match.
Check Verify(const QString& typed, const QString& storedHash, const QString& legacyDigest);

// The legacy digest of a password: lower-case MD5 of its WIN1252 bytes; empty for a
// password WIN1252 cannot hold.
QString LegacyDigest(const QString& password);

} // namespace PasswordHash
