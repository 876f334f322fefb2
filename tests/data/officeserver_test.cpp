// The office server's setup script, run against a private root folder on loopback: a fresh
// setup the program connects to with the printed lines, a second run that changes nothing,
// an embedded database moved and verified, a database already there never overwritten,
// and a server the script did not set up left alone.
#include "core/programend.h"
#include "data/schema.h"
#include "data/tfdac.h"
#include "privateserver.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

const QString OfficePassword = QStringLiteral("Sala7cedro");

QByteArray Checksum(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("missing");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

int FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// One private office server: its root folder, its port, and runs of the script on it.
class OfficeRoot {
public:
    struct Run {
        int code = -1;
        QString out, err;
    };

    OfficeRoot() : m_port(FreePort()) {}
    ~OfficeRoot() { run({QStringLiteral("--parar")}); }

    QString root() const { return m_dir.path() + QStringLiteral("/servidor"); }
    QString target() const { return root() + QStringLiteral("/data/QUELVO.FDB"); }
    QString conf() const { return root() + QStringLiteral("/firebird.conf"); }
    int port() const { return m_port; }

    Run run(const QStringList& arguments = {}, const QString& password = OfficePassword)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUELVO_OFFICE_ROOT"), root());
        environment.insert(QStringLiteral("QUELVO_OFFICE_PORT"), QString::number(m_port));
        environment.insert(QStringLiteral("QUELVO_OFFICE_BIND"), QStringLiteral("127.0.0.1"));
        environment.insert(QStringLiteral("QUELVO_OFFICE_PASSWORD"), password);
        environment.remove(QStringLiteral("QUELVO_OFFICE_YES"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(QProcess::nullDevice());   // no terminal: nobody to ask
        process.start(QStringLiteral("/bin/bash"),
                      QStringList{PrivateServer::SourceDir() + QStringLiteral("/scripts/office-server-setup.sh")}
                          + arguments);
        process.waitForFinished(120000);
        Run result;
        result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // Everything a second run must leave as it was.
    QList<QByteArray> state() const
    {
        return {Checksum(conf()), Checksum(root() + "/security3.fdb"), Checksum(target()),
                Checksum(root() + "/firebird.pid")};
    }

private:
    QTemporaryDir m_dir;
    int m_port;
};

// anydac.ini made of exactly the lines the script printed.
void UsePrintedLines(TempDatabase& db, const QString& lines)
{
    QFile file(db.iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.toUtf8());
}

} // namespace

class OfficeServerTest : public QObject {
    Q_OBJECT
private slots:
    void freshSetupThenNothingToChange()
    {
        OfficeRoot office;
        const OfficeRoot::Run first = office.run();
        QVERIFY2(first.code == 0, qPrintable(first.err));
        QVERIFY2(first.out.contains(QString("Port=%1\n").arg(office.port())), qPrintable(first.out));
        QVERIFY(first.out.contains("Database=" + office.target() + "\n"));
        QVERIFY(first.out.contains("User_Name=SYSDBA\nPassword=" + OfficePassword + "\n"));

        // Owned by the server's user (here, the one running it), not readable by others.
        const QFileInfo file(office.target());
        QCOMPARE(file.ownerId(), uint(::getuid()));
        QCOMPARE(file.permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
        QFile conf(office.conf());
        QVERIFY(conf.open(QIODevice::ReadOnly));
        const QString settings = QString::fromUtf8(conf.readAll());
        QVERIFY(settings.contains("\nWireCrypt = Required\n"));
        QVERIFY(settings.contains("\nRemoteBindAddress = 127.0.0.1\n"));

        {
            // The workstation: the printed lines are its whole anydac.ini.
            TempDatabase db(TempDatabase::Content::Empty);
            UsePrintedLines(db, first.out);
            RecordingMessages messages;
            CheckSchema();
            TfDAC module;
            QCOMPARE(module.ComandoSelectExt(" select ID, ID_VERSAO, ID_RELEASE from CONTROLE_VERSAO ", "Default"),
                     QString("1;2;4"));
            QCOMPARE(module.ComandoSelect("select rdb$get_context('SYSTEM', 'WIRE_ENCRYPTED') from rdb$database",
                                          "Default"),
                     QString("TRUE"));
            QVERIFY(messages.texts.isEmpty());

            // The published password no longer opens the office's server.
            QString published = first.out;
            published.replace("Password=" + OfficePassword, "Password=");
            UsePrintedLines(db, published);
            QVERIFY_THROWS_EXCEPTION(ProgramEnd, TfDAC());
            QCOMPARE(messages.texts.size(), 1);
            QVERIFY(messages.last().contains(" recusou o usuário \"SYSDBA\" ou a sua senha."));
        }

        const QList<QByteArray> before = office.state();
        const OfficeRoot::Run second = office.run({}, QString());
        QVERIFY2(second.code == 0, qPrintable(second.err));
        QVERIFY2(second.err.contains("Nada a mudar"), qPrintable(second.err));
        QCOMPARE(office.state(), before);   // settings, password, database and the running server
    }

    void movesAnEmbeddedDatabase()
    {
        TempDatabase embedded;
        Execute({"insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'João D''Ávila', 1)"});
        const QString source = embedded.databasePath();
        const QByteArray original = Checksum(source);

        OfficeRoot office;
        const OfficeRoot::Run run = office.run({"--mover", source});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QVERIFY(QFileInfo::exists(office.target()));
        QVERIFY(!QFileInfo::exists(source));   // no workstation keeps writing the old file
        QCOMPARE(Checksum(source + ".movido-para-servidor"), original);

        TempDatabase workstation(TempDatabase::Content::Empty);
        UsePrintedLines(workstation, run.out);
        QCOMPARE(Value("select NOME from PACIENTE where ID_PACIENTE = 1"), QString("João D'Ávila"));

        const OfficeRoot::Run again = office.run({"--mover", source});
        QVERIFY2(again.code == 0, qPrintable(again.err));
        QVERIFY2(again.err.contains("Nada a mudar"), qPrintable(again.err));
    }

    void neverOverwritesADatabase()
    {
        OfficeRoot office;
        QCOMPARE(office.run().code, 0);
        const QByteArray existing = Checksum(office.target());

        TempDatabase other;
        const QString source = other.databasePath();
        const QByteArray otherSum = Checksum(source);
        const OfficeRoot::Run run = office.run({"--mover", source});
        QVERIFY(run.code != 0);
        QVERIFY2(run.err.contains("não será substituído"), qPrintable(run.err));
        QCOMPARE(Checksum(office.target()), existing);
        QCOMPARE(Checksum(source), otherSum);
    }

    void leavesAServerItDidNotSetUp()
    {
        OfficeRoot office;
        QDir().mkpath(office.root());
        QVERIFY(QFile::copy("/etc/firebird/3.0/firebird.conf", office.conf()));
        const QByteArray before = Checksum(office.conf());
        const OfficeRoot::Run run = office.run();
        QVERIFY(run.code != 0);
        QVERIFY2(run.err.contains("não foi preparado por este script"), qPrintable(run.err));
        QCOMPARE(Checksum(office.conf()), before);
        QVERIFY(!QFileInfo::exists(office.root() + "/data"));
        QVERIFY(!QFileInfo::exists(office.root() + "/firebird.pid"));
    }
};

QUELVO_TEST(OfficeServerTest)
#include "officeserver_test.moc"
