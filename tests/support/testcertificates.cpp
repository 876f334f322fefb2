/*
 * Builds a test certificate chain with the openssl command line: a self-signed root, an
 * intermediate signed by the root, and holder certificates signed by the intermediate, each packed
 * with its key and chain into a .pfx. Every openssl call goes through Run, which gives up once any
 * earlier call failed and keeps the first failure's output as the error. The constructor must have
 * succeeded before HolderPfx can succeed.
 */
#include "testcertificates.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

bool WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

} // namespace

TestCertificates::TestCertificates(const QString& folder) : m_folder(folder)
{
    const QString ca = m_folder + "/ca";
    const QString intermediate = m_folder + "/intermediate";
    // ca.ext is needed because signing a request with x509 -req takes extensions only from a file;
    // it makes the intermediate a CA that may sign certificates.
    WriteText(m_folder + "/ca.ext", "basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\n"
                                    "subjectKeyIdentifier=hash\nauthorityKeyIdentifier=keyid\n");
    if (!Run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca + ".key", "-out", ca + ".crt", "-days",
              "3650", "-subj", "/C=BR/O=Consultorio de Teste/CN=Autoridade Raiz de Teste", "-addext",
              "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"}))
        return;
    if (!Run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", intermediate + ".key", "-out", intermediate + ".csr",
              "-subj", "/C=BR/O=Consultorio de Teste/CN=Autoridade Intermediaria de Teste"}))
        return;
    // Its result is not tested here, but a failure sets m_error, and ok() below then keeps
    // chain.pem unwritten.
    Run({"x509", "-req", "-in", intermediate + ".csr", "-CA", ca + ".crt", "-CAkey", ca + ".key", "-CAcreateserial",
         "-days", "1825", "-extfile", m_folder + "/ca.ext", "-out", intermediate + ".crt"});
    QFile chain(m_folder + "/chain.pem");
    QFile first(intermediate + ".crt");
    QFile second(ca + ".crt");
    // chain.pem lists the intermediate first, then the root, which is the order given to -certfile
    // for each holder.
    if (ok() && chain.open(QIODevice::WriteOnly) && first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly)) {
        chain.write(first.readAll());
        chain.write(second.readAll());
    }
}

QString TestCertificates::HolderPfx(const QString& fileName, const Holder& holder)
{
    const QString base = m_folder + "/" + fileName;
    // ICP-Brasil shape: "NAME:CPF" in the common name, and the CPF after the
    // birth date in the person's data of the alternative name.
    WriteText(base + ".ext", "basicConstraints=CA:FALSE\nkeyUsage=" + holder.keyUsage
                                 + "\nextendedKeyUsage=clientAuth,emailProtection\n"
                                   "subjectAltName=otherName:2.16.76.1.3.1;OCTETSTRING:01011980"
                                 + holder.cpf + "00000000000000000000000\n");
    // The serial file is created beside intermediate.crt on the first holder and reused by later
    // ones. If the constructor failed, Run returns false at once and this returns empty, though
    // the .ext file was still written.
    if (!Run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", base + ".key", "-out", base + ".csr", "-subj",
              "/C=BR/O=ICP-Brasil/OU=Teste/CN=" + holder.name + ":" + holder.cpf})
        || !Run({"x509", "-req", "-in", base + ".csr", "-CA", m_folder + "/intermediate.crt", "-CAkey",
                 m_folder + "/intermediate.key", "-CAcreateserial", "-days", "365", "-extfile", base + ".ext", "-out",
                 base + ".crt"}))
        return {};
    // -passout env: makes openssl read the export password from the variable Run sets, so it never
    // appears among the arguments.
    QStringList pkcs12{"pkcs12", "-export", "-inkey", base + ".key", "-in", base + ".crt", "-certfile",
                       m_folder + "/chain.pem", "-name", holder.name, "-out", base + ".pfx", "-passout",
                       "env:QUELVO_TEST_PFX_SECRET"};
    if (holder.legacy)
        pkcs12 << "-legacy";
    return Run(pkcs12) ? base + ".pfx" : QString();
}

bool TestCertificates::Run(const QStringList& arguments)
{
    // After the first failure every later call is refused, so m_error keeps that first failure's
    // text.
    if (!ok())
        return false;
    QProcess openssl;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUELVO_TEST_PFX_SECRET", QString::fromUtf8(Passphrase()));
    openssl.setProcessEnvironment(environment);
    // Output is merged so the error text carries whatever openssl wrote on either stream.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start("openssl", arguments);
    // A run that does not end within 60 seconds counts as a failure as well.
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        // The first argument is openssl's subcommand, so an error reads like "openssl x509: …"
        // followed by openssl's own output.
        m_error = "openssl " + arguments.value(0) + ": " + QString::fromLocal8Bit(openssl.readAll());
        return false;
    }
    return true;
}
