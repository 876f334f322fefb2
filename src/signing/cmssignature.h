#pragma once
// The detached CMS SignedData of a document's bytes as PAdES baseline B wants
// it: SHA-256, the signer's certificate named by a signing-certificate-v2
// attribute, no signing-time attribute (the PDF's /M says when), and the whole
// chain of the credential carried in the structure so that a validator can build it.
#include <QByteArray>
#include <QString>

class SigningCredential;

// The DER encoding, or empty with *error set.
QByteArray DetachedCmsSignature(const SigningCredential& credential, const QByteArray& content, QString* error);
