#pragma once
// What the update tests build for themselves: zip packages (tests/update/makezip.py),
// signatures made by scripts/sign-release.sh with this build's test key or with a
// key nobody trusts, and a certificate authority of their own for an https server.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QTemporaryDir>

namespace testrelease {

inline QString SourceDir() { return qEnvironmentVariable("QUELVO_SOURCE_DIR"); }

inline bool Run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
                    && process.exitCode() == 0;
    if (output)
        *output = process.readAllStandardOutput();
    if (!ok)   // what the tool said, only when it failed
        qWarning("%s: %s", qPrintable(program), process.readAllStandardError().constData());
    return ok;
}

inline bool MakeZip(const QString& path, const QJsonArray& entries)
{
    return Run("/usr/bin/python3", {SourceDir() + "/tests/update/makezip.py", path,
                                    QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact))});
}

// Keys live outside the checkout, as the signing script demands.
inline QTemporaryDir& KeyFolder()
{
    static QTemporaryDir folder;
    return folder;
}

#ifdef QUELVO_TEST_RELEASE_PRIVATE_KEY
// This build's test key: the one the test executable trusts.
inline QString TrustedKey()
{
    const QString copy = KeyFolder().filePath("trusted.pem");
    if (!QFile::exists(copy)) {
        QFile::copy(QStringLiteral(QUELVO_TEST_RELEASE_PRIVATE_KEY), copy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }
    return copy;
}
#endif

// A well-made key that nobody trusts.
inline QString UntrustedKey()
{
    const QString key = KeyFolder().filePath("other.pem");
    if (!QFile::exists(key))
        Run("openssl", {"genpkey", "-algorithm", "ed25519", "-out", key});
    return key;
}

// Writes package + ".sig" for the release.
inline bool Sign(const QString& package, const QString& release, const QString& key)
{
    return Run(SourceDir() + "/scripts/sign-release.sh", {package, release, key});
}

// A certificate authority of the tests' own, a server certificate it issued for
// 127.0.0.1, and a self-signed one that nobody trusts.
struct TestAuthority {
    QTemporaryDir folder;
    QString path(const QString& name) const { return folder.filePath(name); }

    bool make()
    {
        const QString config = path("server.ext");
        QFile ext(config);
        if (!ext.open(QIODevice::WriteOnly))
            return false;
        ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
        ext.close();
        return Run("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                               "-nodes", "-keyout", path("ca.key"), "-out", path("ca.pem"), "-days", "2",
                               "-subj", "/CN=Autoridade dos testes"})
               && Run("openssl", {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                  "-keyout", path("server.key"), "-out", path("server.csr"), "-subj", "/CN=127.0.0.1"})
               && Run("openssl", {"x509", "-req", "-in", path("server.csr"), "-CA", path("ca.pem"), "-CAkey",
                                  path("ca.key"), "-CAcreateserial", "-out", path("server.pem"), "-days", "2",
                                  "-extfile", config})
               && Run("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                  "-nodes", "-keyout", path("self.key"), "-out", path("self.pem"), "-days", "2",
                                  "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    }

    // Trusted by this process (every download method), as the system's authorities are.
    void trust() const
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(QSslCertificate::fromPath(path("ca.pem")));
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
};

} // namespace testrelease
