#pragma once
// Who may publish an update. A release is signed (Ed25519) over a short text that
// names the product, its release, the package's size and the package's SHA-256, so
// neither a changed package nor an older signed one presented as newer passes.
// The signature travels beside the package as "<package>.sig", an INI text:
//   [quelvo2016]
//   Release=4.1
//   Size=52428800
//   SHA256=<64 hexadecimal digits>
//   Signature=<base64 of the 64-byte signature>
#include <QByteArray>
#include <QList>
#include <QString>

inline const QString SignatureFileSuffix = QStringLiteral(".sig");
constexpr qint64 MaxSignatureFileSize = 4 * 1024;
constexpr qint64 MaxPackageSize = 2LL * 1024 * 1024 * 1024;

struct SignedRelease {
    QString release;
    qint64 size = -1;
    QByteArray sha256Hex;   // lower case
    QByteArray signature;   // 64 bytes
};

enum class SignatureProblem {
    None,
    Missing,          // no signature file, or not one we can read
    Untrusted,        // not made by a key this program trusts
    OtherRelease,     // made for another release than the one published
    NotNewer,         // the signed release is not newer than this program's
    TooLarge,         // the package is larger than the signed size
    ContentMismatch,  // the package is not the one that was signed
};

// The text a release's signature covers.
QByteArray SignedMessage(const QString& product, const QString& release, qint64 size, const QByteArray& sha256Hex);

// Reads a signature file's text; false when it is not one (size, keys or values).
bool ParseSignatureFile(const QByteArray& text, const QString& product, SignedRelease* result);

// Ed25519 through OpenSSL's EVP interface; publicKey holds the raw 32 bytes.
bool Ed25519Verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);

// The signature itself: made by one of the trusted keys, for the release the
// version file published, and newer than the running program's release.
SignatureProblem CheckSignature(const SignedRelease& signedRelease, const QString& product,
                                const QString& publishedRelease, const QString& localRelease,
                                const QList<QByteArray>& trustedKeys);

// The downloaded package against what was signed: its size, then its SHA-256.
SignatureProblem CheckPackage(const QString& path, const SignedRelease& signedRelease);

// SHA-256 of a file as lower-case hexadecimal; empty when it cannot be read.
QByteArray FileSha256Hex(const QString& path);

// The Portuguese message shown when a package is refused.
QString SignatureRefusalMessage(SignatureProblem problem, const SignedRelease& signedRelease,
                                const QString& localRelease);
