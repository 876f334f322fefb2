// Password hashes, the counting of wrong passwords shared by connections, the
// upgrade of an earlier database, and the trail: one row per audited write, and
// rows that neither change nor go except by the purge of old ones. Against the
// embedded engine and through the loopback server.
#include "core/appglobals.h"
#include "data/audittrail.h"
#include "data/fberror.h"
#include "data/loginguard.h"
#include "data/passwordhash.h"
#include "data/schema.h"
#include "data/schemascripts.h"
#include "data/sqlscript.h"
#include "data/tfdac.h"
#include "data/unitofwork.h"
#include "tempdatabase.h"
#include "testregistry.h"

#include <QTest>

namespace {

// Adds the bool column that chooses where a test runs: there is always an embedded-engine row, and
// a server row when asked for.
void AddWhereToRun(bool withServer)
{
    QTest::addColumn<bool>("server");
    QTest::newRow("embedded") << false;
    if (withServer)
        QTest::newRow("server") << true;
}

// Points the database at the loopback server when the row asks for it.
bool UseServer(TempDatabase& db, bool server)
{
    if (!server)
        return true;
    // With no server listening, this returns false, and the caller turns that into a failure
    // carrying the hint, not a skip.
    if (!TempDatabase::ServerListening())
        return false;
    db.useServer(TempDatabase::ServerPort());
    return true;
}

// Sets the current-user globals while the object lives and clears them when it is destroyed. Audit
// rows written meanwhile name user 3 with the Secretaria name and profile, and later tests start
// with no user.
struct LoggedIn {
    LoggedIn()
    {
        CurrentUserId = "3";
        CurrentUserName = "Secretaria";
        CurrentProfile = "Secretaria";
    }
    ~LoggedIn()
    {
        CurrentUserId.clear();
        CurrentUserName.clear();
        CurrentProfile.clear();
    }
};

// Commits the default transaction first, so each call reads in a new transaction. Returns one line
// per audit row in ID order, with the user, workstation, action, table, record, patient and detail
// fields joined by bars. The date is left out, so the text can be compared across runs.
QString AuditRows(TfDAC& module)
{
    module.CommitDefaultTransaction();
    QStringList rows;
    auto query = module.InstanciaQuery("Default", true);
    query->prepare("select ID_USUARIO, USUARIO, PERFIL, ESTACAO, ACAO, TABELA, ID_REGISTRO, ID_PACIENTE, DETALHE "
                   "from AUDITORIA order by ID_AUDITORIA");
    query->open();
    while (query->next()) {
        QStringList fields;
        for (int i = 0; i < 9; ++i)
            fields << query->value(i).toString();
        rows << fields.join('|');
    }
    return rows.join('\n');
}

} // namespace

