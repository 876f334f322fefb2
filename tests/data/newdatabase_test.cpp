// The database file itself: a new one is built under a temporary name and
// named only when complete; a missing one is created silently only on a real
// first start, otherwise only when the user says so.
#include "core/appglobals.h"
#include "core/inifile.h"
#include "core/programend.h"
#include "data/fbdatabase.h"
#include "data/connectiondefinition.h"
#include "data/fbquery.h"
#include "data/fbtransaction.h"
#include "data/newdatabase.h"
#include "data/schemascripts.h"
#include "data/sqlscript.h"
#include "data/tfdac.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// What a complete new database holds before the schema check sets its release.
void VerifyComplete()
{
    // A fresh module reads the file as finally named. ComandoSelectExt joins the two columns with
    // ';', so "1;1" is the single version row. The counts are the rows a new database is seeded
    // with, and MON$FORCED_WRITES "1" means forced writes are on.
    TfDAC module;
    QCOMPARE(module.ComandoSelectExt("select ID, ID_VERSAO from CONTROLE_VERSAO", "Default"), QString("1;1"));
    QCOMPARE(module.ComandoSelectInt("select count(*) from ESPECIALIDADE", "Default"), 75);
    QCOMPARE(module.ComandoSelectInt("select count(*) from USUARIO", "Default"), 4);
    QCOMPARE(module.ComandoSelect("select MON$FORCED_WRITES from MON$DATABASE", "Default"), QString("1"));
}

// The guard clears the step probe on scope exit, even when a probe throws or a check inside it
// returns early. Later starts therefore build without interception.
struct ProbeGuard {
    ~ProbeGuard() { NewDatabaseStepProbe() = nullptr; }
};

// StartDied is thrown from the probe to stop a start at a chosen step. The test expects TfDAC() to
// surface the failure as ProgramEnd.
struct StartDied : std::exception {};

} // namespace

