// The schema check's decision table on real embedded databases, and the
// engine errors the windows translate.
#include "core/appglobals.h"
#include "data/fberror.h"
#include "data/schema.h"
#include "data/tfdac.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QTest>

namespace {

// The version row as the check leaves it: "1;<version>;<release>".
QString Row(int version, const QString& release) { return QString("1;%1;%2").arg(version).arg(release); }

QString VersionRow(TfDAC& module)
{
    return module.ComandoSelectExt(" select ID, ID_VERSAO, ID_RELEASE from CONTROLE_VERSAO ", "Default");
}

int Count(TfDAC& module, const QString& table)
{
    return module.ComandoSelectInt("select count(*) from " + table, "Default");
}

// The newest record version among the rows the schema check may write (its
// version row and the seed tables): any insert or update raises it. (Each
// attachment of the shared engine keeps database counters of its own, so
// monitoring totals cannot see another attachment's writes.)
qint64 LastWriteStamp(TfDAC& observer)
{
    observer.CommitDefaultTransaction();
    QStringList parts;
    for (const char* table : {"CONTROLE_VERSAO", "CONTROLE_BACKUP", "LOCAL", "GRUPO_MEDICAMENTO", "ESPECIALIDADE",
                              "CONVENIO", "MODELO_ATESTADO", "EXAME", "USUARIO"})
        parts << QString("select max(RDB$RECORD_VERSION) as V from %1").arg(table);
    return observer.ComandoSelect("select max(V) from (" + parts.join(" union all ") + ")", "Default").toLongLong();
}

// What the quantity and name-index step added.
void DropQuantityStep()
{
    Execute({"alter table ITEM_RECEITA drop QUANTIDADE", "drop index IX_PACIENTE_NOME_PTBR",
             "drop index IX_PROFISSIONAL_NOME_PTBR", "drop index IX_MEDICAMENTO_NOME_PTBR"});
}

// What the passwords and audit step added.
void DropAccessStep()
{
    Execute({"drop trigger AUDITORIA_SEM_ALTERACAO", "drop trigger AUDITORIA_SEM_EXCLUSAO", "drop table AUDITORIA",
             "drop exception E_AUDITORIA", "drop table LOGIN_TENTATIVA", "alter table USUARIO drop SENHA_HASH"});
}

// What the notices' texts and history step added.
void DropNoticesStep()
{
    Execute({"drop table MODELO_AVISO", "drop index IDX_AVISO_HH_INICIAL",
             "alter table AVISO drop HH_INICIAL, drop HH_FINAL, drop ID_PACIENTE, drop ID_PROFISSIONAL"});
}

void SetVersion(const QString& version, const QString& release)
{
    TfDAC module;
    module.ComandoExecute(QString("update CONTROLE_VERSAO set ID_VERSAO = %1, ID_RELEASE = %2").arg(version, release),
                          "Update");
    module.CommitUpdateTransaction();
}

} // namespace

