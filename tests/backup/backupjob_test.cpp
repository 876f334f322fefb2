// The backup tool's work on real databases: a backup of a database with rows
// and a blob restores into a new file with every table's rows equal; a
// corrupt backup, a missing one and a wrong password leave the target as it
// was; the replacement keeps the previous file; the same through the loopback
// server; and the tool refuses a restore while the database is open.
#include "backup/backupjob.h"
#include "backupfixture.h"
#include "backup/toolsettings.h"
#include "core/appglobals.h"
#include "core/inifile.h"
#include "data/connectiondefinition.h"
#include "data/fbdatabase.h"
#include "data/fbquery.h"
#include "data/fbtransaction.h"
#include "data/tfdac.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {


BackupTarget Target(const QString& database, bool server)
{
    BackupTarget target;
    target.database = database;
    target.embedded = !server;
    if (server) {
        target.service.serviceManager = QStringLiteral("127.0.0.1/%1:service_mgr").arg(TempDatabase::ServerPort());
        target.service.password = ServerPassword();
    }
    return target;
}



// Two patients and one long note fill the database. The doubled quote is how SQL writes an
// apostrophe inside a literal. The loop joins 3000 numbered pieces of about twenty characters
// each, so the note runs to tens of thousands of characters.
void FillOffice()
{
    QString longNotes;
    for (int i = 0; i < 3000; ++i)
        longNotes += QStringLiteral("Anotação clínica %1; ").arg(i);
    Execute({"insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'João D''Ávila', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (2, 'Maria Conceição', 1)"});
    // A long text blob through a parameter.
    TfDAC module;
    // The long text is passed as a bound value in its own update transaction. That transaction is
    // committed before the test goes on, so the backup and AllRows see it.
    module.StartUpdateTransaction();
    module.ComandoExecute("update PACIENTE set COMPLEMENTO = ? where ID_PACIENTE = 1", QVariantList{longNotes}, "Update");
    module.CommitUpdateTransaction();
}

} // namespace

