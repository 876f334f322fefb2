#pragma once
// A professional's A1 certificate: the PKCS#12 file (.pfx/.p12) opened with its
// passphrase, checked for what signing a document needs (a key that matches
// the certificate, a validity period holding the moment of signing, a key usage
// that allows signatures), with the holder's name and CPF as the certificate
// states them.
//
//   SigningCredential credential;
//   QString error;
//   if (LoadSigningCredential(path, passphrase, QDateTime::currentDateTimeUtc(), &credential, &error)
//       != CredentialResult::Loaded)
//       ShowWarning(error);
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;
struct stack_st_X509;

enum class CredentialResult { Loaded, Unreadable, NotPkcs12, WrongPassphrase, NoKey, NotYetValid, Expired, NoSignatureUsage };

class SigningCredential {
public:
    SigningCredential();
    ~SigningCredential();
    SigningCredential(SigningCredential&&) noexcept;
    SigningCredential& operator=(SigningCredential&&) noexcept;

    bool isLoaded() const;
    EVP_PKEY* key() const;
    X509* certificate() const;
    // The other certificates of the file (intermediate and root), holder's issuer first.
    stack_st_X509* chain() const;
    int chainSize() const;

    // The holder as the certificate states it: the name of its common name
    // (ICP-Brasil writes "NAME:CPF") and the CPF of its subject alternative
    // name (or of the common name); empty when the certificate carries none.
    QString holderName() const { return m_holderName; }
    QString holderCpf() const { return m_holderCpf; }
    QDateTime notBefore() const { return m_notBefore; }
    QDateTime notAfter() const { return m_notAfter; }
    // SHA-256 of the certificate, for remembering what the user already confirmed.
    QByteArray fingerprint() const;

private:
    friend CredentialResult LoadSigningCredential(const QString&, const QByteArray&, const QDateTime&,
                                                  SigningCredential*, QString*);
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    QString m_holderName;
    QString m_holderCpf;
    QDateTime m_notBefore;
    QDateTime m_notAfter;
};

// Opens the file with the passphrase; at: the moment the signature will claim.
// On any result but Loaded, *error holds the Portuguese message and *credential is left empty.
CredentialResult LoadSigningCredential(const QString& path, const QByteArray& passphrase, const QDateTime& at,
                                       SigningCredential* credential, QString* error);

// The same CPF, compared by digits; false when either has none.
bool SameCpf(const QString& left, const QString& right);
