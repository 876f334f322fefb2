// Joined lists run as left joins, so the engine reads the first table in key
// order and sends the first rows at once: the schema must make every join a
// lookup of exactly one row, and the rows and their order must not change.
#include "data/fbquery.h"
#include "data/joinorder.h"
#include "data/tfdac.h"
#include "tempdatabase.h"
#include "testregistry.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Opens a query that is already prepared and collects every row in the order the engine sends
// them. This gives a reference to compare a rewritten statement against.
QList<QVariantList> RowsOf(FbQuery& query)
{
    QList<QVariantList> rows;
    query.open();
    while (query.next())
        rows << query.row();
    return rows;
}

// Rows inserted out of key order, over several plans, professionals and specialities.
void InsertShuffledRows(TfDAC& module)
{
    // Each block's k = mod(i*17, 40) + 1 gives 1, 18, 35, 13 for i = 0 to 3. Since 17 and 40 share
    // no factor, every key from 1 to 40 is used once, but out of order.
    for (const char* sql : {
             "insert into CONVENIO (ID_CONVENIO, NOME_CURTO) values (2, 'Zeta Saúde')",
             "insert into CONVENIO (ID_CONVENIO, NOME_CURTO) values (3, 'Alfa')",
             "execute block as declare i int = 0; declare k int; begin while (i < 40) do begin "
             "  k = mod(i * 17, 40) + 1; "
             "  insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (:k, 'Paciente ' || :k, mod(:k, 3) + 1); "
             "  insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (:k, 'Profissional ' || :k, 1); "
             "  insert into ESPECIALIZACAO (ID_PROFISSIONAL, ID_ESPECIALIDADE) values (:k, mod(:k, 7) + 1); "
             "  insert into MEDICAMENTO (ID_MEDICAMENTO, NOME, ID_GRUPO_MEDICAMENTO) values (:k, 'Remédio ' || :k, mod(:k, 5) + 1); "
             "  i = i + 1; end end",
             "execute block as declare i int = 0; declare k int; begin while (i < 40) do begin "
             "  k = mod(i * 17, 40) + 1; "
             "  insert into AGENDA (ID_AGENDA, HH_INICIAL, ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) "
             "    values (:k, dateadd(:k hour to timestamp '2024-03-25 00:00'), mod(:k, 4) + 1, 41 - :k, mod(:k, 3) + 1); "
             "  i = i + 1; end end"})
        module.ComandoExecute(sql, "Update");
    // The inserts ran on the "Update" transaction; committing makes them visible to the queries
    // the tests open afterwards.
    module.CommitUpdateTransaction();
}

} // namespace

class JoinOrderTest : public QObject {
    Q_OBJECT
private slots:
    // Each "JOIN T X ON X.key = A.column" of a data set follows a required
    // foreign key of the first table to T's primary key: one row, never none.
    void everyJoinLooksUpOneRow()
    {
        TempDatabase db;
        TfDAC module;
        // The first table must be aliased A. The join pattern captures the joined table, its
        // one-letter alias, that alias's key and the column of A it is compared with.
        const QRegularExpression first(QStringLiteral(" FROM (\\w+) A "));
        const QRegularExpression join(QStringLiteral(" JOIN (\\w+) (\\w) ON \\2\\.(\\w+) = A\\.(\\w+)"));
        int joins = 0;
        for (const DataSetDef& definition : ApplicationDataSets()) {
            // Every " JOIN " is counted, so the check at 459 fails if any join is written in a
            // shape the pattern does not match.
            const int joinCount = int(definition.sql.count(QStringLiteral(" JOIN ")));
            if (joinCount == 0)
                continue;
            const QString table = first.match(definition.sql).captured(1);
            QVERIFY2(!table.isEmpty(), qPrintable(definition.name));
            int matched = 0;
            for (auto it = join.globalMatch(definition.sql); it.hasNext(); ++matched) {
                const QRegularExpressionMatch m = it.next();
                const QString target = m.captured(1), key = m.captured(3), column = m.captured(4);
                const QString where = QStringLiteral("%1: A.%2 -> %3.%4").arg(definition.name, column, target, key);
                // The first table's column must be NOT NULL, so every row of A has a value to look
                // up.
                QVERIFY2(module.ComandoSelectInt(
                             QStringLiteral("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = '%1' "
                                            "and RDB$FIELD_NAME = '%2' and RDB$NULL_FLAG = 1")
                                 .arg(table, column),
                             "Default") == 1,
                         qPrintable(where + " aceita nulo"));
                // There must be exactly one foreign key from the first table's column to the
                // joined table's primary key on that key. That primary key must have a single
                // column, so each lookup finds one row.
                QVERIFY2(module.ComandoSelectInt(
                             QStringLiteral(
                                 "select count(*) from RDB$RELATION_CONSTRAINTS FK "
                                 "join RDB$REF_CONSTRAINTS R on R.RDB$CONSTRAINT_NAME = FK.RDB$CONSTRAINT_NAME "
                                 "join RDB$RELATION_CONSTRAINTS PK on PK.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ "
                                 "join RDB$INDEX_SEGMENTS FS on FS.RDB$INDEX_NAME = FK.RDB$INDEX_NAME "
                                 "join RDB$INDEX_SEGMENTS PS on PS.RDB$INDEX_NAME = PK.RDB$INDEX_NAME "
                                 "where FK.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' and FK.RDB$RELATION_NAME = '%1' "
                                 "and PK.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' and PK.RDB$RELATION_NAME = '%2' "
                                 "and FS.RDB$FIELD_NAME = '%3' and PS.RDB$FIELD_NAME = '%4' "
                                 "and (select count(*) from RDB$INDEX_SEGMENTS S where S.RDB$INDEX_NAME = PK.RDB$INDEX_NAME) = 1")
                                 .arg(table, target, column, key),
                             "Default") == 1,
                         qPrintable(where + " sem chave estrangeira para a chave primária"));
            }
            QCOMPARE(matched, joinCount);
            joins += matched;
        }
        // At least ten joins must be checked, so the test cannot pass with nothing to examine.
        QVERIFY(joins >= 10);
    }

