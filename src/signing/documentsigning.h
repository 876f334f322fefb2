#pragma once
// The steps of signing one document with a professional's A1 certificate, in
// the order a user meets them, with every question and refusal handed to a
// prompter (message boxes in the program, a script in tests):
//
//   1. the passphrase kept in this session, or asked (and kept once it opened the file);
//   2. the certificate opened and checked (refusals: wrong passphrase, not a
//      PKCS#12, expired or not yet valid, no signature usage);
//   3. the holder's name and CPF shown once per session for confirmation;
//   4. a holder whose CPF is not the professional's: a warning the user may
//      override, and then the stamp says so;
//   5. the unsigned PDF produced, signed, and the signed file written whole.
// A refusal or a cancel leaves no file behind.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

class SigningPrompter {
public:
    virtual ~SigningPrompter() = default;
    // False when the user cancels. replaced: the passphrase kept in this session no longer opens the file.
    virtual bool askPassphrase(const QString& certificatePath, bool replaced, QByteArray* passphrase) = 0;
    virtual bool confirmHolder(const QString& holderName, const QString& holderCpf, const QDateTime& validUntil) = 0;
    virtual bool acceptOtherCpf(const QString& holderCpf, const QString& professionalCpf) = 0;
    virtual void refuse(const QString& message) = 0;
};

struct DocumentSigningJob {
    QString certificatePath;
    QString professionalCpf;      // digits, as registered
    QString signedPath;           // the file to write
    // Writes the unsigned PDF and returns its path; empty (with *error) on failure.
    std::function<QString(QString* error)> produceUnsigned;
    QDateTime at;                 // the signing moment; now when invalid
};

enum class SigningResult { Signed, Refused, Cancelled };

SigningResult SignDocument(const DocumentSigningJob& job, SigningPrompter& prompter);

// The text of a refusal for a professional without a certificate on this workstation.
QString NoCertificateMessage(const QString& professionalName);
