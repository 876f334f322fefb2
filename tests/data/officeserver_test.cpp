// The office server's setup script, run against a private root folder on loopback: a fresh
// setup the program connects to with the printed lines, a second run that changes nothing,
// the password never on a command line, databases only in the data folder, a failed step
// that leaves settings and server as they were, an embedded database moved and verified, a
// database or a put-aside name already there never overwritten, and a server the script
// did not set up left alone; the appointment notices' timer sends through the server with
// its e-mail password in a file of its own.
#include "../doccenter/smtpservers.h"
#include "core/programend.h"
#include "data/schema.h"
#include "data/tfdac.h"
#include "privateserver.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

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
    // A systemd unit the script wrote (empty when it wrote none).
    QString unit(const QString& name) const
    {
        QFile file(root() + QStringLiteral("/systemd/") + name);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // A password file of the owner's only (another mode when given).
    QString passwordFile(const QString& password, QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner)
    {
        const QString path = m_dir.filePath(QStringLiteral("senha-%1").arg(++m_files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(mode))
            return {};
        file.write(password.toUtf8() + "\n");
        return path;
    }

    // The run, with the password of a 0600 file unless it is empty; `watch` is called
    // again and again while the script runs.
    Run run(QStringList arguments = {}, const QString& password = OfficePassword,
            const QStringList& extraPath = {}, const std::function<void()>& watch = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUELVO_OFFICE_ROOT"), root());
        environment.insert(QStringLiteral("QUELVO_OFFICE_PORT"), QString::number(m_port));
        environment.insert(QStringLiteral("QUELVO_OFFICE_BIND"), QStringLiteral("127.0.0.1"));
        environment.remove(QStringLiteral("QUELVO_OFFICE_YES"));
        if (!extraPath.isEmpty())
            environment.insert(QStringLiteral("PATH"), extraPath.join(u':') + u':' + environment.value("PATH"));
        if (!password.isEmpty())
            arguments << QStringLiteral("--senha-arquivo") << passwordFile(password);
        environment.insert(QStringLiteral("QUELVO_BACKUP_TOOL"), QCoreApplication::applicationDirPath() + "/BackupRestore");
        environment.insert(QStringLiteral("QUELVO_OFFICE_BACKUP_TIME"), QStringLiteral("03:15"));
        environment.insert(QStringLiteral("QUELVO_OFFICE_BACKUP_KEEP"), QStringLiteral("5"));
        environment.insert(QStringLiteral("QUELVO_NOTICES_TOOL"), QCoreApplication::applicationDirPath() + "/EnviarLembretes");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(QProcess::nullDevice());   // no terminal: nobody to ask
        process.start(QStringLiteral("/bin/bash"),
                      QStringList{PrivateServer::SourceDir() + QStringLiteral("/scripts/office-server-setup.sh")}
                          + arguments);
        if (watch) {
            while (!process.waitForFinished(20))
                watch();
        }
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

    // Whether the server answers for the office database with this password.
    bool opens(const QString& password) const
    {
        return Isql(QStringLiteral("connect 'localhost/%1:%2' user SYSDBA password '%3';\n"
                                   "select 'ABERTO' from rdb$database;\n")
                        .arg(m_port).arg(target(), password))
            .contains("ABERTO");
    }

    static QString Isql(const QString& input)
    {
        QProcess isql;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("FIREBIRD"));
        isql.setProcessEnvironment(environment);
        isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
        isql.write(input.toUtf8());
        isql.closeWriteChannel();
        isql.waitForFinished(30000);
        return QString::fromUtf8(isql.readAllStandardOutput() + isql.readAllStandardError());
    }

private:
    QTemporaryDir m_dir;
    int m_port;
    int m_files = 0;
};

// Every command line of the machine's processes, as one text.
QByteArray CommandLines()
{
    QByteArray all;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll() + '\n';
    }
    return all;
}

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
        // The office's e-mail account, as the program's emails.ini holds it: STARTTLS and a login.
        TestSmtpServers smtp;
        QVERIFY(smtp.running());
        QTemporaryDir program;
        QFile emails(program.filePath("emails.ini"));
        QVERIFY(emails.open(QIODevice::WriteOnly));
        emails.write(QString("[Emails]\n0=Recepção\n\n[Recepção]\nSMTP=localhost\nConta=%1\nPorta=%2\n"
                             "Autenticacao=S\nTLS=ExplicitTLS\nCertificado=%3\n")
                         .arg(TestSmtpServers::User)
                         .arg(smtp.port("starttls"))
                         .arg(smtp.authority())
                         .toUtf8());
        emails.close();
        const QString mailPassword = office.passwordFile(TestSmtpServers::Password);
        bool passwordSeen = false;
        int looks = 0;
        const OfficeRoot::Run first =
            office.run({"--lembretes", emails.fileName(), "--lembretes-senha-arquivo", mailPassword}, OfficePassword,
                       {}, [&] {
                           passwordSeen = passwordSeen || CommandLines().contains(OfficePassword.toUtf8());
                           ++looks;
                       });
        QVERIFY(looks > 10);
        QVERIFY(!passwordSeen);   // neither the script nor any program it ran had it in argv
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
        QVERIFY(settings.contains("\nDatabaseAccess = Restrict " + office.root() + "/data\n"));
        // The administrator password opens no database outside the office's data folder.
        const QString elsewhere = office.root() + "/elsewhere.fdb";
        QVERIFY(OfficeRoot::Isql(QString("create database 'localhost/%1:%2' user SYSDBA password '%3';\n")
                                     .arg(office.port()).arg(elsewhere, OfficePassword))
                    .contains("not allowed"));
        QVERIFY(!QFileInfo::exists(elsewhere));

        {
            // The workstation: the printed lines are its whole anydac.ini.
            TempDatabase db(TempDatabase::Content::Empty);
            UsePrintedLines(db, first.out);
            RecordingMessages messages;
            CheckSchema();
            TfDAC module;
            QCOMPARE(module.ComandoSelectExt(" select ID, ID_VERSAO, ID_RELEASE from CONTROLE_VERSAO ", "Default"),
                     QString("1;%1;4").arg(SchemaVersion));
            QCOMPARE(module.ComandoSelect("select rdb$get_context('SYSTEM', 'WIRE_ENCRYPTED') from rdb$database",
                                          "Default"),
                     QString("TRUE"));
            QVERIFY(messages.texts.isEmpty());

            // The daily backup: a timer at the chosen time, a service whose command holds
            // no password, and that command makes a verified backup through the server.
            QVERIFY(office.unit("quelvo2016-backup.timer").contains("OnCalendar=*-*-* 03:15:00\n"));
            const QString unit = office.unit("quelvo2016-backup.service");
            QVERIFY(unit.contains("ExecStart=") && !unit.contains(OfficePassword));
            const QString command = unit.section("ExecStart=", 1).section('\n', 0, 0);
            QVERIFY2(command.contains("--keep 5"), qPrintable(command));
            QCOMPARE(QFileInfo(office.root() + "/backup/anydac.ini").permissions() & 0x0077, QFile::Permissions());
            QProcess backup;
            backup.setStandardInputFile(QProcess::nullDevice());
            backup.start("/bin/bash", {"-c", command});
            QVERIFY(backup.waitForFinished(120000));
            QVERIFY2(backup.exitCode() == 0, backup.readAllStandardError().constData());
            const QStringList backups = QDir(office.root() + "/backups").entryList({"QUELVO_*.fbk"}, QDir::Files);
            QCOMPARE(backups.size(), 1);
            QVERIFY(!backups.first().contains("nao-verificado"));

            // The notices: every 10 minutes, the sender through the server; the e-mail
            // password in a file only the service's user reads, never in the unit or argv.
            QVERIFY(office.unit("quelvo2016-lembretes.timer").contains("OnCalendar=*:0/10\n"));
            const QString noticesUnit = office.unit("quelvo2016-lembretes.service");
            QVERIFY(noticesUnit.contains("ExecStart=") && !noticesUnit.contains(OfficePassword)
                    && !noticesUnit.contains(TestSmtpServers::Password));
            for (const char* name : {"anydac.ini", "emails.ini", "senha-email"})
                QCOMPARE(QFileInfo(office.root() + "/lembretes/" + name).permissions() & 0x0077, QFile::Permissions());
            QVERIFY(first.err.contains("nunca no banco de dados"));
            Execute({"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês', 1)",
                     "insert into PACIENTE (ID_PACIENTE, NOME, EMAIL, ID_CONVENIO) values (1, 'João', "
                     "'joao@example.com', 1)",
                     "insert into AVISO (ID_AGENDA, TIPO, SEQUENCIA, SITUACAO, PROXIMA, HH_INICIAL, HH_FINAL, "
                     "ID_PACIENTE, ID_PROFISSIONAL) values (1, 'Confirmação', 0, 'Pendente', current_timestamp, "
                     "dateadd(3 day to current_timestamp), dateadd(3 day to current_timestamp), 1, 1)"});
            const QString sender = noticesUnit.section("ExecStart=", 1).section('\n', 0, 0);
            bool mailPasswordSeen = false;
            QProcess notices;
            notices.setStandardInputFile(QProcess::nullDevice());
            notices.start("/bin/bash", {"-c", sender});
            while (!notices.waitForFinished(20))
                mailPasswordSeen = mailPasswordSeen || CommandLines().contains(TestSmtpServers::Password.toUtf8());
            const QString said = QString::fromUtf8(notices.readAllStandardError());
            QVERIFY2(notices.exitCode() == 0, qPrintable(said));
            QVERIFY(!mailPasswordSeen);
            QVERIFY2(said.contains("Avisos enviados: 1; com falha: 0."), qPrintable(said));
            const QList<QJsonObject> received = smtp.messages();
            QCOMPARE(received.size(), 1);
            QVERIFY(received.first().value("tls").toBool() && received.first().value("authenticated").toBool());
            QCOMPARE(Value("select SITUACAO from AVISO"), QString("Enviado"));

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

        // A new administrator password reaches the scheduled notices as it reaches the backup.
        const QString changed = QStringLiteral("Outra9senha");
        const OfficeRoot::Run third = office.run({"--nova-senha"}, changed);
        QVERIFY2(third.code == 0, qPrintable(third.err));
        QVERIFY(office.opens(changed));
        for (const char* settings : {"/backup/anydac.ini", "/lembretes/anydac.ini"}) {
            QFile file(office.root() + settings);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(file.readAll().contains("\nPassword=" + changed.toUtf8() + "\n"), settings);
            QCOMPARE(file.permissions() & 0x0077, QFile::Permissions());
        }
    }

    // A new password that cannot be set: the settings stay as they were and the server
    // answers again, with the old password.
    void failedPasswordStepLeavesTheServer_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<bool>("engineFails");
        QTest::addColumn<QString>("message");
        const int privateFile = int(QFile::ReadOwner | QFile::WriteOwner);
        QTest::newRow("file others may read") << "Nova9senha" << int(privateFile | QFile::ReadOther) << false
                                              << "pode ser lido por outros";
        QTest::newRow("quote in the password") << "Nova'senha" << privateFile << false << "não pode ter aspas";
        QTest::newRow("engine refuses") << "Nova9senha" << privateFile << true
                                        << "não foi possível definir a senha";
    }

    void failedPasswordStepLeavesTheServer()
    {
        QFETCH(QString, password);
        QFETCH(int, fileMode);
        QFETCH(bool, engineFails);
        QFETCH(QString, message);
        OfficeRoot office;
        QCOMPARE(office.run().code, 0);
        const QByteArray conf = Checksum(office.conf());

        QTemporaryDir fake;
        if (engineFails) {
            QFile isql(fake.filePath("isql-fb"));
            QVERIFY(isql.open(QIODevice::WriteOnly));
            isql.write("#!/bin/sh\nexit 1\n");
            isql.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QString file = office.passwordFile(password, QFile::Permissions(fileMode));
        const OfficeRoot::Run run = office.run({"--nova-senha", "--senha-arquivo", file}, QString(),
                                               engineFails ? QStringList{fake.path()} : QStringList{});
        QVERIFY(run.code != 0);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(Checksum(office.conf()), conf);
        QVERIFY(office.opens(OfficePassword));
        QVERIFY(!office.opens(password));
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

    // The original's put-aside name is taken: nothing moves, and nothing says it did.
    void neverMovesOntoAnExistingFile()
    {
        TempDatabase embedded;
        const QString source = embedded.databasePath();
        const QByteArray original = Checksum(source);
        const QString aside = source + ".movido-para-servidor";
        QFile taken(aside);
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("outro arquivo");
        taken.close();

        OfficeRoot office;
        const OfficeRoot::Run run = office.run({"--mover", source});
        QVERIFY(run.code != 0);
        QVERIFY2(run.err.contains("nada foi movido"), qPrintable(run.err));
        QVERIFY(!run.err.contains("banco de dados movido"));
        QCOMPARE(Checksum(source), original);
        QCOMPARE(Checksum(aside), QCryptographicHash::hash("outro arquivo", QCryptographicHash::Sha256).toHex());
        QVERIFY(!QFileInfo::exists(office.target()));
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
