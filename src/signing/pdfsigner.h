#pragma once
// Signs a PDF the program wrote as PAdES baseline B: an incremental update
// appended to the file (the original bytes stay as they were) adds a signature
// field whose widget shows the stamp on the last page, and a signature
// dictionary (SubFilter ETSI.CAdES.detached) whose /Contents holds the
// detached CMS of every byte of the file but that /Contents itself.
#include <QByteArray>
#include <QString>

class SigningCredential;
struct SignatureStamp;

// The signed file's bytes, or empty with *error set (nothing is written here).
QByteArray SignPdf(const QByteArray& pdf, const SigningCredential& credential, const SignatureStamp& stamp,
                   QString* error);

// Reads unsignedPath, signs it and writes signedPath readable by its owner only,
// whole or not at all. False with *error set on any failure (no file left behind).
bool SignPdfFile(const QString& unsignedPath, const QString& signedPath, const SigningCredential& credential,
                 const SignatureStamp& stamp, QString* error);
