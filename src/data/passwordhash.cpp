/*
 * Hashes new passwords into libsodium's Argon2id string format. It checks a typed password against
 * that string or, when none is stored, against the legacy MD5 digest. EnsureLibrary runs before
 * each libsodium call. Verify returns RightButLegacy only on the digest path, so the caller knows
 * to rehash.
 */
#include "data/passwordhash.h"

#include "core/win1252.h"
#include "data/tmd5.h"

#include <QRegularExpression>

#include <sodium.h>
#include <stdexcept>

namespace PasswordHash {

namespace {

void EnsureLibrary()
{
    // sodium_init runs once; a failed start is remembered, so every later call throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("A biblioteca de criptografia não pôde ser iniciada.");
}

} // namespace

QString Hash(const QString& password)
{
    EnsureLibrary();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()), Passes,
                              MemoryBytes, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("Memória insuficiente para proteger a senha.");
    const QString text = QString::fromLatin1(out);
    // Wipes the stack copy of the encoded hash once it has been copied into the QString.
    sodium_memzero(out, sizeof out);
    return text;
}

bool IsHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2id$")); }

bool IsLegacyDigest(const QString& stored)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    return hex.match(stored.trimmed()).hasMatch();
}

QString LegacyDigest(const QString& password)
{
    try {
        return TMD5::Digest(password);
    } catch (const TextEncodingError&) {
        return QString();
    }
}

Check Verify(const QString& typed, const QString& storedHash, const QString& legacyDigest)
{
    const QString hash = storedHash.trimmed();
    if (!hash.isEmpty()) {
        // A stored text that is set but not Argon2id fails outright, with no fallback to the
        // digest.
        if (!IsHash(hash))
            return Check::Wrong;
        EnsureLibrary();
        const QByteArray stored = hash.toLatin1();
        const QByteArray bytes = typed.toUtf8();
        return crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                        static_cast<unsigned long long>(bytes.size()))
                       == 0
                   ? Check::Right
                   : Check::Wrong;
    }
    if (!IsLegacyDigest(legacyDigest))
        return Check::Wrong;
    const QByteArray expected = legacyDigest.trimmed().toLower().toLatin1();
    const QByteArray actual = LegacyDigest(typed).toLatin1();
    // A password WIN1252 cannot hold yields an empty digest, length 0 against 32, so it fails
    // here; sodium_memcmp needs equal lengths.
    if (actual.size() != expected.size())
        return Check::Wrong;
    return sodium_memcmp(actual.constData(), expected.constData(), size_t(actual.size())) == 0 ? Check::RightButLegacy
                                                                                                 : Check::Wrong;
}

} // namespace PasswordHash
