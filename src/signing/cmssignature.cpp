/*
 * Builds a detached CMS SignedData over the content with OpenSSL. A partial structure carrying the
 * credential's chain is created, a SHA-256 signer with a signing-certificate-v2 attribute is
 * added, and CMS_final digests the content and signs. The signing-time attribute OpenSSL added is
 * then removed, and the signed attributes are signed again by hand. Any failing step records one
 * message naming the step and the first OpenSSL error.
 */
#include "signing/cmssignature.h"

#include "signing/signingcredential.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/ess.h>
#include <openssl/x509.h>

#include <QList>

#include <algorithm>

namespace {

QByteArray Failure(QString* error, const char* step)
{
    // ERR_get_error takes the earliest queued error, and clearing the rest keeps stale entries out
    // of the next failure's message.
    const unsigned long code = ERR_get_error();
    char detail[256] = {};
    ERR_error_string_n(code, detail, sizeof detail);
    ERR_clear_error();
    *error = QStringLiteral("Não foi possível assinar o documento (%1: %2).")
                 .arg(QString::fromLatin1(step), QString::fromLatin1(detail));
    return {};
}

// The ESS signing-certificate-v2 attribute: the SHA-256 of the signer's certificate.
bool AddSigningCertificateV2(CMS_SignerInfo* signer, X509* certificate)
{
    // No extra certificates are listed, and the final 1 adds the issuer and serial number next to
    // the certificate hash.
    ESS_SIGNING_CERT_V2* value = OSSL_ESS_signing_cert_v2_new_init(EVP_sha256(), certificate, nullptr, 1);
    if (!value)
        return false;
    unsigned char* der = nullptr;
    const int length = i2d_ESS_SIGNING_CERT_V2(value, &der);
    ESS_SIGNING_CERT_V2_free(value);
    if (length <= 0)
        return false;
    const int added = CMS_signed_add1_attr_by_NID(signer, NID_id_smime_aa_signingCertificateV2, V_ASN1_SEQUENCE,
                                                  der, length);
    // An add1 call keeps its own copy of the encoding, so the buffer is freed either way.
    OPENSSL_free(der);
    return added == 1;
}

// PAdES baseline signatures carry the claimed signing time in the signature
// dictionary (/M), never as a signing-time attribute; OpenSSL adds one while
// signing, so it is taken out and the attributes are signed again.
bool SignWithoutSigningTime(CMS_SignerInfo* signer, EVP_PKEY* key)
{
    const int at = CMS_signed_get_attr_by_NID(signer, NID_pkcs9_signingTime, -1);
    if (at >= 0)
        X509_ATTRIBUTE_free(CMS_signed_delete_attr(signer, at));
    // The DER of the SET OF attributes: each encoded, in ascending order of encodings.
    QList<QByteArray> encoded;
    for (int i = 0; i < CMS_signed_get_attr_count(signer); ++i) {
        unsigned char* der = nullptr;
        const int length = i2d_X509_ATTRIBUTE(CMS_signed_get_attr(signer, i), &der);
        if (length <= 0)
            return false;
        encoded << QByteArray(reinterpret_cast<const char*>(der), length);
        OPENSSL_free(der);
    }
    // QByteArray compares bytes lexicographically, which gives the ascending order DER needs for a
    // SET OF.
    std::sort(encoded.begin(), encoded.end());
    const QByteArray content = encoded.join();
    QByteArray set(1, char(0x31));
    // The DER length uses the short form below 128. Otherwise it is 0x80 plus the count of length
    // bytes, then those bytes, so 300 bytes of content give the header 31 82 01 2C.
    if (content.size() < 0x80) {
        set += char(content.size());
    } else {
        QByteArray length;
        for (qsizetype n = content.size(); n > 0; n >>= 8)
            length.prepend(char(n & 0xff));
        set += char(0x80 | length.size());
        set += length;
    }
    set += content;

    // The first EVP_DigestSign call only reports the maximum size; the second writes the
    // signature, and size is then trimmed to what was written.
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    size_t size = 0;
    QByteArray signature;
    if (EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key) == 1
        && EVP_DigestSign(context, nullptr, &size, reinterpret_cast<const unsigned char*>(set.constData()),
                          size_t(set.size())) == 1) {
        signature.resize(qsizetype(size));
        if (EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                           reinterpret_cast<const unsigned char*>(set.constData()), size_t(set.size())) != 1)
            signature.clear();
        signature.resize(qsizetype(size));
    }
    EVP_MD_CTX_free(context);
    // The new signature replaces the one CMS_final wrote. The message-digest attribute from
    // CMS_final stays, because only signingTime was removed.
    return !signature.isEmpty()
           && ASN1_OCTET_STRING_set(CMS_SignerInfo_get0_signature(signer),
                                    reinterpret_cast<const unsigned char*>(signature.constData()),
                                    int(signature.size())) == 1;
}

} // namespace

QByteArray DetachedCmsSignature(const SigningCredential& credential, const QByteArray& content, QString* error)
{
    if (!credential.isLoaded())
        return Failure(error, "certificado");
    // CMS_DETACHED leaves the content out, CMS_BINARY stops newline translation, and
    // CMS_NOSMIMECAP omits the capabilities attribute. CMS_PARTIAL delays signing so that
    // attributes can be added first.
    const unsigned int flags = CMS_DETACHED | CMS_BINARY | CMS_NOSMIMECAP | CMS_PARTIAL;
    CMS_ContentInfo* cms = CMS_sign(nullptr, nullptr, credential.chain(), nullptr, flags);
    if (!cms)
        return Failure(error, "CMS");
    QByteArray der;
    CMS_SignerInfo* signer = CMS_add1_signer(cms, credential.certificate(), credential.key(), EVP_sha256(), flags);
    // The content reaches CMS_final through a memory BIO, which is freed on every path below.
    BIO* data = BIO_new_mem_buf(content.constData(), int(content.size()));
    if (!signer || !AddSigningCertificateV2(signer, credential.certificate())) {
        Failure(error, "atributos");
    } else if (CMS_final(cms, data, nullptr, flags & ~CMS_PARTIAL) != 1
               || !SignWithoutSigningTime(signer, credential.key())) {
        Failure(error, "assinatura");
    } else {
        unsigned char* out = nullptr;
        const int length = i2d_CMS_ContentInfo(cms, &out);
        if (length > 0)
            der = QByteArray(reinterpret_cast<const char*>(out), length);
        OPENSSL_free(out);
        if (der.isEmpty())
            Failure(error, "DER");
    }
    BIO_free(data);
    // The signer info belongs to cms and is released with it.
    CMS_ContentInfo_free(cms);
    return der;
}