class SchemaTest : public QObject {
    Q_OBJECT
private slots:
    void emptyDatabaseGetsSchemaAndSeedRows()
    {
        TempDatabase db(TempDatabase::Content::Empty);
        CheckSchema();
        QVERIFY(StartupMessage.isEmpty());
        TfDAC module;
        QCOMPARE(VersionRow(module), Row(SchemaVersion, "4"));
        QCOMPARE(module.GetTableValue("EXAME", "ID_EXAME", "20", "DESCRICAO", "Default"), QString("TGO (AST) TGP (ALT)"));
        const QList<QPair<QString, int>> counts{{"LOCAL", 1},    {"GRUPO_MEDICAMENTO", 19}, {"ESPECIALIDADE", 75},
                                                {"CONVENIO", 1}, {"MODELO_ATESTADO", 1},    {"EXAME", 23},
                                                {"USUARIO", 4}};
        for (const auto& [table, expected] : counts)
            QCOMPARE(Count(module, table), expected);
        QCOMPARE(module.GetTableValue("ESPECIALIDADE", "ID_ESPECIALIDADE", "66", "NOME", "Default"),
                 QString("Prótese Buco – Maxilo – Facial"));
        QCOMPARE(module.GetTableValue("LOCAL", "ID_LOCAL", "1", "NOME", "Default"), QString("<Nome>"));
        QCOMPARE(module.GetTableValue("USUARIO", "ID_USUARIO", "1", "NOME;PERFIL;SITUACAO", "Default"),
                 QString("Gestor;Gestor;Ativo"));
        // The first version's 20 tables, the backup's control row, the holiday register, the notices,
        // the failed-login counters, the audit trail and the notices' templates (one per kind).
        QCOMPARE(module.ComandoSelect("select count(*) from rdb$relations where rdb$system_flag = 0", "Default"),
                 QString("26"));
        QCOMPARE(Count(module, "MODELO_AVISO"), 4);
        QCOMPARE(module.ComandoSelect("select count(*) from rdb$relation_constraints where rdb$constraint_type = "
                                      "'FOREIGN KEY'",
                                      "Default"),
                 QString("22"));
    }