class AccessControlTest : public QObject {
    Q_OBJECT
private slots:
    void passwordHashes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QString>("digest");
        QTest::addColumn<int>("check");
        // The hash is made at run time with its own salt, so the rows check against a salted
        // value, not a fixed string.
        const QString hash = PasswordHash::Hash("Coração 2016");
        // A stored legacy digest that the rows treat as the one for the password gestor.
        const QString gestor = "a55607442fca264cf37e935503d646c2";
        using C = PasswordHash::Check;
        QTest::newRow("hash, right") << "Coração 2016" << hash << QString() << int(C::Right);
        QTest::newRow("hash, letter case") << "coração 2016" << hash << QString() << int(C::Wrong);
        // When both a hash and a digest are stored, only the hash is checked, so a password that
        // matches just the digest is wrong.
        QTest::newRow("hash wins over a digest") << "gestor" << hash << gestor << int(C::Wrong);
        // Replacing the last two characters of the hash must fail the check.
        QTest::newRow("hash, tampered") << "Coração 2016" << hash.left(hash.size() - 2) + "AA" << QString()
                                        << int(C::Wrong);
        QTest::newRow("not a hash") << "x" << "$1$abc" << QString() << int(C::Wrong);
        // A matching digest gives RightButLegacy, not Right, so the caller can tell that the
        // password is stored the earlier way.
        QTest::newRow("digest, right") << "gestor" << QString() << gestor << int(C::RightButLegacy);
        // Digests are compared without letter case and after trimming.
        QTest::newRow("digest in upper case, padded") << "gestor" << QString() << gestor.toUpper() + "  "
                                                      << int(C::RightButLegacy);
        QTest::newRow("digest, wrong") << "Gestor" << QString() << gestor << int(C::Wrong);
        // With nothing stored, even the empty password is wrong.
        QTest::newRow("nothing stored") << "" << QString() << QString() << int(C::Wrong);
        QTest::newRow("empty password against its digest")
            << "" << QString() << "d41d8cd98f00b204e9800998ecf8427e" << int(C::RightButLegacy);
        // A typed password with a character outside WIN1252 is refused against the digest, though
        // its other characters spell the right password.
        QTest::newRow("outside WIN1252 never meets a digest")
            << QString::fromUtf8("gestor\u4e2d") << QString() << gestor << int(C::Wrong);
    }
    void passwordHashes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, hash);
        QFETCH(QString, digest);
        QFETCH(int, check);
        QCOMPARE(int(PasswordHash::Verify(typed, hash, digest)), check);
    }

    // Checks the stored form: $-separated fields naming argon2id, version 19 and its memory, time
    // and parallelism costs, then a salt of 16 bytes in unpadded Base64, then the output. The
    // leading $ makes six parts.
    void hashFormat()
    {
        const QString first = PasswordHash::Hash("mesma senha");
        const QString second = PasswordHash::Hash("mesma senha");
        QVERIFY(first != second);   // each with its own salt
        const QStringList parts = first.split('$');
        QCOMPARE(parts.size(), 6);
        QCOMPARE(parts.mid(1, 3), QStringList({"argon2id", "v=19", "m=65536,t=3,p=1"}));
        QCOMPARE(QByteArray::fromBase64(parts[4].toLatin1(), QByteArray::OmitTrailingEquals).size(), 16);
        QVERIFY(PasswordHash::IsHash(first));
        // The password text must not appear in the hash.
        QVERIFY(!first.contains("mesma"));
    }

    void scriptTerminator()
    {
        // SET TERM lines change the terminator and are dropped themselves, so the semicolons
        // inside the trigger body stay in one statement.
        QCOMPARE(SqlScript::Split("a;\nSET TERM ^ ;\nCREATE TRIGGER T AS BEGIN x; y; END^\nSET TERM ; ^\nb;"),
                 QStringList({"a", "CREATE TRIGGER T AS BEGIN x; y; END", "b"}));
        // A semicolon inside a quoted string does not end a statement, and a last statement
        // without a terminator is kept.
        QCOMPARE(SqlScript::Split("select ';' from d; c"), QStringList({"select ';' from d", "c"}));
    }

    void waits_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("wait");
        QTest::addColumn<QString>("message");
        // There is no wait up to four failures. From the fifth, the wait starts at 30 seconds and
        // doubles with each failure: 480 at the ninth, then capped at 900 from the tenth.
        QTest::newRow("4") << 4 << 0 << QString();
        QTest::newRow("5") << 5 << 30 << "Aguarde 30 segundos e tente de novo.";
        QTest::newRow("6") << 6 << 60 << "Aguarde 1 minuto e tente de novo.";
        QTest::newRow("7") << 7 << 120 << "Aguarde 2 minutos e tente de novo.";
        QTest::newRow("9") << 9 << 480 << "Aguarde 8 minutos e tente de novo.";
        QTest::newRow("10: the longest") << 10 << 900 << "Aguarde 15 minutos e tente de novo.";
        QTest::newRow("40") << 40 << 900 << "Aguarde 15 minutos e tente de novo.";
    }
    void waits()
    {
        QFETCH(int, failures);
        QFETCH(int, wait);
        QFETCH(QString, message);
        QCOMPARE(LoginGuard::WaitAfter(failures), wait);
        if (wait > 0)
            QVERIFY2(LoginGuard::WaitMessage(wait).endsWith(message), qPrintable(LoginGuard::WaitMessage(wait)));
        // A wait that is not a whole number of minutes is given in seconds in the full message.
        QCOMPARE(LoginGuard::WaitMessage(45), QString("Muitas tentativas com senha errada. Aguarde 45 segundos e tente de novo."));
    }

    void lockoutAcrossTwoConnections_data() { AddWhereToRun(true); }
    void lockoutAcrossTwoConnections()
    {
        QFETCH(bool, server);
        TempDatabase db;
        // The server row fails with a hint when nothing listens on loopback.
        QVERIFY2(UseServer(db, server), "no Firebird server on loopback: scripts/firebird-server.sh start");
        TfDAC first, second;   // two workstations
        for (const QString& user : {QString("2"), QString("77")}) {   // 77 does not exist: counted all the same
            for (int i = 0; i < 4; ++i)
                QCOMPARE(LoginGuard::RecordFailure(i % 2 ? second : first, user), 0);
            QCOMPARE(LoginGuard::SecondsLeft(second, user), 0);
            QCOMPARE(LoginGuard::RecordFailure(first, user), 30);   // the fifth, counted by either
            const int left = LoginGuard::SecondsLeft(second, user);
            // The wait is read on the other connection and may have run down a few seconds, so a
            // range is checked, not exactly 30.
            QVERIFY2(left > 25 && left <= 30, qPrintable(QString::number(left)));
            QCOMPARE(LoginGuard::RecordFailure(second, user), 60);
            // Both connections see the same count.
            QCOMPARE(LoginGuard::Failures(first, user), 6);
        }
        QCOMPARE(LoginGuard::SecondsLeft(first, "3"), 0);   // other users are not held
        {
            // Clear runs inside a unit of work that is committed, so the second connection then
            // sees no failures and no wait for user 2.
            UnitOfWork work(first);
            LoginGuard::Clear(first, "2");
            work.commit();
        }
        QCOMPARE(LoginGuard::SecondsLeft(second, "2"), 0);
        QCOMPARE(LoginGuard::Failures(second, "2"), 0);
        // Clearing one user leaves the other's wait in place.
        QVERIFY(LoginGuard::SecondsLeft(second, "77") > 0);
        // Each wrong password is in the trail, naming the typed number only.
        QCOMPARE(first.ComandoSelectInt("select count(*) from AUDITORIA where ACAO = 'Login recusado' and "
                                        "ID_USUARIO = 77 and USUARIO is null and TABELA = 'USUARIO'",
                                        "Default"),
                 6);
    }

    void upgradeOfAnEarlierDatabase()
    {
        // An empty database, so the test can build the schema of version 1 itself.
        TempDatabase db(TempDatabase::Content::Empty);
        {
            TfDAC module;
            RunSchemaStep(module, 1);   // the earlier program's schema, version 1
            // A user with only an earlier digest in SENHA, to check that the upgrade keeps it.
            module.ComandoExecute("insert into USUARIO (ID_USUARIO, NOME, SENHA, PERFIL, SITUACAO) values "
                                  "(5, 'Ana', 'e10adc3949ba59abbe56e057f20f883e', 'Apoio', 'Ativo')",
                                  "Update");
            module.CommitUpdateTransaction();
        }
        // UpdateRelease and CheckSchema carry the database forward; an empty StartupMessage means
        // nothing was reported.
        UpdateRelease();
        CheckSchema();
        QVERIFY(StartupMessage.isEmpty());
        TfDAC module;
        // Every step ran: the version is the last step's, which is the program's.
        const int lastStep = int(SchemaScripts().size()) - 1;
        // The last index of the scripts list must equal SchemaVersion, so adding a script without
        // raising the version fails here.
        QCOMPARE(lastStep, SchemaVersion);
        // The version row: ID 1, the last schema step and the program's release, joined by
        // semicolons.
        const QString upgraded = QString("1;%1;%2").arg(lastStep).arg(ProgramRelease);
        QCOMPARE(module.ComandoSelectExt("select ID, ID_VERSAO, ID_RELEASE from CONTROLE_VERSAO", "Default"), upgraded);
        // The earlier digests stay until each user's next login.
        QCOMPARE(module.GetTableValue("USUARIO", "ID_USUARIO", "5", "SENHA;SENHA_HASH", "Default"),
                 QString("e10adc3949ba59abbe56e057f20f883e;"));
        // The upgrade writes no audit rows and no login attempts.
        QCOMPARE(module.ComandoSelectInt("select count(*) from AUDITORIA", "Default"), 0);
        QCOMPARE(module.ComandoSelectInt("select count(*) from LOGIN_TENTATIVA", "Default"), 0);
        CheckSchema();   // nothing more to do
        QCOMPARE(module.ComandoSelectExt("select ID, ID_VERSAO, ID_RELEASE from CONTROLE_VERSAO", "Default"), upgraded);
    }

    void auditRowsNeitherChangeNorGo_data() { AddWhereToRun(true); }
    void auditRowsNeitherChangeNorGo()
    {
        QFETCH(bool, server);
        TempDatabase db;
        QVERIFY2(UseServer(db, server), "no Firebird server on loopback: scripts/firebird-server.sh start");
        LoggedIn user;
        TfDAC module;
        // A row with a 2015 date is inserted directly, so the purge later has an old row to take.
        module.ComandoExecute("insert into AUDITORIA (DATA_HORA, ID_USUARIO, ACAO) values ('2015-03-01 10:00', 1, "
                              "'Paciente aberto')",
                              "Update");
        // A second, recent row goes through Audit::Write.
        Audit::Write(module, {Audit::PatientOpened, "PACIENTE", "7", "7", QString()});
        module.CommitUpdateTransaction();

        // Each update or delete, with or without a where clause, must be refused with the
        // database's message. The transaction is rolled back after each, so the next statement
        // starts clean.
        for (const QString& statement :
             {QString("update AUDITORIA set ACAO = 'x'"), QString("update AUDITORIA set ID_USUARIO = 2 where ID_USUARIO = 1"),
              QString("delete from AUDITORIA"), QString("delete from AUDITORIA where DATA_HORA < '2016-01-01'")}) {
            try {
                module.ComandoExecute(statement, "Update");
                QFAIL(qPrintable("accepted: " + statement));
            } catch (const FbError& error) {
                QVERIFY2(error.message().contains("Registros de auditoria nao podem ser alterados nem excluidos."),
                         qPrintable(error.message()));
            }
            module.RollbackUpdateTransaction();
        }
        // Both rows survive all four attempts.
        QCOMPARE(module.ComandoSelectInt("select count(*) from AUDITORIA", "Default"), 2);

        // The purge takes only rows older than its limit, and leaves its own row.
        QCOMPARE(Audit::Purge(module, QDate::currentDate().addYears(-5)), 1);
        module.CommitDefaultTransaction();
        // The rows left are the recent one and the purge's own entry, in ID order.
        QCOMPARE(module.ComandoSelect("select list(ACAO, '|') from (select ACAO from AUDITORIA order by ID_AUDITORIA)",
                                      "Default"),
                 QString("Paciente aberto|Expurgo da auditoria"));
        // Its permission ends with its transaction.
        QVERIFY_THROWS_EXCEPTION(FbError, module.ComandoExecute("delete from AUDITORIA", "Update"));
        // Rolls back after the refused delete, so the module is left without an open failed write.
        module.RollbackUpdateTransaction();
    }

    // Each audited write leaves exactly one row with the right who, what and which,
    // in the transaction of the write: a rolled-back write leaves none.
    void writesLeaveOneRowEach_data() { AddWhereToRun(true); }
    void writesLeaveOneRowEach()
    {
        QFETCH(bool, server);
        TempDatabase db;
        QVERIFY2(UseServer(db, server), "no Firebird server on loopback: scripts/firebird-server.sh start");
        LoggedIn user;
        TfDAC module;
        // A professional row for the agenda steps to refer to.
        module.ComandoExecute("insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Ana', 1)",
                              "Update");
        module.CommitUpdateTransaction();
        // The user part of every expected row: the LoggedIn user's id, name and profile, then this
        // machine's workstation name. AuditRows leaves out the date.
        const QString who = "3|Secretaria|Secretaria|" + Audit::Workstation() + "|";

        // Each step pairs a write through a dataset with the rest of the audit row it must leave:
        // action, table, record id and patient id, then an empty detail.
        struct Step {
            std::function<void()> run;
            QString row;
        };
        DataSet& patients = module.DSPaciente;
        DataSet& agenda = module.DSAgenda;
        DataSet& users = module.DSUsuario;
        // Order matters: each step acts on the record that earlier steps made, and each delete
        // comes after its edits. User rows carry no patient id.
        const QList<Step> steps{
            {[&] {
                 patients.open();
                 patients.append();
                 patients.setFieldValue("ID_PACIENTE", 12);
                 patients.setFieldValue("NOME", "Maria Clara");
                 patients.setFieldValue("ID_CONVENIO", 1);
                 patients.post();
             },
             "Paciente incluído|PACIENTE|12|12|"},
            {[&] {
                 patients.edit();
                 patients.setFieldValue("NOME", "Maria Clara Souza");
                 patients.post();
             },
             "Paciente alterado|PACIENTE|12|12|"},
            {[&] {
                 agenda.open();
                 agenda.append();
                 agenda.setFieldValue("ID_AGENDA", 40);
                 agenda.setFieldValue("HH_INICIAL", QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
                 agenda.setFieldValue("ID_PROFISSIONAL", 1);
                 agenda.setFieldValue("ID_PACIENTE", 12);
                 agenda.setFieldValue("ID_CONVENIO", 1);
                 agenda.post();
             },
             "Agendamento incluído|AGENDA|40|12|"},
            {[&] {
                 agenda.edit();
                 agenda.setFieldValue("MOTIVO", "Retorno");
                 agenda.post();
             },
             "Agendamento alterado|AGENDA|40|12|"},
            {[&] { agenda.deleteRecord(); }, "Agendamento excluído|AGENDA|40|12|"},
            {[&] { patients.deleteRecord(); }, "Paciente excluído|PACIENTE|12|12|"},
            {[&] {
                 users.open();
                 users.append();
                 users.setFieldValue("ID_USUARIO", 9);
                 users.setFieldValue("NOME", "Rui");
                 users.setFieldValue("SENHA", "senha do Rui");
                 users.post();
             },
             "Usuário incluído|USUARIO|9||"},
            {[&] {
                 users.edit();
                 users.setFieldValue("PERFIL", "Apoio");
                 users.post();
             },
             "Usuário alterado|USUARIO|9||"},
            {[&] { users.deleteRecord(); }, "Usuário excluído|USUARIO|9||"},
        };
        QStringList expected;
        // Rereads every dataset and moves back to the test's record, so each dataset matches what
        // the database holds after a rollback or a commit.
        const auto reread = [&] {
            for (auto [set, key, value] : {std::tuple{&patients, "ID_PACIENTE", 12}, std::tuple{&agenda, "ID_AGENDA", 40},
                                           std::tuple{&users, "ID_USUARIO", 9}}) {
                set->refresh();
                set->locate({key}, {value});
            }
        };
        for (const Step& step : steps) {
            // Tried once and rolled back: no trail of what did not happen.
            reread();
            {
                // The unit of work leaves scope without a commit, and the test expects the step
                // and its audit row to be rolled back, leaving the trail as before.
                UnitOfWork work(module);
                step.run();
            }
            reread();
            QCOMPARE(AuditRows(module), expected.join('\n'));
            // The same step then runs again and is committed, adding exactly its own row.
            UnitOfWork work(module);
            step.run();
            work.commit();
            expected << who + step.row;
            QCOMPARE(AuditRows(module), expected.join('\n'));
        }
        // Neither the password text nor the patient's name may reach any field of the trail.
        QVERIFY(!AuditRows(module).contains("senha do Rui"));
        QVERIFY(!AuditRows(module).contains("Maria"));
    }
};

QUELVO_TEST(AccessControlTest)
#include "accesscontrol_test.moc"
