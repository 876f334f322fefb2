#pragma once
// A small public-key infrastructure made with the openssl command at test time
// in a folder of the test's own: an authority, an intermediate and holder
// certificates signed by it, each holder's key and chain in a .pfx. The
// passphrase reaches openssl through its environment, never its arguments.
#include <QByteArray>
#include <QString>

// A holder of a test certificate: a person's certificate for signatures unless told.
struct TestCertificateHolder {
    QString name = QStringLiteral("MARIA DA SILVA SANTOS");
    QString cpf = QStringLiteral("52998224725");
    QString keyUsage = QStringLiteral("critical,digitalSignature,nonRepudiation");
    bool legacy = false;   // the older PKCS#12 algorithms many A1 files still use
};

class TestCertificates {
public:
    // The holder used by most tests: a person's certificate for signatures.
    static inline const QString HolderName = QStringLiteral("MARIA DA SILVA SANTOS");
    static inline const QString HolderCpf = QStringLiteral("52998224725");
    static QByteArray Passphrase() { return QByteArrayLiteral("c0rreta-Frase#2026"); }

    // Makes the authority and the intermediate in folder; ok() tells whether openssl did.
    explicit TestCertificates(const QString& folder);

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    using Holder = TestCertificateHolder;
    // The .pfx of a new holder (2048-bit RSA) signed by the intermediate; empty on failure.
    QString HolderPfx(const QString& fileName, const Holder& holder = Holder());

    QString RootCertificate() const { return m_folder + QStringLiteral("/ca.crt"); }

private:
    bool Run(const QStringList& arguments);

    QString m_folder;
    QString m_error;
};
