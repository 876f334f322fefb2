// The data-access helpers every window uses, on a real embedded database.
#include "core/appglobals.h"
#include "core/messageservice.h"
#include "core/programend.h"
#include "core/sqlliterals.h"
#include "data/fberror.h"
#include "data/sqlscript.h"
#include "data/tfdac.h"
#include "core/win1252.h"
#include "data/passwordhash.h"
#include "data/userpasswords.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testregistry.h"

#include <QTest>

// Each slot declares its TempDatabase before its TfDAC, so the seeded database exists when the
// module is built and outlives it. The last text argument of most calls picks which of the
// module's two transactions runs the statement: "Default" or "Update", matching
// ADDefaultTransaction and ADUpdateTransaction checked in tableCheckLeavesNoTransactionOpen.
class ModuleTest : public QObject {
    Q_OBJECT
private slots:
    // Keys come back joined by ';' in key order. The lower-case row expects the table name to
    // match regardless of case. An unknown table yields an empty string, not an error.
    void keyNames_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keys");
        QTest::newRow("item table, key order") << "ITEM_RECEITA" << "ID_RECEITA;ID_ITEM_RECEITA";
        QTest::newRow("lower case name") << "especializacao" << "ID_PROFISSIONAL;ID_ESPECIALIDADE";
        QTest::newRow("single key") << "PACIENTE" << "ID_PACIENTE";
        QTest::newRow("no such table") << "NADA" << "";
    }
    void keyNames()
    {
        QFETCH(QString, table);
        QFETCH(QString, keys);
        TempDatabase db;
        TfDAC module;
        // Only the joined text is compared, so both the order of the keys and the separator count.
        QCOMPARE(module.GetKeyNames(table, "Default"), keys);
    }

    // keyColumns and keyValues are parallel ';' lists. For example,
    // "ID_PROFISSIONAL;ID_ESPECIALIDADE" with "1;20" names the row inserted below. The values
    // asked for come back joined by ';' in the order requested, so "NOME;ID_CONVENIO" gives
    // "O'Brien Conceição;1".
    void tableValue_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keyColumns");
        QTest::addColumn<QString>("keyValues");
        QTest::addColumn<QString>("valueColumns");
        QTest::addColumn<QString>("result");
        QTest::newRow("patient name and plan") << "PACIENTE" << "ID_PACIENTE" << "7" << "NOME;ID_CONVENIO"
                                               << "O'Brien Conceição;1";
        QTest::newRow("no row") << "PACIENTE" << "ID_PACIENTE" << "8" << "NOME" << "";
        QTest::newRow("pair key") << "ESPECIALIZACAO" << "ID_PROFISSIONAL;ID_ESPECIALIDADE" << "1;20"
                                  << "ID_ESPECIALIDADE" << "20";
        // The key value carries SQL text. It must be treated as a value that matches nothing,
        // never as part of the statement.
        QTest::newRow("typed text never runs") << "PACIENTE" << "ID_PACIENTE" << "7 or 1=1; drop table PACIENTE"
                                               << "NOME" << "";
        // An unknown value column reads as not found, returning an empty result with no message
        // shown.
        QTest::newRow("unknown column reads as not found") << "PACIENTE" << "ID_PACIENTE" << "7" << "NADA" << "";
    }
    void tableValue()
    {
        QFETCH(QString, table);
        QFETCH(QString, keyColumns);
        QFETCH(QString, keyValues);
        QFETCH(QString, valueColumns);
        QFETCH(QString, result);
        TempDatabase db;
        RecordingMessages messages;
        TfDAC module;
        // SqlString quotes the name as a literal. The apostrophe in it must be escaped, or the
        // insert would break off at it.
        module.ComandoExecute("insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (7, "
                                  + SqlString("O'Brien Conceição") + ", 1)",
                              "Update");
        module.ComandoExecute("insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Ana', 1)", "Update");
        module.ComandoExecute("insert into ESPECIALIZACAO (ID_PROFISSIONAL, ID_ESPECIALIDADE) values (1, 20)", "Update");
        // The lookups below read through "Default", so the rows written on "Update" must be
        // committed first to be seen there.
        module.CommitUpdateTransaction();
        QCOMPARE(module.GetTableValue(table, keyColumns, keyValues, valueColumns, "Default"), result);
        // No message is expected in any row, including the hostile key and the unknown column.
        QVERIFY(messages.texts.isEmpty());
        // The table still holds exactly one patient, showing the key text of the hostile row never
        // ran as a statement.
        QCOMPARE(module.ComandoSelectInt("select count(*) from PACIENTE", "Default"), 1);
    }

    // The rows cover an apostrophe, two texts shaped as injected SQL, and characters Windows-1252
    // holds outside ASCII. Each must come back exactly as written.
    void typedTextRoundTripsThroughLiterals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophe") << "O'Brien";
        QTest::newRow("always true") << "1 or 1=1";
        QTest::newRow("statement break") << "'; drop table PACIENTE; --";
        QTest::newRow("accents and signs") << "Ação Çé ü ñ € “aspas” – —";
        QTest::newRow("ends of the table") << "ÿ Ÿ ÿŸ";
    }
    void typedTextRoundTripsThroughLiterals()
    {
        QFETCH(QString, text);
        TempDatabase db;
        TfDAC module;
        // The text goes in by two paths: as a quoted literal in row 1, and as a bound '?'
        // parameter in row 2. Row 2 also stores a 500-fold copy in COMPLEMENTO to cover long text.
        module.ComandoExecute("insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, " + SqlString(text)
                                  + ", 1)",
                              "Update");
        module.ComandoExecute("insert into PACIENTE (ID_PACIENTE, NOME, COMPLEMENTO, ID_CONVENIO) values (2, ?, ?, 1)",
                              {text, text.repeated(500)}, "Update");
        module.CommitUpdateTransaction();
        // Selecting by equality on the same literal proves the stored name equals the quoted text,
        // not merely that the insert succeeded.
        QCOMPARE(module.ComandoSelect("select NOME from PACIENTE where NOME = " + SqlString(text), "Default"), text);
        QCOMPARE(module.ComandoSelect("select COMPLEMENTO from PACIENTE where ID_PACIENTE = 2", "Default"),
                 text.repeated(500));
        QCOMPARE(module.ComandoSelectInt("select count(*) from PACIENTE", "Default"), 2);
        QVERIFY(module.TableCheck("PACIENTE", "Default"));
    }

    // Every row holds a character with no Windows-1252 encoding: an emoji, or a C1 control code
    // point.
    void textOutsideWin1252IsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("emoji") << QString("Zoë 😀");
        QTest::newRow("U+0080") << QString("a") + QChar(0x80);
        QTest::newRow("U+0081, no byte") << QString(QChar(0x81));
        QTest::newRow("U+009F") << QString("Jos") + QChar(0x9F);
    }
    void textOutsideWin1252IsRefused()
    {
        QFETCH(QString, text);
        TempDatabase db;
        TfDAC module;
        try {
            // The insert must throw TextEncodingError; QFAIL is reached only if the text was
            // accepted.
            module.ComandoExecute("insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, ?, 1)", {text},
                                  "Update");
            QFAIL("the text was accepted");
        } catch (const TextEncodingError& error) {
            QVERIFY(QString::fromUtf8(error.what()).contains("não pode ser gravado"));
        }
        // Rolling back ends the Update transaction left open by the failed call. The count of zero
        // then shows no row reached the table.
        module.RollbackUpdateTransaction();
        QCOMPARE(module.ComandoSelectInt("select count(*) from PACIENTE", "Default"), 0);
    }

    // The table and field checks must leave the transaction they used inactive, both after a check
    // that fails and after one that succeeds. The field check ignores case. With an empty table
    // name, the system column RDB$RELATION_NAME is still reported as found.
    void tableCheckLeavesNoTransactionOpen()
    {
        TempDatabase db;
        TfDAC module;
        QVERIFY(!module.TableCheck("TABELA_QUE_NAO_EXISTE", "Default"));
        QVERIFY(!module.ADDefaultTransaction.isActive());
        QVERIFY(!module.TableCheck("TABELA_QUE_NAO_EXISTE", "Update"));
        QVERIFY(!module.ADUpdateTransaction.isActive());
        QVERIFY(module.TableCheck("AGENDA", "Default"));
        QVERIFY(!module.ADDefaultTransaction.isActive());
        QVERIFY(module.FieldCheck("paciente", "nome", "Default"));
        QVERIFY(!module.FieldCheck("PACIENTE", "APELIDO", "Default"));
        QVERIFY(module.FieldCheck("", "RDB$RELATION_NAME", "Default"));
    }

    // Leading and trailing spaces in the SQL are accepted. The expected values are the maxima the
    // seeded database holds. A missing table throws FbError instead of returning a number.
    void maxInteger()
    {
        TempDatabase db;
        TfDAC module;
        QCOMPARE(module.GetMaxInteger(" select max(ID_PACIENTE) from PACIENTE ", "Update"), 1);
        QCOMPARE(module.GetMaxInteger(" select max(ID_EXAME) from EXAME ", "Update"), 24);
        QVERIFY_THROWS_EXCEPTION(FbError, module.GetMaxInteger(" select max(ID) from NADA ", "Update"));
    }

    // These rows mark the boundary: a next transaction number equal to 2,146,000,000 still lets
    // the module start, and one more is refused.
    void transactionLimit_data()
    {
        QTest::addColumn<qint64>("next");
        QTest::addColumn<bool>("refused");
        QTest::newRow("exactly the limit starts") << qint64(2146000000) << false;
        QTest::newRow("one above is refused") << qint64(2146000001) << true;
    }
    // The braced block builds a module with no probe, to show GetNextTransaction reads a positive
    // number from the real database. It is destroyed before the probe is installed.
    void transactionLimit()
    {
        QFETCH(qint64, next);
        QFETCH(bool, refused);
        TempDatabase db;
        {
            TfDAC real;
            QVERIFY(real.GetNextTransaction() > 0);
        }
        RecordingMessages messages;
        // Assigning through the returned reference makes every module built afterwards see the
        // fixed number instead of reading it. The scope guard clears it on every exit, including a
        // failed check, so later tests read the real value.
        TfDAC::NextTransactionProbe() = [next](TfDAC&) { return next; };
        auto restore = qScopeGuard([] { TfDAC::NextTransactionProbe() = nullptr; });
        if (refused) {
            // When refused, the constructor itself throws ProgramEnd after showing the message
            // compared below. That message uses \r\n breaks and dotted thousands.
            QVERIFY_THROWS_EXCEPTION(ProgramEnd, TfDAC());
            QCOMPARE(messages.last(), QString("O limite de transações superou 2.146.000.000.\r\nProvidencie um "
                                              "backup/restore da base de dados.\r\nPor segurança, a aplicação não "
                                              "será executada!"));
        } else {
            TfDAC module;
            QVERIFY(messages.texts.isEmpty());
        }
    }

    // The lookup by data set name ignores case ("dslocal" versus "DSAgenda"). An unknown name
    // gives an empty QString.
    void selectTextRegistry()
    {
        TempDatabase db;
        TfDAC module;
        QCOMPARE(module.GetSelectText("dslocal"),
                 QString("SELECT ID_LOCAL, NOME, CNPJ, LOGRADOURO, BAIRRO, CIDADE, UF, CEP, EMAIL, SITE, TELEFONE_1, "
                         "TELEFONE_2, FAX FROM LOCAL"));
        QVERIFY(module.GetSelectText("DSAgenda").startsWith("SELECT A.ID_AGENDA, A.HH_INICIAL"));
        QCOMPARE(module.GetSelectText("DSNada"), QString());
        // Every data set's SQL opens on the real schema.
        for (const QString& line : module.SelectTextRegistry()) {
            // Each registry line starts with a data set name before its first ';'. Opening that
            // data set and matching its field count to its definition proves every stored SELECT
            // runs against the schema.
            DataSet* dataSet = module.DataSetNamed(line.section(';', 0, 0));
            QVERIFY(dataSet);
            dataSet->open();
            QCOMPARE(dataSet->fieldCount(), dataSet->definition().fields.size());
        }
    }

    // The script must split only on semicolons outside quoted text and comments ('a;b', the
    // commented semicolons, 'it''s'). It must also run a last statement that has no ';'.
    void multiStatementCommand()
    {
        TempDatabase db;
        TfDAC module;
        SqlScript script(module.ADUpdateTransaction);
        script.setText("insert into EXAME (ID_EXAME, DESCRICAO) values (100, 'a;b');\n"
                       "/* comment; with semicolons */ insert into EXAME (ID_EXAME, DESCRICAO) values (101, 'it''s');\n"
                       "insert into EXAME (ID_EXAME) values (1);\n"   // duplicate: counted, not fatal
                       "-- last one; no semicolon at the end\ninsert into EXAME (ID_EXAME, DESCRICAO) values (102, 'c')");
        // execute returns the number of statements that failed: here 1, for the duplicate ID 1.
        // The others still run and are committed.
        QCOMPARE(script.execute(), 1);
        module.CommitUpdateTransaction();
        QCOMPARE(module.GetTableValue("EXAME", "ID_EXAME", "100", "DESCRICAO", "Default"), QString("a;b"));
        QCOMPARE(module.GetTableValue("EXAME", "ID_EXAME", "101", "DESCRICAO", "Default"), QString("it's"));
        QCOMPARE(module.GetTableValue("EXAME", "ID_EXAME", "102", "DESCRICAO", "Default"), QString("c"));

        // A command text of several statements runs line group by line group.
        auto command = module.InstanciaCommand("Update", true);
        // Three statements are separated by ';' and blank lines, with the first spanning two
        // lines. The list() result "x,y" shows 100 and 101 updated and 102 deleted.
        command->setSql("update EXAME set DESCRICAO = 'x'\n where ID_EXAME = 100;\n\n"
                        "update EXAME set DESCRICAO = 'y' where ID_EXAME = 101;\n"
                        "delete from EXAME where ID_EXAME = 102");
        module.ComandoExecute(*command);
        module.CommitUpdateTransaction();
        QCOMPARE(module.ComandoSelectExt("select list(DESCRICAO, ',') from (select DESCRICAO from EXAME where "
                                         "ID_EXAME >= 100 order by ID_EXAME)",
                                         "Default"),
                 QString("x,y"));
    }

    void appointmentLookups()
    {
        TempDatabase db;
        TfDAC module;
        for (const char* sql :
             {"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (3, 'Ana', 1)",
              "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'Rui', 1)",
              "insert into AGENDA (ID_AGENDA, HH_INICIAL, ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (9, "
              "'2024-03-25 14:30:00', 3, 1, 1)",
              "insert into RECEITA (ID_RECEITA, ID_PROFISSIONAL, ID_PACIENTE, ID_AGENDA) values (15, 3, 1, 9)",
              "insert into RECEITA (ID_RECEITA, ID_PROFISSIONAL, ID_PACIENTE, ID_AGENDA) values (16, 3, 1, 9)"})
            module.ComandoExecute(sql, "Update");
        module.CommitUpdateTransaction();
        // Two prescriptions on appointment 9 give "2=15;16;": the count, '=', then each ID
        // followed by ';'. No matches give an empty string.
        QCOMPARE(module.RecuperarReceitas("9"), QString("2=15;16;"));
        QCOMPARE(module.RecuperarAtestados("9"), QString());
        QCOMPARE(module.RecuperarPedidosExame("9"), QString());
        // The date-time is given as dd/MM/yyyy text. A time one minute off (14:31 against 14:30)
        // finds no appointment.
        QCOMPARE(module.RecuperarIdAgenda("3", "25/03/2024 14:30:00"), QString("9"));
        QCOMPARE(module.RecuperarIdAgenda("3", "25/03/2024 14:31"), QString());
    }

    void dataSetEditing()
    {
        TempDatabase db;
        TfDAC module;
        // The data set writes through the Update transaction, so each post is followed by a commit
        // before the row is read back.
        DataSet& patients = module.DSPaciente;
        patients.open();
        QVERIFY(patients.isEmpty());
        patients.append();
        patients.setFieldValue("ID_PACIENTE", 1);
        patients.setFieldValue("NOME", "Ana D'Ávila");
        // 29 February 1980 checks that a leap-day date survives the round trip.
        patients.setFieldValue("DT_NASCIMENTO", QDate(1980, 2, 29));
        patients.setFieldValue("COMPLEMENTO", QString("Alergia: dipirona.\r\nObs.: ").repeated(100));
        patients.setFieldValue("ID_CONVENIO", 1);
        // NO_CONVENIO is a joined field. The text set here must not be written; after refresh it
        // reads the joined value for plan 1, and its alias is "B".
        patients.setFieldValue("NO_CONVENIO", "não deve ser gravado");
        patients.post();
        module.CommitUpdateTransaction();

        patients.refresh();
        QCOMPARE(patients.rowCount(), 1);
        QCOMPARE(patients.fieldValue("NOME").toString(), QString("Ana D'Ávila"));
        QCOMPARE(patients.fieldValue("NO_CONVENIO").toString(), QString("Particular"));
        QCOMPARE(patients.fieldValue("DT_NASCIMENTO").toDate(), QDate(1980, 2, 29));
        QCOMPARE(patients.field(patients.fieldIndex("NO_CONVENIO")).alias, QString("B"));

        patients.edit();
        patients.setFieldValue("NOME", "Ana Souza");
        patients.post();
        module.CommitUpdateTransaction();
        QCOMPARE(module.GetTableValue("PACIENTE", "ID_PACIENTE", "1", "NOME", "Default"), QString("Ana Souza"));

        // A required field left empty is refused before reaching the table.
        patients.append();
        // Posting an appended row with required fields empty throws DataSetError before the table
        // is touched. cancel then leaves the append state, so deleteRecord acts on the saved
        // patient.
        QVERIFY_THROWS_EXCEPTION(DataSetError, patients.post());
        patients.cancel();

        patients.deleteRecord();
        module.CommitUpdateTransaction();
        QCOMPARE(module.ComandoSelectInt("select count(*) from PACIENTE", "Default"), 0);
        QCOMPARE(patients.rowCount(), 0);
    }

    void dataSetFetchesLazily()
    {
        TempDatabase db;
        TfDAC module;
        // A single execute block inserts 3000 patients, enough that opening the data set cannot
        // fetch them all at once.
        module.ComandoExecute("execute block as declare i int = 1; begin while (i <= 3000) do begin "
                              "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (:i, 'P' || :i, 1); "
                              "i = i + 1; end end",
                              "Update");
        module.CommitUpdateTransaction();
        DataSet& patients = module.DSPaciente;
        // Ordering by ID makes ID 2999 lie beyond the first fetched batch.
        patients.setSql(module.GetSelectText("DSPaciente") + "\n order by A.ID_PACIENTE");
        patients.open();
        QVERIFY(patients.rowCount() < 3000);
        QVERIFY(patients.canFetchMore());
        // Committing "Default" while rows remain unfetched must not end the list. locate then has
        // to fetch onward to reach ID 2999, and fetchAll brings the count to 3000.
        module.CommitTrans("Default");   // the list keeps reading after the module commits
        QVERIFY(patients.locate({"ID_PACIENTE"}, {2999}));
        QCOMPARE(patients.fieldValue("NOME").toString(), QString("P2999"));
        patients.fetchAll();
        QCOMPARE(patients.rowCount(), 3000);
    }

    void userPasswordIsHashedOnceOnly()
    {
        TempDatabase db;
        TfDAC module;
        DataSet& users = module.DSUsuario;
        users.setSql(module.GetSelectText("DSUsuario") + "\n order by ID_USUARIO");
        users.open();
        users.append();
        users.setFieldValue("ID_USUARIO", 5);
        users.setFieldValue("NOME", "Joana");
        // The password has a non-ASCII letter and a trailing space. Verify with the exact same
        // text must answer Right, so neither is trimmed or altered before hashing.
        users.setFieldValue("SENHA", "coração ");
        users.post();
        module.CommitUpdateTransaction();
        const QString row = module.GetTableValue("USUARIO", "ID_USUARIO", "5", "SENHA;SENHA_HASH", "Default");
        const QString hash = row.section(';', 1);
        // After posting, SENHA holds only UserPasswords::HashedMarker, and SENHA_HASH holds the
        // argon2id string.
        QCOMPARE(row.section(';', 0, 0), UserPasswords::HashedMarker);   // no digest beside the hash
        QVERIFY(hash.startsWith("$argon2id$v=19$m=65536,t=3,p=1$"));
        QCOMPARE(PasswordHash::Verify("coração ", hash, QString()), PasswordHash::Check::Right);

        users.edit();   // saved again without retyping the password
        users.setFieldValue("NOME", "Joana Lima");
        users.post();
        module.CommitUpdateTransaction();
        // Saving the row again without a new password leaves the stored hash string exactly as it
        // was.
        QCOMPARE(module.GetTableValue("USUARIO", "ID_USUARIO", "5", "SENHA_HASH", "Default"), hash);

        // A short or published password is refused and nothing is written.
        for (const QString& refused : {QString("curta"), QString("Secretaria")}) {
            users.edit();
            users.setFieldValue("SENHA", refused);
            QVERIFY_THROWS_EXCEPTION(DataSetError, users.post());
            users.cancel();
        }
        // After the rollback, user 5 keeps its hash, and the seeded user 1 still holds its legacy
        // digest untouched by the refused edits.
        module.RollbackUpdateTransaction();
        QCOMPARE(module.GetTableValue("USUARIO", "ID_USUARIO", "5", "SENHA_HASH", "Default"), hash);
        QCOMPARE(module.GetTableValue("USUARIO", "ID_USUARIO", "1", "SENHA", "Default"),
                 PasswordHash::LegacyDigest("gestor"));
    }
};

QUELVO_TEST(ModuleTest)
#include "module_test.moc"