class NewDatabaseTest : public QObject {
    Q_OBJECT
private slots:
    // Through the server a new office database is filled by the first workstation;
    // a fill cut short at any point is completed by the next start, and a
    // database holding rows is never remade.
    void aServerDatabaseLeftHalfFilledIsMadeAgain_data()
    {
        // The states are an empty file, the first schema script fully committed with no rows, that
        // script cut before "CREATE TABLE PACIENTE", and a table of another program holding one
        // row.
        QTest::addColumn<QString>("state");
        QTest::newRow("new and empty") << "empty";
        QTest::newRow("tables committed, no rows") << "schema";
        QTest::newRow("half the tables") << "half";
        QTest::newRow("another program's rows") << "foreign";
    }
    void aServerDatabaseLeftHalfFilledIsMadeAgain()
    {
        QFETCH(QString, state);
        // The test fails rather than skips, because it needs the loopback server that test.sh
        // starts.
        if (!TempDatabase::ServerListening())
            QFAIL("the loopback Firebird server is not running (./test.sh starts it)");
        TempDatabase db(TempDatabase::Content::Empty);
        FbConnectParams params;
        // The database is addressed as host/port:path on the loopback server, with wire encryption
        // required.
        params.database = QString("127.0.0.1/%1:%2").arg(TempDatabase::ServerPort()).arg(db.databasePath());
        params.password = ServerPassword();
        params.wireCryptRequired = true;
        {
            FbDatabase made;
            made.create(params);
            QString script;
            if (state == u"schema")
                script = SchemaScripts().value(1);
            else if (state == u"half")
                script = SchemaScripts().value(1).left(SchemaScripts().value(1).indexOf("CREATE TABLE PACIENTE"));
            else if (state == u"foreign")
                script = "create table CLIENTES (ID integer, NOME varchar(40))";
            QStringList scripts{script};
            if (state == u"foreign")
                scripts << "insert into CLIENTES values (1, 'Cliente')";
            for (const QString& text : scripts) {
                FbTransaction transaction(made);
                transaction.start();
                SqlScript runner(transaction);
                runner.setText(text);
                QCOMPARE(runner.execute(), 0);
                transaction.commit();
            }
        }
        CompleteServerDatabase(params);
        FbDatabase after;
        after.attach(params);
        FbTransaction transaction(after, FbTransaction::Mode::ReadOnly);
        transaction.start();
        FbQuery query(transaction);
        // The other program's row surviving proves a database holding rows is not remade.
        if (state == u"foreign") {
            query.prepare("select NOME from CLIENTES");
            query.open();
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), QString("Cliente"));
            return;
        }
        // Otherwise both counts are read in one row: version row ID 1 must exist, and EXAME must
        // hold its 23 seeded rows.
        query.prepare("select (select count(*) from CONTROLE_VERSAO where ID = 1), (select count(*) from EXAME) "
                      "from RDB$DATABASE");
        query.open();
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 1);
        QCOMPARE(query.value(1).toInt(), 23);
    }

    void realNameOnlyWhenComplete()
    {
        TempDatabase db(TempDatabase::Content::Empty);
        const QString target = db.databasePath();
        ProbeGuard guard;
        QStringList steps;
        // The probe runs at each build step. Until "named", only the building path exists; at
        // "named", only the real path does.
        NewDatabaseStepProbe() = [&](const QString& step) {
            steps << step;
            QCOMPARE(QFileInfo::exists(target), step == "named");
            QCOMPARE(QFileInfo::exists(BuildingPath(target)), step != "named");
        };
        RecordingMessages messages;
        { TfDAC module; }
        QCOMPARE(steps, QStringList({"created", "schema", "rows", "named"}));
        QVERIFY(messages.texts.isEmpty());   // a first start asks nothing
        VerifyComplete();
    }

    // A start that dies half-way leaves its temporary file as it was at that
    // moment; the next start throws it away and builds the database again.
    void startAfterACrashBuildsAgain_data()
    {
        QTest::addColumn<QString>("diesAfter");
        QTest::newRow("file created") << "created";
        QTest::newRow("schema committed, no rows") << "schema";
        QTest::newRow("rows committed, not named") << "rows";
        QTest::newRow("leftover of random bytes") << "";
    }
    void startAfterACrashBuildsAgain()
    {
        QFETCH(QString, diesAfter);
        TempDatabase db(TempDatabase::Content::Empty);
        const QString target = db.databasePath();
        const QString building = BuildingPath(target);
        const QString leftover = db.folder() + "leftover.fdb";
        // The empty row writes decimal number text rather than a database, to stand for a leftover
        // the next start cannot open.
        if (diesAfter.isEmpty()) {
            QFile file(leftover);
            QVERIFY(file.open(QIODevice::WriteOnly));
            for (int i = 0; i < 4096; ++i)
                file.write(QByteArray::number(i * 7919 % 251));
        } else {
            ProbeGuard guard;
            NewDatabaseStepProbe() = [&](const QString& step) {
                if (step != diesAfter)
                    return;
                // The building file is copied before throwing, so its state at that step is kept
                // whatever the failed start then does with it.
                QVERIFY(QFile::copy(building, leftover));   // the file as a crash would leave it
                throw StartDied();
            };
            RecordingMessages messages;
            QVERIFY_THROWS_EXCEPTION(ProgramEnd, TfDAC());
            QVERIFY(!QFileInfo::exists(target));
        }
        // The saved leftover is put back at the building path, where the next start must find it,
        // throw it away and build again.
        QVERIFY(QFile::rename(leftover, building));

        RecordingMessages messages;
        { TfDAC module; }
        QVERIFY(messages.texts.isEmpty());
        QVERIFY(!QFileInfo::exists(building));
        VerifyComplete();
    }

    // asked means one question was shown, answer is the reply given to it, and created means the
    // file exists afterwards. A missing default file in an empty folder with no earlier settings
    // is created silently. A backup file or uxPreferences.ini, a non-default name, or an unmounted
    // folder leads to the question.
    void missingDatabase_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("otherFile");   // in the database folder, or a settings file of the working folder
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("created");
        QTest::newRow("first start: default file, empty folder") << "Database/QUELVO.FDB" << "" << false << false
                                                                 << true;
        QTest::newRow("default file gone from a used folder, kept") << "Database/QUELVO.FDB" << "BACKUP.FBK" << false
                                                                    << true << false;
        QTest::newRow("default file gone from a used folder, made anew") << "Database/QUELVO.FDB" << "BACKUP.FBK"
                                                                         << true << true << true;
        QTest::newRow("default file gone, folder empty, settings of an earlier start")
            << "Database/QUELVO.FDB" << "uxPreferences.ini" << false << true << false;
        QTest::newRow("default file gone, folder empty, window positions kept")
            << "Database/QUELVO.FDB" << "rzPreferences.ini" << true << true << true;
        QTest::newRow("misspelt name") << "Database/QUELV0.FDB" << "" << false << true << false;
        QTest::newRow("folder not mounted") << "/nonexistent-quelvo-volume/QUELVO.FDB" << "" << false << true << false;
    }
    void missingDatabase()
    {
        QFETCH(QString, database);
        QFETCH(QString, otherFile);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, created);
        TempDatabase db(TempDatabase::Content::Empty);
        db.writeIni({{"Database", database}});
        if (otherFile == "uxPreferences.ini") {
            // What every start writes once its database is open.
            IniWriteString(UxPreferencesPath(), "Interface", "ProductVersion", "16.1.0.0");
        } else if (!otherFile.isEmpty()) {
            // Files ending in .ini go into the working folder; any other file goes into the
            // database folder.
            QFile file((otherFile.endsWith(".ini") ? AppFolder : DatabaseFolder) + otherFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Relative paths resolve against the test's folder; absolute ones are used as given.
        const QString path = QDir::isRelativePath(database) ? db.folder() + database : database;
        RecordingMessages messages;
        messages.defaultAnswer = answer;
        if (created) {
            TfDAC module;
            QVERIFY(module.Connected());
        } else {
            QVERIFY_THROWS_EXCEPTION(ProgramEnd, TfDAC());
        }
        QCOMPARE(QFileInfo::exists(path), created);
        // questionDefaults records each question's default button, so its size counts the
        // questions asked.
        QCOMPARE(messages.questionDefaults.size(), asked ? 1 : 0);
        if (asked) {
            QVERIFY(!messages.questionDefaults.first());   // No is the default
            QVERIFY(messages.texts.first().contains(path));
            QVERIFY(messages.texts.first().endsWith("Criar um banco de dados novo e vazio?"));
        }
        if (!created) {
            // Every refused row here also asked, so exactly two texts appear: the question and the
            // closing notice naming the path.
            QCOMPARE(messages.texts.size(), 2);
            QVERIFY(messages.last().contains(path));
            QVERIFY(messages.last().endsWith("A aplicação será finalizada!"));
        }
    }
};

QUELVO_TEST(NewDatabaseTest)
#include "newdatabase_test.moc"
