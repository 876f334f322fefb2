/*
 * Checks an update in order. ParseSignatureFile reads the .sig text into a SignedRelease, and
 * CheckSignature verifies it with Ed25519 against the trusted keys and against the published and
 * local releases. CheckPackage then compares the downloaded file's size and SHA-256 with the
 * signed values, and SignatureRefusalMessage turns a problem into the text shown. The functions
 * keep no state; OpenSSL supplies both the signature check and the hash.
 */
#include "update/releasesignature.h"

#include "update/updaterules.h"

#include <QFile>
#include <QRegularExpression>

#include <openssl/evp.h>

#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

QByteArray SignedMessage(const QString& product, const QString& release, qint64 size, const QByteArray& sha256Hex)
{
    // With product "quelvo2016", release "4.1" and size 52428800 the message is
    // "quelvo2016\nRelease=4.1\nSize=52428800\nSHA256=<hex>\n". The hash is lowered, so upper-case
    // hex gives the same text.
    return product.toUtf8() + "\nRelease=" + release.toUtf8() + "\nSize=" + QByteArray::number(size)
           + "\nSHA256=" + sha256Hex.toLower() + "\n";
}

bool ParseSignatureFile(const QByteArray& text, const QString& product, SignedRelease* result)
{
    if (text.size() > MaxSignatureFileSize)
        return false;
    SignedRelease parsed;
    bool inSection = false;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // A section line turns reading on only when it is exactly "[<product>]" after trimming;
        // keys under any other section, or before the first one, are ignored.
        if (line.startsWith('[')) {
            inSection = line == "[" + product.toUtf8() + "]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inSection || equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        // A repeated key overwrites the earlier value.
        if (key == "Release") {
            parsed.release = QString::fromLatin1(value);
        } else if (key == "Size") {
            bool ok = false;
            parsed.size = value.toLongLong(&ok);
            // An unparsable size becomes -1, so the range check below refuses it.
            if (!ok)
                parsed.size = -1;
        } else if (key == "SHA256") {
            parsed.sha256Hex = value.toLower();
        } else if (key == "Signature") {
            parsed.signature = QByteArray::fromBase64(value);
        }
    }
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    // All four values must be present and plausible: a version number, a size from 1 byte to 2
    // GiB, exactly 64 lower-case hex digits, and a signature that decodes to 64 bytes. On refusal
    // result is left untouched.
    if (!IsVersionNumber(parsed.release) || parsed.size <= 0 || parsed.size > MaxPackageSize
        || !hex.match(QString::fromLatin1(parsed.sha256Hex)).hasMatch() || parsed.signature.size() != 64)
        return false;
    if (result)
        *result = parsed;
    return true;
}

bool Ed25519Verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature)
{
    if (publicKey.size() != 32 || signature.size() != 64)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(publicKey.constData()), 32),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so no digest is given to the init, and the message goes
    // through the one-shot EVP_DigestVerify.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char*>(message.constData()),
                            size_t(message.size()))
           == 1;
}

SignatureProblem CheckSignature(const SignedRelease& signedRelease, const QString& product,
                                const QString& publishedRelease, const QString& localRelease,
                                const QList<QByteArray>& trustedKeys)
{
    const QByteArray message =
        SignedMessage(product, signedRelease.release, signedRelease.size, signedRelease.sha256Hex);
    bool trusted = false;
    for (const QByteArray& key : trustedKeys)
        trusted = trusted || Ed25519Verify(key, message, signedRelease.signature);
    if (!trusted)
        return SignatureProblem::Untrusted;
    // The checks run in this order, so a signature no trusted key made is reported as Untrusted
    // whatever release it names.
    if (signedRelease.release != publishedRelease.trimmed())
        return SignatureProblem::OtherRelease;
    // A CompareReleases result of zero or less is refused as NotNewer.
    if (CompareReleases(signedRelease.release, localRelease) <= 0)
        return SignatureProblem::NotNewer;
    return SignatureProblem::None;
}

QByteArray FileSha256Hex(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Only a regular file is hashed; a folder or device fails here and the result is empty.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && context
              && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1;
    // Mapped in pieces: no copy through a buffer, and an address space that stays small.
    constexpr off_t Piece = 64 * 1024 * 1024;
    // Offsets step by 64 MiB, a multiple of the page size as mmap requires. A 150 MiB file is read
    // as 64, 64 and 22 MiB; an empty file feeds no data and returns the hash of empty input.
    for (off_t offset = 0; ok && offset < info.st_size; offset += Piece) {
        const size_t length = size_t(qMin<off_t>(Piece, info.st_size - offset));
        void* data = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, offset);
        if (data == MAP_FAILED) {
            ok = false;
            break;
        }
        ::madvise(data, length, MADV_SEQUENTIAL);
        ok = EVP_DigestUpdate(context.get(), data, length) == 1;
        ::munmap(data, length);
    }
    ::close(fd);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    // A failed map or update leaves ok false, so a partial hash is never returned.
    if (!ok || EVP_DigestFinal_ex(context.get(), digest, &digestLength) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char*>(digest), int(digestLength)).toHex();
}

SignatureProblem CheckPackage(const QString& path, const SignedRelease& signedRelease)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return SignatureProblem::ContentMismatch;
    // Size is tested before hashing, so an oversized file is refused as TooLarge without being
    // read; a smaller one is a ContentMismatch.
    if (info.st_size > signedRelease.size)
        return SignatureProblem::TooLarge;
    if (info.st_size != signedRelease.size || FileSha256Hex(path) != signedRelease.sha256Hex)
        return SignatureProblem::ContentMismatch;
    return SignatureProblem::None;
}

QString SignatureRefusalMessage(SignatureProblem problem, const SignedRelease& signedRelease,
                                const QString& localRelease)
{
    QString reason;
    switch (problem) {
    case SignatureProblem::None:
        return {};
    case SignatureProblem::Missing:
        reason = QStringLiteral("O servidor não publicou a assinatura do pacote.");
        break;
    case SignatureProblem::Untrusted:
        reason = QStringLiteral("A assinatura não foi feita por uma chave confiável.");
        break;
    case SignatureProblem::OtherRelease:
        reason = QStringLiteral("A assinatura é de outra versão (%1).").arg(signedRelease.release);
        break;
    case SignatureProblem::NotNewer:
        reason = QStringLiteral("A versão assinada (%1) não é mais recente que a instalada (%2).")
                     .arg(signedRelease.release, localRelease);
        break;
    case SignatureProblem::TooLarge:
        reason = QStringLiteral("O pacote é maior que o tamanho assinado (%1 bytes).").arg(signedRelease.size);
        break;
    case SignatureProblem::ContentMismatch:
        reason = QStringLiteral("O conteúdo do pacote não confere com o que foi assinado.");
        break;
    }
    // Every refusal is the same first line, a CRLF, then the reason for its problem; None alone
    // gives an empty string.
    return QStringLiteral("O pacote baixado não tem uma assinatura válida e foi recusado.\r\n") + reason;
}
