/*
 * Opens a PKCS#12 file, checks it step by step and fills a SigningCredential, whose OpenSSL
 * objects live in one Handles block held through a unique pointer. LoadSigningCredential first
 * empties its output and makes the legacy algorithms available. It then reads and parses the file,
 * checks the MAC and passphrase, pairs key and certificate, and tests the validity period and key
 * usage. Each failed step returns through Refuse with a result code and a message. Only after
 * every check passes are the holder's name, CPF and dates copied in and the handles moved into the
 * credential, so a refused load leaves it empty.
 */
#include "signing/signingcredential.h"

#include "core/printedformats.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <mutex>

namespace {

// The ICP-Brasil identification of a person in the subject alternative name:
// birth date (8 digits), then the CPF (11 digits), then further fields.
const char PersonDataOid[] = "2.16.76.1.3.1";

// Many A1 files still protect the key with the older algorithms (RC2, 3DES),
// which OpenSSL 3 keeps in its legacy provider; the default one stays loaded.
void LoadLegacyAlgorithms()
{
    // The once flag makes the load happen a single time per process, even when several threads
    // load credentials together; a failed load is ignored, and the errors it queued are cleared so
    // a later OpenSSL call does not report them.
    static std::once_flag once;
    std::call_once(once, [] {
        OSSL_PROVIDER_try_load(nullptr, "legacy", 1);
        ERR_clear_error();
    });
}

QDateTime AsnTime(const ASN1_TIME* time)
{
    // Converts through struct tm so the date and time fields can be built directly; the tm fields
    // are treated as UTC. A null or unparsable time gives an invalid QDateTime, which the caller
    // treats as outside the validity period.
    struct tm parts = {};
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1)
        return {};
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
    return QDateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                     QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC);
}

// Keeps only characters that QChar::isDigit accepts, so "123.456.789-01" becomes "12345678901";
// text without digits gives an empty string.
QString Digits(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

// Uses the first common-name entry of the subject; a subject without one, or an entry that cannot
// be converted to UTF-8, gives an empty name.
QString CommonName(X509* certificate)
{
    X509_NAME* subject = X509_get_subject_name(certificate);
    const int index = X509_NAME_get_index_by_NID(subject, NID_commonName, -1);
    if (index < 0)
        return {};
    unsigned char* utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, index)));
    if (length < 0)
        return {};
    // ASN1_STRING_to_UTF8 allocated the buffer, so it is copied into the QString first and then
    // released with OPENSSL_free.
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(utf8), length);
    OPENSSL_free(utf8);
    return name;
}

// Searches the subject alternative names for an otherName with the person-data OID and reads the
// 11 bytes after the 8-byte birth date. The loop stops at the first value that yields exactly 11
// digits; a value yielding fewer is cleared and the search goes on.
QString PersonDataCpf(X509* certificate)
{
    auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr));
    if (!names)
        return {};
    // OBJ_cmp needs an ASN1_OBJECT, so the OID text is converted once here; both it and the
    // decoded names are freed before returning.
    ASN1_OBJECT* wanted = OBJ_txt2obj(PersonDataOid, 1);
    QString cpf;
    for (int i = 0; i < sk_GENERAL_NAME_num(names) && cpf.isEmpty(); ++i) {
        const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, i);
        if (name->type != GEN_OTHERNAME || OBJ_cmp(name->d.otherName->type_id, wanted) != 0)
            continue;
        const ASN1_TYPE* value = name->d.otherName->value;
        if (!value || (value->type != V_ASN1_OCTET_STRING && value->type != V_ASN1_PRINTABLESTRING
                       && value->type != V_ASN1_UTF8STRING && value->type != V_ASN1_IA5STRING))
            continue;
        const ASN1_STRING* text = value->value.asn1_string;
        const QByteArray data(reinterpret_cast<const char*>(ASN1_STRING_get0_data(text)), ASN1_STRING_length(text));
        // Eight birth-date digits followed by "12345678901" give mid(8, 11) = "12345678901"; a
        // value shorter than 19 bytes leaves cpf empty.
        if (data.size() >= 19)
            cpf = Digits(QString::fromLatin1(data.mid(8, 11)));
        if (cpf.size() != 11)
            cpf.clear();
    }
    ASN1_OBJECT_free(wanted);
    GENERAL_NAMES_free(names);
    return cpf;
}

bool AllowsSignatures(X509* certificate)
{
    // Without the extension every use is allowed.
    const uint32_t usage = X509_get_key_usage(certificate);
    // Either the digitalSignature bit or the nonRepudiation bit is enough; UINT32_MAX is what
    // X509_get_key_usage returns when the extension is absent.
    return usage == UINT32_MAX || (usage & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) != 0;
}

// Shared exit for every refusal: it clears OpenSSL's error queue so a failed parse does not leave
// errors for later calls, stores the message and passes the result code through unchanged.
CredentialResult Refuse(CredentialResult result, const QString& text, QString* error)
{
    ERR_clear_error();
    *error = text;
    return result;
}

} // namespace

// Owns the three objects that PKCS12_parse fills. The destructor frees each one, and the OpenSSL
// free functions accept null, so a block that was only partly filled is released correctly;
// sk_X509_pop_free also frees every certificate in the chain.
struct SigningCredential::Handles {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* chain = nullptr;
    ~Handles()
    {
        EVP_PKEY_free(key);
        X509_free(certificate);
        sk_X509_pop_free(chain, X509_free);
    }
};

SigningCredential::SigningCredential() = default;
SigningCredential::~SigningCredential() = default;
// Moving transfers the unique pointer, so a moved-from credential has no handles and reports
// isLoaded as false.
SigningCredential::SigningCredential(SigningCredential&&) noexcept = default;
SigningCredential& SigningCredential::operator=(SigningCredential&&) noexcept = default;

