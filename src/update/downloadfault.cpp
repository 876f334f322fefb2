/*
 * Turns a DownloadFaultInfo into the Portuguese sentence the user reads, naming the host and,
 * where the fault has one, the time-out, HTTP status, size limit or library error. Certificate
 * failures arrive as a phrase already made by CertificateProblemText, which folds OpenSSL
 * verification results onto a few shared wordings.
 */
#include "update/downloadfault.h"

namespace {

// OpenSSL's verification results (x509_vfy.h), named here so that the text
// does not depend on which library made the connection.
enum : long {
    // Only the results the messages tell apart are named; every other value falls to the generic
    // text with its number.
    UnableToGetIssuer = 2,
    NotYetValid = 9,
    Expired = 10,
    SelfSigned = 18,
    SelfSignedInChain = 19,
    UnableToGetIssuerLocally = 20,
    UnableToVerifyLeaf = 21,
    Revoked = 23,
    InvalidPurpose = 26,
    Untrusted = 27,
    HostnameMismatch = 62,
};

QString Seconds(int ms)
{
    // Rounds milliseconds up to whole seconds and never shows less than 1: 1500 gives 2, 1000
    // gives 1, and 0 gives 1.
    return QString::number(qMax(1, (ms + 999) / 1000));
}

} // namespace

QString CertificateProblemText(long verifyResult)
{
    // Several results share one wording; for example, every variant of a missing or untrusted
    // issuer reads as an unknown authority.
    switch (verifyResult) {
    case 0:
    case HostnameMismatch:
        return QStringLiteral("foi emitido para outro nome de servidor");
    case SelfSigned:
    case SelfSignedInChain:
        return QStringLiteral("é autoassinado");
    case UnableToGetIssuer:
    case UnableToGetIssuerLocally:
    case UnableToVerifyLeaf:
    case Untrusted:
        return QStringLiteral("foi emitido por uma autoridade desconhecida");
    case Expired:
        return QStringLiteral("expirou");
    case NotYetValid:
        return QStringLiteral("ainda não é válido");
    case Revoked:
        return QStringLiteral("foi revogado");
    case InvalidPurpose:
        return QStringLiteral("não serve para um servidor web");
    default:
        // Any other number, including the values from 1000 up that VerifyResultOf makes from
        // unmatched Qt errors, is shown as is.
        return QStringLiteral("não pôde ser verificado (erro %1)").arg(verifyResult);
    }
}

QString DownloadFaultText(const DownloadFaultInfo& info)
{
    switch (info.fault) {
    case DownloadFault::None:
        // No fault gives an empty string, so a completed download carries no error text.
        return {};
    case DownloadFault::Cut:
        return QStringLiteral("O servidor %1 interrompeu o envio antes do fim do arquivo.").arg(info.host);
    case DownloadFault::NoAnswer:
        return QStringLiteral("O servidor %1 não respondeu em %2 segundos.").arg(info.host, Seconds(info.timeoutMs));
    case DownloadFault::Stalled:
        return QStringLiteral("O servidor %1 parou de enviar o arquivo por %2 segundos.")
            .arg(info.host, Seconds(info.timeoutMs));
    case DownloadFault::Closed:
        return QStringLiteral("O servidor %1 encerrou a conexão sem responder.").arg(info.host);
    case DownloadFault::ConnectTimeout:
        return QStringLiteral("Não foi possível conectar ao servidor %1 em %2 segundos.")
            .arg(info.host, Seconds(info.timeoutMs));
    case DownloadFault::Refused:
        return QStringLiteral("O servidor %1 recusou a conexão.").arg(info.host);
    case DownloadFault::HostNotFound:
        return QStringLiteral("O servidor %1 não foi encontrado. Verifique o endereço e a conexão com a Internet.")
            .arg(info.host);
    case DownloadFault::TooManyRedirects:
        return QStringLiteral("O servidor %1 redirecionou o pedido vezes demais.").arg(info.host);
    case DownloadFault::InsecureRedirect:
        return QStringLiteral("O servidor %1 redirecionou o pedido para um endereço sem criptografia.").arg(info.host);
    case DownloadFault::UntrustedCertificate:
        return QStringLiteral("O certificado do servidor %1 não é confiável: %2.").arg(info.host, info.certificateProblem);
    case DownloadFault::HttpStatus:
        // 404 gets its own wording; any other status, for example 503, uses the generic HTTP
        // sentence.
        if (info.httpStatus == 404)
            return QStringLiteral("O arquivo não foi encontrado no servidor %1 (erro HTTP 404).").arg(info.host);
        return QStringLiteral("O servidor %1 respondeu com o erro HTTP %2.").arg(info.host).arg(info.httpStatus);
    case DownloadFault::TooLarge:
        return QStringLiteral("O arquivo enviado pelo servidor %1 passa do tamanho permitido (%2 bytes).")
            .arg(info.host)
            .arg(info.limit);
    case DownloadFault::WriteFailed:
        return QStringLiteral("Não foi possível gravar o arquivo baixado. Verifique o espaço livre no disco.");
    case DownloadFault::Other:
        // Other, and any value outside the listed cases, reaches the generic text after the
        // switch, which includes the library's error number.
        break;
    }
    return QStringLiteral("Falha de comunicação com o servidor %1 (erro %2).").arg(info.host).arg(info.detail);
}
