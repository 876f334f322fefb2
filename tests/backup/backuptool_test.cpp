// The tool as the office meets it: a separate process beside the program on
// one embedded database, its command line (exit codes, rotation, the log), a
// server with the office's own password reached from a workstation folder,
// sealed backups, files only their owner reads, and the restores it refuses.
#include "backup/backupcipher.h"
#include "backup/backupfiles.h"
#include "backup/backupjob.h"
#include "backupfixture.h"
#include "backup/commandline.h"
#include "backup/toolsettings.h"
#include "core/appglobals.h"
#include "core/inifile.h"
#include "backup/tfbackuprestoretool.h"
#include "data/backupstatus.h"
#include "data/audittrail.h"
#include "data/connectiondefinition.h"
#include "data/fbdatabase.h"
#include "data/fbquery.h"
#include "data/fbtransaction.h"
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
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <sys/stat.h>

namespace {


// Returns the permission bits of a path, including the setuid, setgid and sticky bits, or -1 when
// stat fails. A regular file with st_mode 0100600 gives 0600.
int Mode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// The tool is expected beside the test executable.
QString ToolPath() { return QCoreApplication::applicationDirPath() + "/BackupRestore"; }

// exitCode stays -1 when the tool crashed or was killed. finished is false when the 90 second wait
// ran out.
struct ToolRun {
    int exitCode = -1;
    QString errors;
    bool finished = false;
};

// Runs the tool as its own process; `nullInput` false leaves its standard input
// an open pipe nobody writes to, as a terminal would be.
ToolRun RunTool(const QStringList& arguments, bool nullInput = true, const QString& shellPrefix = {},
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    // The tool runs in AppFolder, so relative paths it reads resolve there as they do in the other
    // tests.
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.setWorkingDirectory(AppFolder);
    // The null device makes any read from standard input end at once. Without it the write channel
    // stays an open pipe.
    if (nullInput)
        tool.setStandardInputFile(QProcess::nullDevice());
    // With a prefix, the tool runs through bash so the prefix can set limits or traps. `exec` then
    // replaces bash with the tool, so the limits apply to the tool and the exit code is the
    // tool's. Each argument is wrapped in single quotes and an inner quote becomes '\'', so
    // d'Ávila is passed as 'd'\''Ávila'.
    if (shellPrefix.isEmpty())
        tool.start(ToolPath(), arguments);
    else {
        QStringList quoted;
        for (const QString& argument : arguments)
            quoted << "'" + QString(argument).replace("'", "'\\''") + "'";
        tool.start("/bin/bash", {"-c", shellPrefix + " exec '" + ToolPath() + "' " + quoted.join(' ')});
    }
    ToolRun run;
    // On timeout the process is killed and waited on again, so its end is collected before its
    // exit status and errors are read.
    run.finished = tool.waitForFinished(90000);
    if (!run.finished) {
        tool.kill();
        tool.waitForFinished();
    }
    // A crash is reported as -1, so it cannot be mistaken for any of the tool's own exit codes.
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.errors = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

// Only the database path is set; every other field keeps BackupTarget's defaults.
BackupTarget Embedded(const QString& database)
{
    BackupTarget target;
    target.database = database;
    return target;
}



// Four hundred patients are inserted. QString::arg fills both %1 markers with the same i, so i = 7
// gives 'Paciente Sigiloso Conceição 7 D''Ávila'. The word "Sigiloso" is later searched for in
// sealed backups.
void FillOffice()
{
    QStringList statements;
    for (int i = 1; i <= 400; ++i)
        statements << QStringLiteral("insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (%1, 'Paciente Sigiloso "
                                     "Conceição %1 D''Ávila', 1)")
                          .arg(i);
    Execute(statements);
}

// Only files are listed, sorted by name, so listings can be compared as plain lists.
QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// A failed open records the test failure and returns from this helper only. The calling test goes
// on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// An unreadable file gives an empty array instead of failing.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class BackupToolTest : public QObject {
    Q_OBJECT
private slots:
    // The umask is reset before every test so new files would be readable by group and others by
    // default. This makes the 0600 and 0700 checks prove the tool narrows them itself.
    void init() { ::umask(022); }

    // The menu's case: the program holds the embedded database while the tool,
    // another process, backs it up; a restore over it is then refused in words.
    void toolBacksUpWhileTheProgramHoldsTheDatabase()
    {
        // The folder name holds a colon, double quotes, an apostrophe and accents. It checks that
        // paths reach the tool whole.
        TempDatabase database;
        FillOffice();
        const BackupTarget target = Embedded(database.databasePath());
        FbDatabase program;
        program.attach(Params(target, database.databasePath()));
        const QMap<QString, QStringList> original = AllRows(target, database.databasePath());

        const QString folder = AppFolder + "Cópias: \"escritório\" d'Ávila/";
        const ToolRun backup = RunTool({"--backup", "--database", database.databasePath(), "--folder", folder});
        QVERIFY2(backup.finished && backup.exitCode == ExitOk, qPrintable(backup.errors));
        QVERIFY2(backup.errors.contains("Backup concluído e verificado"), qPrintable(backup.errors));
        // BackupsOf picks this database's backups out of the folder, and exactly one is expected.
        const QStringList backups = BackupsOf(folder, database.databasePath());
        QCOMPARE(backups.size(), 1);
        // Only the owner reads them, whatever the umask.
        QCOMPARE(Mode(folder), 0700);
        QCOMPARE(Mode(folder + backups.first()), 0600);
        QCOMPARE(Mode(folder + BackupLogName), 0600);
        QVERIFY(ReadFile(folder + BackupLogName).contains("Backup concluído e verificado"));
        // The folder holds only the log and the backup. The expected order follows the name sort
        // of FilesIn.
        QCOMPARE(FilesIn(folder), QStringList({BackupLogName, backups.first()}));
        // Every workstation sees the date of this verified backup.
        const QMap<QString, QStringList> afterBackup = AllRows(target, database.databasePath());
        // AllRows sorts each table's rows, so value(0) is the first control row. Its last field
        // must be the new backup's file name.
        QVERIFY2(afterBackup.value("CONTROLE_BACKUP").value(0).endsWith("|" + backups.first()),
                 qPrintable(afterBackup.value("CONTROLE_BACKUP").join(',')));
        {
            TfDAC module;
            // The last verified backup read back through the data module must be within two
            // minutes of now, and the status built from it must not warn.
            const QDateTime last = LastVerifiedBackup(module);
            QVERIFY(qAbs(last.secsTo(QDateTime::currentDateTime())) < 120);
            QVERIFY(!DescribeBackupStatus(last, QDateTime::currentDateTime(), 2).warning);
        }

        // The in-process restore to a new file works while `program` is attached. The restored
        // file is removed so it does not change the DatabaseFolder listing taken next.
        const RestoreReport restored = RestoreToNewFile(target, folder + backups.first(), {});
        QCOMPARE(AllRows(target, restored.restoredFile), original);
        QFile::remove(restored.restoredFile);

        const QStringList filesBefore = FilesIn(DatabaseFolder);
        // A replacing restore over the held database must fail with ExitFailed. The message must
        // be in words, without the engine's raw "lock" or "opened". The folder and rows must stay
        // as they were after the backup.
        const ToolRun restore = RunTool({"--restore", "--file", folder + backups.first(), "--database",
                                         database.databasePath(), "--replace"});
        QCOMPARE(restore.exitCode, int(ExitFailed));
        QVERIFY2(restore.errors.contains("Feche o Quelvo 2016 em todas as estações"), qPrintable(restore.errors));
        QVERIFY2(!restore.errors.contains("lock") && !restore.errors.contains("opened"), qPrintable(restore.errors));
        QCOMPARE(FilesIn(DatabaseFolder), filesBefore);
        QCOMPARE(AllRows(target, database.databasePath()), afterBackup);
    }

    // The window: its work runs beside the event loop and every click ends in words.
    void windowBacksUpAndRefusesARestoreOverTheOpenDatabase()
    {
        // messages.last() is read as the latest message the window showed to the user.
        TempDatabase database;
        FillOffice();
        RecordingMessages messages;
        ToolSettings settings;
        settings.productName = "Quelvo 2016";
        settings.folderBackup = AppFolder + "Janela/";
        settings.folderRestore = settings.folderBackup;
        settings.backup = Embedded(database.databasePath());
        settings.restore = settings.backup;
        TfBackupRestoreTool window(settings);
        window.show();
        // The assertions right after the click expect the work to have ended by the time
        // mouseClick returns, with the bar at its end value of 1000.
        QTest::mouseClick(window.btnIniciar, Qt::LeftButton);
        QVERIFY(!window.Busy());
        QVERIFY2(messages.last().startsWith("Backup concluído e verificado."), qPrintable(messages.last()));
        QCOMPARE(window.pbProgresso->value(), 1000);
        const QStringList backups = BackupsOf(settings.folderBackup, database.databasePath());
        QCOMPARE(backups.size(), 1);

        FbDatabase program;   // the program still has it open
        program.attach(Params(settings.restore, database.databasePath()));
        window.rbRestore->setChecked(true);
        // Assigning to ChooseBackup() replaces the file dialog, so the restore picks the backup
        // just made without any user input.
        TfBackupRestoreTool::ChooseBackup() = [&](QWidget*, const QString&) { return settings.folderBackup + backups.first(); };
        const QStringList filesBefore = FilesIn(DatabaseFolder);
        QTest::mouseClick(window.btnIniciar, Qt::LeftButton);
        QVERIFY2(messages.last().contains("Feche o Quelvo 2016 em todas as estações"), qPrintable(messages.last()));
        QCOMPARE(FilesIn(DatabaseFolder), filesBefore);
        // After the refusal the start button must be usable again.
        QVERIFY(window.btnIniciar->isEnabled());
    }

    // Each row gives an argument list, the expected mode and a piece of the error. An empty
    // expected error matches any error, because every string contains the empty string.
    void commandLineIsParsed_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("error");
        QTest::newRow("window") << QStringList{} << int(CommandLine::Mode::Window) << "";
        QTest::newRow("backup") << QStringList{"--backup", "--keep", "7", "--folder", "/b"} << int(CommandLine::Mode::Backup) << "";
        // --help gives Help even when an operation is also named.
        QTest::newRow("help wins") << QStringList{"--backup", "--help"} << int(CommandLine::Mode::Help) << "";
        QTest::newRow("two operations") << QStringList{"--backup", "--restore"} << int(CommandLine::Mode::Invalid)
                                        << "Escolha apenas uma operação";
        QTest::newRow("keep zero") << QStringList{"--backup", "--keep", "0"} << int(CommandLine::Mode::Invalid) << "--keep";
        QTest::newRow("value missing") << QStringList{"--restore", "--file"} << int(CommandLine::Mode::Invalid)
                                       << "precisa de um valor";
        QTest::newRow("unknown") << QStringList{"--bakup"} << int(CommandLine::Mode::Invalid) << "Opção desconhecida";
        QTest::newRow("options without operation") << QStringList{"--folder", "/b"} << int(CommandLine::Mode::Invalid)
                                                   << "Escolha a operação";
    }
    void commandLineIsParsed()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, mode);
        QFETCH(QString, error);
        const CommandLine command = ParseCommandLine(arguments);
        QCOMPARE(int(command.mode), mode);
        QVERIFY2(command.error.contains(error), qPrintable(command.error));
    }

    // Exit codes as a scheduler reads them, and a rotation that keeps the newest
    // and never the last verified backup away.
    void commandLineExitCodesAndRotation()
    {
        // Rotation is first checked in-process on a folder of dummy files, then through the tool.
        TempDatabase database;
        const QString folder = AppFolder + "Rotacao/";
        QVERIFY(QDir().mkpath(folder));
        // Older backups: one verified, then three the check could not run on.
        const QString verified = "QUELVO_2020-01-01_10-00-00.fbk";
        const QStringList unverified = {"QUELVO_2021-01-01_10-00-00_nao-verificado.fbk",
                                        "QUELVO_2021-02-01_10-00-00_nao-verificado.fbk",
                                        "QUELVO_2021-03-01_10-00-00_nao-verificado.fbk.aes"};
        const QStringList present = unverified + QStringList{verified, "outro_2020-01-01_10-00-00.fbk", "notas.txt"};
        for (const QString& name : present)
            WriteFile(folder + name, "x");
        // Keeping 2 among this database's five names: the two newest, 2021-02 and 2021-03 (.aes),
        // are kept, and the 2020 file is kept as the last verified one. Only 2021-01 is removed.
        // The foreign-prefix file and notas.txt are not this database's backups and are not
        // touched.
        QCOMPARE(RotateBackups(folder, database.databasePath(), 2), QStringList{unverified.first()});
        QVERIFY(QFileInfo::exists(folder + verified));

        // The exit codes are checked one by one: help exits ok, a non-numeric --keep exits with
        // ExitUsage and prints usage, and a database that does not exist exits with ExitFailed.
        QCOMPARE(RunTool({"--help"}).exitCode, int(ExitOk));
        const ToolRun usage = RunTool({"--backup", "--keep", "x"});
        QCOMPARE(usage.exitCode, int(ExitUsage));
        QVERIFY2(usage.errors.contains("Uso:"), qPrintable(usage.errors));
        const ToolRun missing = RunTool({"--backup", "--database", AppFolder + "Database/NADA.FDB", "--folder", folder});
        QCOMPARE(missing.exitCode, int(ExitFailed));
        QVERIFY2(missing.errors.contains("Backup NÃO realizado"), qPrintable(missing.errors));

        // Three verified runs keeping two: the newest two stay, the foreign files too.
        for (int run = 0; run < 3; ++run) {
            // Each run makes a new verified backup and rotates to two. After three runs only two
            // of them remain, and all the older dummy backups are gone.
            const ToolRun ok = RunTool({"--backup", "--database", database.databasePath(), "--folder", folder, "--keep", "2"});
            QVERIFY2(ok.exitCode == ExitOk, qPrintable(ok.errors));
            QTest::qWait(1100);   // names carry the second
        }
        const QStringList left = BackupsOf(folder, database.databasePath());
        QCOMPARE(left.size(), 2);
        for (const QString& name : left)
            QVERIFY2(IsVerifiedBackupName(name) && name.startsWith("QUELVO_2"), qPrintable(name));
        // Files that are not this database's backups survive rotation, and the log records the
        // removal.
        QVERIFY(QFileInfo::exists(folder + "outro_2020-01-01_10-00-00.fbk"));
        QVERIFY(QFileInfo::exists(folder + "notas.txt"));
        QVERIFY(ReadFile(folder + BackupLogName).contains("Backups antigos removidos"));
    }

    // A backup and a restore each leave one row in the trail: the backup in the
    // database it copied, under the program's user who started the tool; the
    // restore in the restored database that took its place, under the account
    // that ran the tool by hand. The database put aside keeps its own trail.
    void backupAndRestoreLeaveTheirTrail()
    {
        TempDatabase database;
        FillOffice();
        const BackupTarget target = Embedded(database.databasePath());
        // trail gives the sorted AUDITORIA rows of one database. who drops the first two fields,
        // so "k|t|3|Secretaria|…" becomes "3|Secretaria|…".
        const auto trail = [&](const QString& path) { return AllRows(target, path).value("AUDITORIA"); };
        const auto who = [](const QString& row) {   // ID_USUARIO..DETALHE without the key and the time
            return row.section('|', 2);
        };
        QCOMPARE(trail(database.databasePath()), QStringList());

        // The QUELVO_USUARIO_* variables stand for the program's logged-in user. The backup's
        // trail row must carry that id, name and profile, the workstation and the file name.
        QProcessEnvironment fromProgram = QProcessEnvironment::systemEnvironment();
        fromProgram.insert("QUELVO_USUARIO_ID", "3");
        fromProgram.insert("QUELVO_USUARIO_NOME", "Secretaria");
        fromProgram.insert("QUELVO_USUARIO_PERFIL", "Secretaria");
        const ToolRun backup = RunTool({"--backup", "--database", database.databasePath(), "--folder", BackupFolder},
                                       true, {}, fromProgram);
        QVERIFY2(backup.exitCode == ExitOk, qPrintable(backup.errors));
        const QString file = BackupsOf(BackupFolder, database.databasePath()).value(0);
        const QString host = Audit::Workstation();
        const QStringList afterBackup = trail(database.databasePath());
        QCOMPARE(afterBackup.size(), 1);
        QCOMPARE(who(afterBackup.first()),
                 QString("3|Secretaria|Secretaria|%1|Backup|<null>|<null>|<null>|%2").arg(host, file));

        // Without those variables and with USER set, the restore must record no user id. Its name
        // becomes "BackupRestore (operador)".
        QProcessEnvironment byHand = QProcessEnvironment::systemEnvironment();
        for (const char* key : {"QUELVO_USUARIO_ID", "QUELVO_USUARIO_NOME", "QUELVO_USUARIO_PERFIL"})
            byHand.remove(key);
        byHand.insert("USER", "operador");
        const ToolRun restore = RunTool({"--restore", "--file", BackupFolder + file, "--database",
                                         database.databasePath(), "--replace"},
                                        true, {}, byHand);
        QVERIFY2(restore.exitCode == ExitOk, qPrintable(restore.errors));
        // Writing the trail must raise no error mentioning the audit.
        QVERIFY2(!restore.errors.contains("auditoria"), qPrintable(restore.errors));
        const QStringList afterRestore = trail(database.databasePath());
        QCOMPARE(afterRestore.size(), 1);   // the backup's own row came after the copy
        QCOMPARE(who(afterRestore.first()),
                 QString("<null>|BackupRestore (operador)|<null>|%1|Restauração|<null>|<null>|<null>|de %2")
                     .arg(host, file));
        // The replaced database is kept aside under a name containing ".anterior-". Its trail
        // still holds the backup's row, and it holds exactly one such file.
        QStringList aside = FilesIn(DatabaseFolder).filter(".anterior-");
        QCOMPARE(aside.size(), 1);
        QCOMPARE(trail(DatabaseFolder + aside.first()), afterBackup);
    }

    // A backup the writing fails half-way leaves nothing named like a backup.
    void aBackupThatFailsHalfWayLeavesNoFile()
    {
        TempDatabase database;
        FillOffice();
        // A 6 MB record of notes that does not pack.
        QByteArray notes;
        // A fixed seed makes the same 6 MiB (6,291,456 bytes) of letters on every run. Each step
        // keeps bits from 16 up and maps them onto 'a'..'z'.
        quint32 seed = 7;
        while (notes.size() < 6 << 20) {
            seed = seed * 1103515245u + 12345u;
            notes += char('a' + (seed >> 16) % 26);
        }
        TfDAC module;
        module.StartUpdateTransaction();
        module.ComandoExecute("update PACIENTE set COMPLEMENTO = ? where ID_PACIENTE = 1",
                              QVariantList{QString::fromLatin1(notes)}, "Update");
        module.CommitUpdateTransaction();
        const QString folder = AppFolder + "Pequena/";
        QVERIFY(QDir().mkpath(folder));
        // Files of the tool can grow to 3 MB only (the engine's lock files fit);
        // the backup is larger.
        const ToolRun run = RunTool({"--backup", "--database", database.databasePath(), "--folder", folder},
                                    true, "trap '' XFSZ; ulimit -f 3072;");
        QCOMPARE(run.exitCode, int(ExitFailed));
        QVERIFY2(run.errors.contains("nenhum arquivo de backup foi gravado"), qPrintable(run.errors));
        // After the failure the folder holds only the log, so no partial backup is left under a
        // backup name.
        QCOMPARE(FilesIn(folder), QStringList{BackupLogName});
    }

    // A cut backup with the tool's input an open pipe: the engine's question for
    // a next volume is refused at once, not waited on.
    void aCutBackupNeverWaitsOnInput()
    {
        TempDatabase database;
        FillOffice();
        // A real backup is made in-process, and its first half becomes the cut file.
        const BackupReport good = RunBackup(Embedded(database.databasePath()), BackupFolder, {});
        const QByteArray bytes = ReadFile(good.file);
        const QString cut = AppFolder + "cortado.fbk";
        WriteFile(cut, bytes.left(bytes.size() / 2));
        const QStringList before = FilesIn(DatabaseFolder);
        // Standard input is left an open pipe. If the tool waited on it, the 90 second wait would
        // run out, finished would be false and the process would be killed.
        const ToolRun run = RunTool({"--restore", "--file", cut, "--database", database.databasePath()}, false);
        QVERIFY2(run.finished, "the tool waited on its input");
        QCOMPARE(run.exitCode, int(ExitFailed));
        QVERIFY2(run.errors.contains("Restauração NÃO realizada"), qPrintable(run.errors));
        QCOMPARE(FilesIn(DatabaseFolder), before);
    }

    // Each row names a damage to apply, the passphrase to restore with and the message expected.
    // An empty message means the restore must succeed.
    void sealedBackupsRestoreOnlyWhole_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<QString>("message");
        QTest::newRow("right passphrase") << "" << "céu azul 42" << "";
        QTest::newRow("wrong passphrase") << "" << "céu azul 43" << "A senha do backup está errada";
        QTest::newRow("no passphrase") << "" << "" << "protegido por senha";
        QTest::newRow("one changed byte") << "change" << "céu azul 42" << "foi alterado";
        QTest::newRow("cut file") << "cut" << "céu azul 42" << "incompleto";
        QTest::newRow("header changed") << "header" << "céu azul 42" << "A senha do backup está errada";
    }
    void sealedBackupsRestoreOnlyWhole()
    {
        QFETCH(QString, damage);
        QFETCH(QString, passphrase);
        QFETCH(QString, message);
        TempDatabase database;
        FillOffice();
        const BackupTarget target = Embedded(database.databasePath());
        const QMap<QString, QStringList> original = AllRows(target, database.databasePath());
        // The backup is sealed with a passphrase. It must be verified, end in .fbk.aes, be
        // readable only by its owner and show neither patient text nor a table name in its bytes.
        const BackupReport report = RunBackup(target, BackupFolder, {}, BackupOptions{"céu azul 42", true});
        QVERIFY(report.verified);
        QVERIFY(report.file.endsWith(".fbk.aes"));
        QCOMPARE(Mode(report.file), 0600);
        QByteArray bytes = ReadFile(report.file);
        QVERIFY(BackupCipher::IsSealed(bytes));
        QVERIFY(!bytes.contains("Sigiloso"));
        QVERIFY(!bytes.contains("PACIENTE"));
        // "change" flips the lowest bit of the byte two thirds in; for 30,000 bytes that is index
        // 20,000. "cut" drops the last 100 bytes. "header" flips one bit at index 20, and the
        // expected message is the same as for a wrong passphrase.
        if (damage == u"change")
            bytes[bytes.size() * 2 / 3] = char(bytes[bytes.size() * 2 / 3] ^ 0x01);
        else if (damage == u"cut")
            bytes.truncate(bytes.size() - 100);
        else if (damage == u"header")
            bytes[20] = char(bytes[20] ^ 0x40);   // the salt
        WriteFile(report.file, bytes);

        const QByteArray before = Checksum(database.databasePath());
        const QStringList filesBefore = FilesIn(DatabaseFolder);
        // A success row restores, checks every row and ends here, skipping the checks that nothing
        // changed.
        if (message.isEmpty()) {
            const RestoreReport restored = RestoreToNewFile(target, report.file, {}, passphrase);
            QCOMPARE(AllRows(target, restored.restoredFile), original);
            return;
        }
        try {
            RestoreToNewFile(target, report.file, {}, passphrase);
            QFAIL("the restore should have been refused");
        } catch (const BackupError& error) {
            QVERIFY2(error.text().contains(message), qPrintable(error.text()));
        }
        QCOMPARE(Checksum(database.databasePath()), before);
        QCOMPARE(FilesIn(DatabaseFolder), filesBefore);
    }

    // Through a server whose password is the office's own, read from anydac.ini as
    // the program reads it: the backup lands in this machine's folder and restores
    // with every row.
    void serverWithTheOfficePassword()
    {
        // A private server is started with its own SYSDBA password, and the temporary database is
        // put behind it with that password.
        PrivateServer server(PrivateServer::Options{"cEdro-Azul_71", ""});
        QVERIFY2(server.running(), qPrintable(server.log()));
        TempDatabase database;
        FillOffice();
        database.useServer(server.port(), "SYSDBA", "cEdro-Azul_71");
        const QString ini = AppFolder + "BackupRestore.ini";
        IniWriteString(ini, "Backup Restore", "Application", AppFolder + "quelvo2016");
        IniWriteString(ini, "Backup Restore", "DatabaseBackup", database.databasePath());
        IniWriteString(ini, "Backup Restore", "FolderBackup", "Estação/Cópias");
        // The relative backup folder is resolved under AppFolder without a trailing slash. The
        // report's absolutePath later has to equal it.
        const ToolSettings settings = ReadToolSettings(ini, AppFolder);
        QVERIFY(!settings.backup.embedded);
        QCOMPARE(settings.backup.service.password, QString("cEdro-Azul_71"));
        QCOMPARE(settings.folderBackup, AppFolder + "Estação/Cópias");
        const QMap<QString, QStringList> original = AllRows(settings.backup, database.databasePath());

        const BackupReport report = RunBackup(settings.backup, settings.folderBackup, {});
        QVERIFY(report.verified);
        QCOMPARE(QFileInfo(report.file).absolutePath(), settings.folderBackup);
        QCOMPARE(Mode(report.file), 0600);
        const RestoreReport restored = RestoreToNewFile(settings.backup, report.file, {});
        QCOMPARE(AllRows(settings.backup, restored.restoredFile), original);

        // The office goes on, then puts the backup back: the database is replaced
        // through the server, the one it held kept beside it as a backup.
        {
            // These objects are destroyed at the closing brace, before the replacement runs, and
            // the committed row 9999 makes the live rows differ from the snapshot.
            FbDatabase workstation;
            workstation.attach(Params(settings.backup, database.databasePath()));
            FbTransaction transaction(workstation, FbTransaction::Mode::ReadWrite);
            transaction.start();
            FbQuery insert(transaction);
            insert.prepare("insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (9999, 'Depois', 1)");
            insert.execute();
            transaction.commit();
        }
        QVERIFY(AllRows(settings.backup, database.databasePath()) != original);
        // The replacement goes through the server. It returns where the old database was kept,
        // which must be a non-empty file, and the restored file must be gone afterwards.
        const QString kept = ReplaceServerDatabase(settings.backup, report.file, restored.restoredFile);
        QCOMPARE(AllRows(settings.backup, database.databasePath()), original);
        QVERIFY2(QFileInfo(kept).isFile() && QFileInfo(kept).size() > 0, qPrintable(kept));
        QVERIFY(!QFileInfo::exists(restored.restoredFile));

        // The built-in password is refused by this server, in words.
        BackupTarget builtIn = settings.backup;
        // ServerPassword() is the built-in password the other tests use. This server runs with a
        // different one.
        builtIn.service.password = ServerPassword();
        try {
            RunBackup(builtIn, settings.folderBackup, {});
            QFAIL("the built-in password should be refused");
        } catch (const BackupError& error) {
            QVERIFY2(error.text().contains("Usuário ou senha do servidor"), qPrintable(error.text()));
        }
    }

    // What a restore must never do: take another program's database, touch a
    // restored copy the user kept, or lose the database when the swap fails.
    void restoresThatMustNotReplace()
    {
        // Three refusals are checked in turn: a backup from another program's database, a failed
        // restore near a kept copy, and a swap whose restored file is missing.
        TempDatabase database;
        FillOffice();
        const BackupTarget target = Embedded(database.databasePath());

        // Another program's database, backed up with the same engine.
        const QString foreign = AppFolder + "outro.fdb";
        {
            // A separate database is created with one unrelated table and backed up with the same
            // tool. Restoring it as this database must be refused before anything lands in
            // DatabaseFolder.
            FbConnectParams params;
            params.database = foreign;
            FbDatabase other;
            other.create(params);
            FbTransaction transaction(other, FbTransaction::Mode::ReadWrite);
            transaction.start();
            FbQuery create(transaction);
            create.prepare("create table CLIENTES (ID integer, NOME varchar(40))");
            create.execute();
            transaction.commit();
        }
        const BackupReport foreignBackup = RunBackup(Embedded(foreign), AppFolder + "Outro/", {});
        const QStringList filesBefore = FilesIn(DatabaseFolder);
        try {
            RestoreToNewFile(target, foreignBackup.file, {});
            QFAIL("another program's backup should be refused");
        } catch (const BackupError& error) {
            QVERIFY2(error.text().contains("não é um backup do banco de dados do Quelvo 2016"), qPrintable(error.text()));
        }
        QCOMPARE(FilesIn(DatabaseFolder), filesBefore);

        // A copy kept from a first restore survives a second one that fails.
        const BackupReport good = RunBackup(target, BackupFolder, {});
        // The first restore's file is left in place. The corrupt restore that follows must throw
        // without changing it.
        const RestoreReport kept = RestoreToNewFile(target, good.file, {});
        const QByteArray keptSum = Checksum(kept.restoredFile);
        const QString corrupt = AppFolder + "corrompido.fbk";
        WriteFile(corrupt, QByteArray(200000, 'x'));
        QVERIFY_THROWS_EXCEPTION(BackupError, RestoreToNewFile(target, corrupt, {}));
        QCOMPARE(Checksum(kept.restoredFile), keptSum);

        // A restored file that cannot be moved into place: the database is put back.
        const QByteArray before = Checksum(database.databasePath());
        // No file of this name is created. ReplaceDatabase must throw, and the database must keep
        // its checksum.
        const QString gone = DatabaseFolder + "sumiu.restaurado.fdb";
        try {
            ReplaceDatabase(database.databasePath(), gone);
            QFAIL("a missing restored file cannot replace the database");
        } catch (const BackupError& error) {
            QVERIFY2(error.text().contains("o banco de dados não foi alterado"), qPrintable(error.text()));
        }
        QCOMPARE(Checksum(database.databasePath()), before);
        // FilesIn sorts by name, so this comparison expects the kept restored file's name to sort
        // after every name in filesBefore.
        const QStringList expected = filesBefore + QStringList{QFileInfo(kept.restoredFile).fileName()};
        QCOMPARE(FilesIn(DatabaseFolder), expected);
    }
};

QUELVO_TEST(BackupToolTest)
#include "backuptool_test.moc"