// Loaded needs both the key and the certificate; the accessors below return null on an empty
// credential instead of dereferencing m_handles.
bool SigningCredential::isLoaded() const { return m_handles && m_handles->key && m_handles->certificate; }
EVP_PKEY* SigningCredential::key() const { return m_handles ? m_handles->key : nullptr; }
X509* SigningCredential::certificate() const { return m_handles ? m_handles->certificate : nullptr; }
stack_st_X509* SigningCredential::chain() const { return m_handles ? m_handles->chain : nullptr; }
int SigningCredential::chainSize() const { return chain() ? sk_X509_num(chain()) : 0; }

QByteArray SigningCredential::fingerprint() const
{
    if (!certificate())
        return {};
    // EVP_MAX_MD_SIZE fits any digest; length receives the actual size, which is 32 for SHA-256.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    X509_digest(certificate(), EVP_sha256(), digest, &length);
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}

bool SameCpf(const QString& left, const QString& right)
{
    // Compares digits only, so "123.456.789-01" matches "12345678901". An empty left side never
    // matches, and because equality is required, an empty right side cannot match either.
    const QString a = Digits(left);
    return !a.isEmpty() && a == Digits(right);
}

CredentialResult LoadSigningCredential(const QString& path, const QByteArray& passphrase, const QDateTime& at,
                                       SigningCredential* credential, QString* error)
{
    *credential = SigningCredential();
    // Must come before d2i_PKCS12 and PKCS12_parse, so that files using the older algorithms can
    // be decrypted.
    LoadLegacyAlgorithms();
    QFile file(path);
    // A blank path is refused before opening, so it reports Unreadable in the same way as a
    // missing file.
    if (path.trimmed().isEmpty() || !file.open(QIODevice::ReadOnly))
        return Refuse(CredentialResult::Unreadable,
                      QStringLiteral("Não foi possível ler o arquivo do certificado digital \"%1\".").arg(path), error);
    const QByteArray bytes = file.readAll();
    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(bytes.constData());
    PKCS12* p12 = d2i_PKCS12(nullptr, &cursor, bytes.size());
    if (!p12)
        return Refuse(CredentialResult::NotPkcs12,
                      QStringLiteral("O arquivo \"%1\" não é um certificado digital A1 (PKCS#12, .pfx ou .p12).")
                          .arg(path),
                      error);
    const char* pass = passphrase.isEmpty() ? "" : passphrase.constData();
    // The MAC is verified only when the file carries one. A MAC mismatch and a failed parse are
    // both reported as WrongPassphrase.
    const bool macOk = !PKCS12_mac_present(p12) || PKCS12_verify_mac(p12, pass, passphrase.size()) == 1;
    auto handles = std::make_unique<SigningCredential::Handles>();
    // PKCS12_parse writes straight into the handles, so anything it allocated is freed by the
    // Handles destructor when a later check refuses.
    const bool parsed = macOk && PKCS12_parse(p12, pass, &handles->key, &handles->certificate, &handles->chain) == 1;
    PKCS12_free(p12);
    if (!parsed)
        return Refuse(CredentialResult::WrongPassphrase,
                      QStringLiteral("Senha do certificado digital incorreta."), error);
    // A file holding only certificates ends here, as does one whose key does not match its
    // certificate according to X509_check_private_key.
    if (!handles->key || !handles->certificate || X509_check_private_key(handles->certificate, handles->key) != 1)
        return Refuse(CredentialResult::NoKey,
                      QStringLiteral("O arquivo do certificado digital não contém a chave privada do titular."), error);

    const QDateTime notBefore = AsnTime(X509_get0_notBefore(handles->certificate));
    const QDateTime notAfter = AsnTime(X509_get0_notAfter(handles->certificate));
    // Built once for both date messages, showing both bounds in local time as dd/MM/yyyy.
    const QString period = QStringLiteral(" (válido de %1 a %2)")
                               .arg(notBefore.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")),
                                    notAfter.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")));
    // An unreadable bound counts as failing its check. A moment equal to either bound still
    // passes, because only strictly earlier or strictly later is refused.
    if (!notBefore.isValid() || at < notBefore)
        return Refuse(CredentialResult::NotYetValid,
                      QStringLiteral("O certificado digital ainda não é válido") + period + u'.', error);
    if (!notAfter.isValid() || at > notAfter)
        return Refuse(CredentialResult::Expired, QStringLiteral("O certificado digital está vencido") + period + u'.',
                      error);
    if (!AllowsSignatures(handles->certificate))
        return Refuse(CredentialResult::NoSignatureUsage,
                      QStringLiteral("O certificado digital não permite assinaturas (uso da chave)."), error);

    const QString commonName = CommonName(handles->certificate);
    // For example, "NOME DO TITULAR: 12345678901" gives the name "NOME DO TITULAR" and the CPF
    // "12345678901". Without that ending, the whole trimmed common name becomes the name.
    static const QRegularExpression NameAndCpf(QStringLiteral("^(.*):\\s*(\\d{11})\\s*$"));
    const QRegularExpressionMatch match = NameAndCpf.match(commonName);
    credential->m_holderName = match.hasMatch() ? match.captured(1).trimmed() : commonName.trimmed();
    // The CPF from the subject alternative name takes precedence; the common name supplies one
    // only when that search finds none.
    credential->m_holderCpf = PersonDataCpf(handles->certificate);
    if (credential->m_holderCpf.isEmpty() && match.hasMatch())
        credential->m_holderCpf = match.captured(2);
    credential->m_notBefore = notBefore;
    credential->m_notAfter = notAfter;
    // The handles move in last, so the credential becomes loaded only once every field is set.
    credential->m_handles = std::move(handles);
    ERR_clear_error();
    return CredentialResult::Loaded;
}