    void decisionTable_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("release");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("message");
        const QString current = QString::number(SchemaVersion);
        QTest::newRow("current") << current << "4" << Row(SchemaVersion, "4") << false;
        QTest::newRow("older release") << current << "3" << Row(SchemaVersion, "4") << false;
        QTest::newRow("null release") << current << "null" << Row(SchemaVersion, "4") << false;
        QTest::newRow("newer schema") << QString::number(SchemaVersion + 1) << "4" << Row(SchemaVersion + 1, "4")
                                      << true;
        QTest::newRow("newer release") << current << "5" << Row(SchemaVersion, "5") << true;
        QTest::newRow("null version reruns step 1 harmlessly") << "null" << "3" << "1;;4" << false;
    }
    void decisionTable()
    {
        QFETCH(QString, version);
        QFETCH(QString, release);
        QFETCH(QString, after);
        QFETCH(bool, message);
        TempDatabase db;
        if (version == u"1")
            Execute({"drop table CONTROLE_BACKUP"});   // a database from before the backup date was kept
        SetVersion(version, release);
        CheckSchema();
        QCOMPARE(!StartupMessage.isEmpty(), message);
        if (message)
            QVERIFY(StartupMessage.startsWith("A versão do banco é incompatível com a versão do aplicativo.\r\n"));
        TfDAC module;
        QCOMPARE(VersionRow(module), after);
        QCOMPARE(Count(module, "EXAME"), 23);   // seed rows never doubled
    }

    // A database of the schema before gets the prescription items' quantity (its
    // prescriptions kept as they were) and the exam seed's right name, unless the
    // office renamed that exam itself.
    void upgradeFromTheFirstSchema_data()
    {
        QTest::addColumn<QString>("examName");
        QTest::addColumn<QString>("afterwards");
        QTest::newRow("seed text mended") << "TGO (AST) TGP (ALP)" << "TGO (AST) TGP (ALT)";
        QTest::newRow("office's own text kept") << "TGO/TGP" << "TGO/TGP";
    }
    void upgradeFromTheFirstSchema()
    {
        QFETCH(QString, examName);
        QFETCH(QString, afterwards);
        TempDatabase db;
        // What the schema before had.
        DropQuantityStep();
        DropAccessStep();
        DropNoticesStep();
        Execute({"update EXAME set DESCRICAO = '" + examName + "' where ID_EXAME = 20",
                 "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Ana', 1)",
                 "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'Rui', 1)",
                 "insert into MEDICAMENTO (ID_MEDICAMENTO, NOME, ID_GRUPO_MEDICAMENTO) values (1, 'Dipirona', 1)",
                 "insert into RECEITA (ID_RECEITA, DATA, ID_PROFISSIONAL, ID_PACIENTE) values (1, '2024-03-25', 1, 1)",
                 "insert into ITEM_RECEITA (ID_RECEITA, ID_ITEM_RECEITA, ID_MEDICAMENTO, NO_MEDICAMENTO) "
                 "values (1, 1, 1, 'Dipirona')"});
        SetVersion("3", "4");
        CheckSchema();
        QVERIFY(StartupMessage.isEmpty());
        TfDAC module;
        QCOMPARE(VersionRow(module), Row(SchemaVersion, "4"));
        QCOMPARE(module.GetTableValue("EXAME", "ID_EXAME", "20", "DESCRICAO", "Default"), afterwards);
        // The notices' templates arrive with their days before, the reminder's one by default.
        QCOMPARE(module.ComandoSelect("select list(TIPO || '=' || coalesce(DIAS_ANTES, -1), ';') from "
                                      "(select TIPO, DIAS_ANTES from MODELO_AVISO order by TIPO)",
                                      "Default"),
                 QString("Alteração=-1;Cancelamento=-1;Confirmação=-1;Lembrete=1"));
        QCOMPARE(module.ComandoSelect("select NO_MEDICAMENTO || '|' || coalesce(QUANTIDADE, -1) from ITEM_RECEITA",
                                      "Default"),
                 QString("Dipirona|-1"));
        // Names are searched through their index.
        auto plan = module.GetSelectDataSet("select ID_PACIENTE from PACIENTE where NOME collate WIN_PTBR starting "
                                            "with 'rui'", "Default");
        QVERIFY2(plan->plan().contains("IX_PACIENTE_NOME_PTBR"), qPrintable(plan->plan()));
        // The users keep their digests until they next log in, and the trail starts empty.
        QCOMPARE(module.ComandoSelect("select count(*) from USUARIO where SENHA_HASH is null and SENHA is not null",
                                      "Default"),
                 QString("4"));
        QCOMPARE(Count(module, "AUDITORIA"), 0);
    }

    // A step that fails keeps the database at the version before it: a later step
    // would otherwise mark it with its own number and the failed one would never
    // run again. Once the cause is gone, the next start finishes the upgrade.
    void aFailedStepStopsTheUpgrade()
    {
        TempDatabase db;
        DropAccessStep();
        DropNoticesStep();
        SetVersion("3", "4");   // the quantity step's objects are still there: it fails
        CheckSchema();
        QVERIFY(StartupMessage.isEmpty());
        {
            TfDAC module;
            QCOMPARE(VersionRow(module), QString("1;3;4"));
            QVERIFY(!module.TableCheck("AUDITORIA", "Default"));
        }
        DropQuantityStep();
        CheckSchema();
        TfDAC module;
        QCOMPARE(VersionRow(module), Row(SchemaVersion, "4"));
        QVERIFY(module.TableCheck("AUDITORIA", "Default"));
    }

    void secondStartWritesNothing()
    {
        TempDatabase db(TempDatabase::Content::Empty);
        CheckSchema();   // the first start builds the database and sets its release
        TfDAC observer;  // keeps the database open, so its counters span both starts
        const qint64 before = LastWriteStamp(observer);
        CheckSchema();
        CheckSchema();
        QCOMPARE(LastWriteStamp(observer), before);
        QCOMPARE(VersionRow(observer), Row(SchemaVersion, "4"));
        UpdateRelease();   // the stamp does see a write, even of the same value
        QVERIFY(LastWriteStamp(observer) > before);
    }

    void engineErrorCodes_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<long>("code");
        QTest::newRow("unique index of the agenda")
            << "insert into AGENDA (ID_AGENDA, HH_INICIAL, ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (2, "
               "'2024-03-25 08:00', 1, 1, 1)"
            << FbCode::UniqueIndex;
        QTest::newRow("primary key") << "insert into EXAME (ID_EXAME, DESCRICAO) values (1, 'x')" << FbCode::UniqueKey;
        QTest::newRow("patient with appointments") << "delete from PACIENTE where ID_PACIENTE = 1" << FbCode::ForeignKey;
        QTest::newRow("unknown plan") << "insert into PACIENTE (ID_PACIENTE, ID_CONVENIO) values (9, 99)"
                                      << FbCode::ForeignKey;
        QTest::newRow("too long") << "update EXAME set DESCRICAO = '" + QString(61, 'x') + "' where ID_EXAME = 1"
                                  << FbCode::ArithmeticOrTruncation;
    }
    void engineErrorCodes()
    {
        QFETCH(QString, statement);
        QFETCH(long, code);
        TempDatabase db;
        TfDAC module;
        module.ComandoExecute("insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Ana', 1)",
                              "Update");
        module.ComandoExecute("insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'João', 1)", "Update");
        module.ComandoExecute("insert into AGENDA (ID_AGENDA, HH_INICIAL, ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) "
                              "values (1, '2024-03-25 08:00', 1, 1, 1)",
                              "Update");
        module.CommitUpdateTransaction();
        try {
            module.ComandoExecute(statement, "Update");
            QFAIL("the statement was accepted");
        } catch (const FbError& error) {
            QCOMPARE(error.code(), code);
            QVERIFY(!error.message().isEmpty());
        }
        module.RollbackUpdateTransaction();
    }

    void deletingAPrescriptionDeletesItsItems()
    {
        TempDatabase db;
        TfDAC module;
        for (const char* sql :
             {"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dr. Luís', 1)",
              "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'Maria', 1)",
              "insert into MEDICAMENTO (ID_MEDICAMENTO, NOME, ID_GRUPO_MEDICAMENTO) values (1, 'Dipirona', 2)",
              "insert into RECEITA (ID_RECEITA, ID_PROFISSIONAL, ID_PACIENTE) values (1, 1, 1)",
              "insert into ITEM_RECEITA (ID_RECEITA, ID_ITEM_RECEITA, ID_MEDICAMENTO) values (1, 1, 1)",
              "insert into ITEM_RECEITA (ID_RECEITA, ID_ITEM_RECEITA, ID_MEDICAMENTO) values (1, 2, 1)"})
            module.ComandoExecute(sql, "Update");
        module.CommitUpdateTransaction();
        module.ComandoExecute("delete from RECEITA where ID_RECEITA = 1", "Update");
        module.CommitUpdateTransaction();
        QCOMPARE(Count(module, "ITEM_RECEITA"), 0);
    }

    // A database of the first version with appointments: the check runs every
    // later step (the backup's control row, the holiday register, the series
    // key), the rows untouched.
    void upgradeFromTheFirstVersion()
    {
        TempDatabase db(TempDatabase::Content::Empty);
        {
            TfDAC module;
            RunSchemaStep(module, 1);
            module.ComandoExecute("insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Ana', 1)",
                                  "Update");
            module.ComandoExecute("insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'Bia', 1)",
                                  "Update");
            module.ComandoExecute("insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, SITUACAO, "
                                  "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (1, '2026-11-10 14:00', "
                                  "'2026-11-10 14:30', 'Consulta', 'Pendente', 1, 1, 1)",
                                  "Update");
            module.CommitUpdateTransaction();
            QCOMPARE(VersionRow(module), QString("1;1;"));
        }
        CheckSchema();
        QVERIFY(StartupMessage.isEmpty());
        TfDAC module;
        QCOMPARE(VersionRow(module), Row(SchemaVersion, QString::number(ProgramRelease)));
        QCOMPARE(module.ComandoSelectExt("select ID_AGENDA, coalesce(ID_SERIE, 0), MOTIVO from AGENDA", "Default"),
                 QString("1;0;Consulta"));
        QVERIFY(module.ComandoSelectInt("select count(*) from FERIADO", "Default") >= 20);
        QCOMPARE(module.ComandoSelectInt("select count(*) from CONTROLE_BACKUP", "Default"), 1);
    }
};

QUELVO_TEST(SchemaTest)
#include "schema_test.moc"
