#include "update/releasekeys.h"

namespace {

// The raw Ed25519 public keys of the release signers, as hexadecimal text.
// Their private halves never enter this repository (see scripts/sign-release.sh).
constexpr const char* BuiltInKeys[] = {
    "d2fa95a62aaeb0c454f93478de2fc48997547da23815121744e754a1daa0980f",
};

} // namespace

// A test executable links its own definition, built with the key pair its build
// made; in the program this empty one stands.
__attribute__((weak)) QList<QByteArray> TestReleaseKeys()
{
    return {};
}

QList<QByteArray> TrustedReleaseKeys()
{
    QList<QByteArray> keys;
    for (const char* hex : BuiltInKeys) {
        const QByteArray key = QByteArray::fromHex(hex);
        if (key.size() == 32)
            keys.append(key);
    }
    for (const QByteArray& key : TestReleaseKeys())
        if (key.size() == 32)
            keys.append(key);
    return keys;
}
