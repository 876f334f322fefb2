#include "signing/cmssignature.h"

#include "signing/signingcredential.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/ess.h>
#include <openssl/x509.h>

namespace {

QByteArray Failure(QString* error, const char* step)
{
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
    OPENSSL_free(der);
    return added == 1;
}

} // namespace

QByteArray DetachedCmsSignature(const SigningCredential& credential, const QByteArray& content, QString* error)
{
    if (!credential.isLoaded())
        return Failure(error, "certificado");
    const unsigned int flags = CMS_DETACHED | CMS_BINARY | CMS_NOSMIMECAP | CMS_PARTIAL;
    CMS_ContentInfo* cms = CMS_sign(nullptr, nullptr, credential.chain(), nullptr, flags);
    if (!cms)
        return Failure(error, "CMS");
    QByteArray der;
    CMS_SignerInfo* signer = CMS_add1_signer(cms, credential.certificate(), credential.key(), EVP_sha256(), flags);
    BIO* data = BIO_new_mem_buf(content.constData(), int(content.size()));
    if (!signer || !AddSigningCertificateV2(signer, credential.certificate())) {
        Failure(error, "atributos");
    } else if (CMS_final(cms, data, nullptr, flags & ~CMS_PARTIAL) != 1) {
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
    CMS_ContentInfo_free(cms);
    return der;
}