    void listsKeepRowsAndOrder_data()
    {
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<QString>("clauses");
        QTest::addColumn<bool>("keyOrder");   // read through the first table's index, without a sort
        QTest::newRow("patients") << "DSPaciente" << " where ID_PACIENTE is not null  order by ID_PACIENTE " << true;
        QTest::newRow("patients, searched on the plan")
            << "DSPaciente" << " where ID_PACIENTE is not null  and B.NOME_CURTO containing 'a' order by ID_PACIENTE "
            << true;
        // Sorting on a column other than the first table's key needs a SORT in the plan, so this
        // row and the next check only rows and order.
        QTest::newRow("patients sorted by name")
            << "DSPaciente" << " where ID_PACIENTE is not null  order by NOME desc " << false;
        QTest::newRow("patients sorted by plan")
            << "DSPaciente" << " where ID_PACIENTE is not null  order by NO_CONVENIO, ID_PACIENTE " << false;
        QTest::newRow("specializations")
            << "DSEspecializacao" << " where A.ID_PROFISSIONAL is not null  order by A.ID_PROFISSIONAL" << true;
        QTest::newRow("medications") << "DSMedicamento" << " where ID_MEDICAMENTO is not null  order by ID_MEDICAMENTO "
                                     << true;
        QTest::newRow("appointments") << "DSAgenda" << " where A.ID_AGENDA is not null  order by A.ID_AGENDA " << true;
        QTest::newRow("one professional's day")
            << "DSAgenda"
            << "\n where A.ID_PROFISSIONAL = 2 and A.HH_INICIAL >= '2024-03-25' and A.HH_INICIAL < '2024-03-26'"
               "\n order by A.ID_PROFISSIONAL, A.HH_INICIAL"
            << true;
    }
    void listsKeepRowsAndOrder()
    {
        QFETCH(QString, dataSet);
        QFETCH(QString, clauses);
        QFETCH(bool, keyOrder);
        TempDatabase db;
        TfDAC module;
        InsertShuffledRows(module);
        // The data set's own text is followed by the row's where and order clauses, as a list
        // search would append them.
        const QString sql = module.GetSelectText(dataSet) + "\r\n" + clauses;

        // The reference rows come from a plain query running the statement exactly as written, not
        // through the data set.
        auto asWritten = module.InstanciaQuery("Default", true);
        asWritten->prepare(sql);
        const QList<QVariantList> expected = RowsOf(*asWritten);
        // At least three rows are required so that any change in order can show up.
        QVERIFY(expected.size() >= 3);

        DataSet* list = module.DataSetNamed(dataSet);
        // Setting the text on the data set may rewrite it before it runs, but sql() must still
        // return the text that was set.
        list->setSql(sql);
        list->open();
        QCOMPARE(list->sql(), sql);
        // The plan is read after open and before fetchAll, from the statement that was actually
        // prepared.
        const QString plan = list->plan();
        list->fetchAll();
        QCOMPARE(list->rowCount(), expected.size());
        // Cells are compared as strings in the same row order, so both a lost row and a reordering
        // fail.
        for (int row = 0; row < expected.size(); ++row)
            for (int column = 0; column < list->fieldCount(); ++column)
                QCOMPARE(list->value(row, column).toString(), expected.at(row).at(column).toString());
        if (keyOrder) {
            QVERIFY2(!plan.contains("SORT"), qPrintable(plan));
            // The first table, alias A, must be read through an index, either for ordering or for
            // the search.
            QVERIFY2(plan.contains(QRegularExpression("\\(A (ORDER|INDEX) ")), qPrintable(plan));
        }
    }

    void onlyTheBaseStatementIsRewritten()
    {
        const DataSetDef* patients = FindDataSetDef("DSPaciente");
        const QString search = "\r\n where A.NOME containing ' JOIN ' order by ID_PACIENTE ";
        // The search text holds " JOIN " inside a string literal, and the rewrite must leave it
        // alone.
        const QString run = RunnableSql(*patients, patients->sql + search);
        // The text before the first " JOIN " stays the same, and the join that follows becomes a
        // LEFT JOIN on CONVENIO B.
        QVERIFY(run.startsWith(patients->sql.section(" JOIN ", 0, 0) + " LEFT JOIN CONVENIO B"));
        QVERIFY(run.endsWith(search));
        const DataSetDef* exams = FindDataSetDef("DSExame");
        // For DSExame the statement comes back unchanged, search included.
        QCOMPARE(RunnableSql(*exams, exams->sql + search), exams->sql + search);
        // A statement that is not the data set's own comes back exactly as given.
        QCOMPARE(RunnableSql(*patients, "select 1 from RDB$DATABASE"), QString("select 1 from RDB$DATABASE"));
    }
};

QUELVO_TEST(JoinOrderTest)
#include "joinorder_test.moc"
