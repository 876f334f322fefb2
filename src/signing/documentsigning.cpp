/*
 * Signs a document with the professional's A1 certificate and asks the prompter only where needed.
 * A remembered passphrase is tried before asking, the holder is confirmed once per certificate
 * fingerprint, and a CPF other than the professional's must be accepted and leaves a warning on
 * the stamp. Only after every prompt is the unsigned PDF produced through the job's callback and
 * then signed into job.signedPath.
 */
#include "signing/documentsigning.h"

#include "core/printedformats.h"
#include "signing/passphrasememory.h"
#include "signing/pdfsigner.h"
#include "signing/signaturestamp.h"
#include "signing/signingcredential.h"

#include <QFile>

namespace {

struct ScopedWipe {
    // This is a reference, so whatever the passphrase buffer holds when the scope ends is wiped on
    // every return path, including a passphrase typed in later.
    QByteArray& bytes;
    ~ScopedWipe() { WipeBytes(bytes); }
};

} // namespace

QString NoCertificateMessage(const QString& professionalName)
{
    const QString who = professionalName.trimmed().isEmpty() ? QStringLiteral("O profissional")
                                                              : QStringLiteral("O profissional ") + professionalName.trimmed();
    return who + QStringLiteral(" não tem certificado digital A1 configurado nesta estação.\n"
                                "Informe o arquivo do certificado no cadastro de profissionais.");
}

SigningResult SignDocument(const DocumentSigningJob& job, SigningPrompter& prompter)
{
    // One instant serves both the credential checks and the stamp.
    const QDateTime at = job.at.isValid() ? job.at : QDateTime::currentDateTime();
    if (job.certificatePath.trimmed().isEmpty()) {
        prompter.refuse(NoCertificateMessage(QString()));
        return SigningResult::Refused;
    }
    bool known = false;
    QByteArray passphrase = RememberedPassphrase(job.certificatePath, &known);
    ScopedWipe wipe{passphrase};
    SigningCredential credential;
    QString error;
    // Starting as WrongPassphrase sends the case with no remembered passphrase straight to the
    // prompt below.
    CredentialResult result = CredentialResult::WrongPassphrase;
    if (known)
        result = LoadSigningCredential(job.certificatePath, passphrase, at, &credential, &error);
    if (result == CredentialResult::WrongPassphrase) {
        // None kept yet, or the kept one no longer opens the file (it was replaced): ask.
        ForgetPassphrase(job.certificatePath);
        WipeBytes(passphrase);
        // known tells the prompter whether a remembered passphrase has just failed.
        if (!prompter.askPassphrase(job.certificatePath, known, &passphrase))
            return SigningResult::Cancelled;
        result = LoadSigningCredential(job.certificatePath, passphrase, at, &credential, &error);
    }
    if (result != CredentialResult::Loaded) {
        // Any other failure, whether with the remembered or the typed passphrase, drops the
        // remembered one.
        ForgetPassphrase(job.certificatePath);
        prompter.refuse(error);
        return SigningResult::Refused;
    }

    const QByteArray fingerprint = credential.fingerprint();
    if (!IsHolderConfirmed(fingerprint)) {
        if (!prompter.confirmHolder(credential.holderName(), credential.holderCpf(), credential.notAfter()))
            return SigningResult::Cancelled;
        MarkHolderConfirmed(fingerprint);
    }
    // The passphrase is kept only after the credential has loaded and its holder has been
    // confirmed.
    RememberPassphrase(job.certificatePath, passphrase);

    SignatureStamp stamp;
    stamp.holderName = credential.holderName();
    stamp.holderCpf = credential.holderCpf();
    stamp.signedAt = at;
    if (!SameCpf(credential.holderCpf(), job.professionalCpf)) {
        if (!prompter.acceptOtherCpf(credential.holderCpf(), job.professionalCpf))
            return SigningResult::Cancelled;
        stamp.warning = job.professionalCpf.isEmpty()
                            ? QStringLiteral("Atenção: o profissional não tem CPF cadastrado para conferência.")
                            : QStringLiteral("Atenção: o CPF do certificado difere do CPF cadastrado do "
                                             "profissional (%1).")
                                  .arg(FormatCpf(job.professionalCpf));
    }

    // A missing callback or an empty path counts as failure.
    const QString unsignedPath = job.produceUnsigned ? job.produceUnsigned(&error) : QString();
    if (unsignedPath.isEmpty()) {
        prompter.refuse(error.isEmpty() ? QStringLiteral("Não foi possível gerar o documento.") : error);
        return SigningResult::Refused;
    }
    if (!SignPdfFile(unsignedPath, job.signedPath, credential, stamp, &error)) {
        prompter.refuse(error);
        return SigningResult::Refused;
    }
    return SigningResult::Signed;
}
