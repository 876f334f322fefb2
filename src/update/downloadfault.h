#pragma once
// What went wrong in a transfer, the same for every download method, and the
// Portuguese text the user reads for it.
#include <QString>

enum class DownloadFault {
    None,
    Cut,                    // the body ended before its announced or chunked end
    NoAnswer,               // the server said nothing within the read time-out
    Stalled,                // the body stopped arriving for the read time-out
    Closed,                 // the server closed the connection without an answer
    ConnectTimeout,         // no connection within the connect time-out
    Refused,                // nobody listens at the address
    HostNotFound,
    TooManyRedirects,
    InsecureRedirect,       // an https address sent to a plain http one
    UntrustedCertificate,
    HttpStatus,             // an answer of 400 or above
    TooLarge,               // more bytes than the caller allows
    WriteFailed,
    Other,
};

// The certificate's problem from OpenSSL's verification result (X509_V_ERR_*);
// 0 with a failed verification means the name did not match.
QString CertificateProblemText(long verifyResult);

struct DownloadFaultInfo {
    DownloadFault fault = DownloadFault::None;
    QString host;
    int httpStatus = 0;
    QString certificateProblem;   // UntrustedCertificate: what is wrong with it
    int timeoutMs = 0;            // the time-out that expired
    qint64 limit = 0;             // TooLarge: the allowed size
    int detail = 0;               // Other: the library's error number
};

QString DownloadFaultText(const DownloadFaultInfo& info);