class BackupJobTest : public QObject {
    Q_OBJECT
private slots:
    // Each row runs the same test once on the embedded engine and once through the loopback
    // server.
    void backupRestoresWithEveryRowAndReplacesKeepingThePrevious_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("loopback server") << true;
    }
    void backupRestoresWithEveryRowAndReplacesKeepingThePrevious()
    {
        QFETCH(bool, server);
        // A loopback server that is not running is reported as a failure, not as a skipped row.
        if (server && !TempDatabase::ServerListening())
            QFAIL("the loopback Firebird server is not running (./test.sh starts it)");
        TempDatabase database;
        FillOffice();
        const BackupTarget target = Target(database.databasePath(), server);
        // The snapshot is taken before the backup, while only patients 1 and 2 exist. Every later
        // comparison measures against this snapshot.
        const QMap<QString, QStringList> original = AllRows(target, database.databasePath());
        QVERIFY(original.value("PACIENTE").size() == 2);

        QStringList lines;
        double lastShare = 0;
        // A line reported with a negative share carries no progress, so lastShare keeps the last
        // real share. The run must end at exactly 1.0.
        const BackupReport report = RunBackup(target, BackupFolder, [&](const QString& line, double share) {
            lines << line;
            if (share >= 0)
                lastShare = share;
        });
        QVERIFY(QFileInfo(report.file).isFile());
        // absolutePath() has no trailing slash while BackupFolder has one, so a slash is added
        // before comparing.
        QCOMPARE(QFileInfo(report.file).absolutePath() + "/", BackupFolder);
        QVERIFY2(QFileInfo(report.file).fileName().startsWith("QUELVO_"), qPrintable(report.file));
        QVERIFY(report.file.endsWith(".fbk"));
        QCOMPARE(report.size, QFileInfo(report.file).size());
        QVERIFY(report.differences.isEmpty());
        QCOMPARE(report.counts.value("PACIENTE"), 2);
        QVERIFY(!lines.isEmpty());
        QCOMPARE(lastShare, 1.0);
        // The verification's scratch file is gone.
        QCOMPARE(QDir(BackupFolder).entryList(QDir::Files), QStringList{QFileInfo(report.file).fileName()});

        // The office goes on: a row added after the backup.
        Execute({"insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (3, 'Depois do backup', 1)"});
        // Patient 3 was added after the backup. The restored rows still equal the snapshot of
        // patients 1 and 2, which shows the restore holds the database as it was at backup time.
        // It also goes to a new file, not over the live one.
        const RestoreReport restored = RestoreToNewFile(target, report.file, {});
        QVERIFY(restored.restoredFile != database.databasePath());
        QCOMPARE(AllRows(target, restored.restoredFile), original);

        // The current file's checksum is taken before the swap. ReplaceDatabase returns where the
        // old file now lives, and that file must match byte for byte. The restored file must have
        // been moved away, and the live database must now lack patient 3.
        const QByteArray current = Checksum(database.databasePath());
        const QString previous = ReplaceDatabase(database.databasePath(), restored.restoredFile);
        QCOMPARE(Checksum(previous), current);
        QVERIFY(!QFileInfo::exists(restored.restoredFile));
        QCOMPARE(AllRows(target, database.databasePath()), original);
    }

    // Each row names how the backup file is damaged and a piece of the message the failure must
    // carry. "missing" writes nothing, so the file never exists.
    void aFailedRunLeavesTheDatabaseUntouched_data()
    {
        QTest::addColumn<QString>("backup");   // what the backup file holds
        QTest::addColumn<QString>("message");
        QTest::newRow("corrupt backup") << "corrupt" << "A restauração falhou; o banco de dados não foi alterado.";
        QTest::newRow("truncated backup") << "truncated" << "A restauração falhou; o banco de dados não foi alterado.";
        QTest::newRow("missing backup") << "missing" << "Arquivo de backup não encontrado";
    }
    void aFailedRunLeavesTheDatabaseUntouched()
    {
        QFETCH(QString, backup);
        QFETCH(QString, message);
        TempDatabase database;
        FillOffice();
        const BackupTarget target = Target(database.databasePath(), false);
        // The name follows the tool's backup pattern, so a refusal can only come from the file's
        // content or its absence.
        const QString file = BackupFolder + "QUELVO_2024-01-01_10-00-00.fbk";
        if (backup == u"corrupt") {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QByteArray(200000, 'x'));
        } else if (backup == u"truncated") {
            // The truncated case starts from a real backup. For example, a backup of 1,000,000
            // bytes keeps only its first 500,000 under the fixed name.
            const BackupReport good = RunBackup(target, BackupFolder, {}, BackupOptions{{}, false});
            QFile in(good.file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            const QByteArray half = in.read(in.size() / 2);
            in.close();
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(half);
        }
        // The checksum and the folder listing are taken before the attempt. They prove afterwards
        // that the database was not touched and that no partly restored file was left in
        // DatabaseFolder.
        const QByteArray before = Checksum(database.databasePath());
        const QStringList filesBefore = QDir(DatabaseFolder).entryList(QDir::Files);
        try {
            RestoreToNewFile(target, file, {});
            QFAIL("the restore should have failed");
        } catch (const BackupError& error) {
            QVERIFY2(error.text().contains(message), qPrintable(error.text()));
        }
        QCOMPARE(Checksum(database.databasePath()), before);
        QCOMPARE(QDir(DatabaseFolder).entryList(QDir::Files), filesBefore);
    }

    // Two server failures are tried in turn: the right server with a wrong password, then a
    // service address on port 1 where no server answers. Each must end in a readable message.
    void serverFailuresAreClearMessages()
    {
        if (!TempDatabase::ServerListening())
            QFAIL("the loopback Firebird server is not running (./test.sh starts it)");
        TempDatabase database;
        BackupTarget target = Target(database.databasePath(), true);
        target.service.password = "errada";
        const QByteArray before = Checksum(database.databasePath());
        try {
            RunBackup(target, BackupFolder, {});
            QFAIL("a wrong password should be refused");
        } catch (const BackupError& error) {
            QVERIFY2(error.text().contains("Usuário ou senha do servidor de banco de dados inválidos."),
                     qPrintable(error.text()));
        }
        BackupTarget down = Target(database.databasePath(), true);
        down.service.serviceManager = "127.0.0.1/1:service_mgr";
        try {
            RunBackup(down, BackupFolder, {});
            QFAIL("a server that is down should be reported");
        } catch (const BackupError& error) {
            QVERIFY2(error.text().contains("O servidor de banco de dados não está disponível."), qPrintable(error.text()));
        }
        // Neither failed run may change the database or leave any file in BackupFolder.
        QCOMPARE(Checksum(database.databasePath()), before);
        QVERIFY(QDir(BackupFolder).entryList(QDir::Files).isEmpty());
    }

    // EnsureNotInUse is called twice. With no other attachment it must not throw. Once `program`
    // holds an attachment, it must throw with words that tell the user to close the program.
    void aRestoreIsRefusedWhileTheDatabaseIsOpen()
    {
        if (!TempDatabase::ServerListening())
            QFAIL("the loopback Firebird server is not running (./test.sh starts it)");
        TempDatabase database;
        const BackupTarget target = Target(database.databasePath(), true);
        EnsureNotInUse(target);   // nobody else: no complaint
        // `program` stays attached until the end of this function, so it covers the second check.
        FbDatabase program;
        program.attach(Params(target, database.databasePath()));
        try {
            EnsureNotInUse(target);
            QFAIL("an open database should be refused");
        } catch (const BackupError& error) {
            QVERIFY2(error.text().contains("está aberto"), qPrintable(error.text()));
            QVERIFY(error.text().contains("Feche o Quelvo 2016"));
        }
    }

    // The handoff file is read as the program writes it. useServer(4321) puts the database behind
    // a server, and the service address must end with that port. The relative "Backup/" becomes
    // AppFolder + "Backup" without the slash, while the absolute restore folder is kept as
    // written. An empty DatabaseRestore makes the restore use the backup's database.
    void settingsComeFromTheHandOffFile()
    {
        TempDatabase database;
        database.useServer(4321);
        const QString ini = AppFolder + "BackupRestore.ini";
        IniWriteString(ini, "Backup Restore", "Action", "Restore");
        IniWriteString(ini, "Backup Restore", "Application", AppFolder + "quelvo2016");
        IniWriteString(ini, "Backup Restore", "DatabaseBackup", "Database/QUELVO.FDB");
        IniWriteString(ini, "Backup Restore", "FolderBackup", "Backup/");
        IniWriteString(ini, "Backup Restore", "FolderRestore", "/mnt/copias");
        IniWriteString(ini, "Backup Restore", "DatabaseRestore", "");
        const ToolSettings settings = ReadToolSettings(ini, AppFolder);
        QCOMPARE(settings.action, QString("Restore"));
        // Through a server the database is a path of the server's: kept as written.
        QCOMPARE(settings.backup.database, QString("Database/QUELVO.FDB"));
        QCOMPARE(settings.restore.database, settings.backup.database);
        QCOMPARE(settings.folderBackup, AppFolder + "Backup");
        QCOMPARE(settings.folderRestore, QString("/mnt/copias"));
        QVERIFY(!settings.backup.embedded);
        QVERIFY2(settings.backup.service.serviceManager.endsWith("/4321:service_mgr"),
                 qPrintable(settings.backup.service.serviceManager));
    }
};

QUELVO_TEST(BackupJobTest)
#include "backupjob_test.moc"
