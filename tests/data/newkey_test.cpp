// The new-key helper's contract, with the engine's refusals played by the write:
// a collision is retried with a fresh key until the time limit, then reported in
// Portuguese; any other refusal passes on at once; nothing stays open.
#include "data/fberror.h"
#include "data/newkey.h"
#include "data/tfdac.h"
#include "tempdatabase.h"
#include "testregistry.h"

#include <QTest>

class NewKeyTest : public QObject {
    Q_OBJECT
private slots:
    void refusals_data()
    {
        QTest::addColumn<long>("code");
        QTest::addColumn<bool>("retried");
        // With no cap, the 0.3 s time limit alone ends the retries, so the row only expects more
        // than one attempt rather than an exact count.
        QTest::addColumn<int>("maxAttempts");   // 0: bounded by the time limit of 0.3 s
        QTest::newRow("key taken meanwhile") << FbCode::UniqueKey << true << 0;
        QTest::newRow("row locked by another workstation") << FbCode::LockConflict << true << 0;
        QTest::newRow("attempts bounded, whatever the clock") << FbCode::UniqueKey << true << 4;
        QTest::newRow("unknown patient") << FbCode::ForeignKey << false << 0;
    }
    void refusals()
    {
        QFETCH(long, code);
        QFETCH(bool, retried);
        QFETCH(int, maxAttempts);
        TempDatabase db;
        TfDAC module;
        // The first attempt must use this value, and the final row count assumes the seeded table
        // holds exactly next - 1 rows, so every row a failed write inserts has to be undone.
        const int next = module.GetMaxInteger("select max(ID_EXAME) from EXAME", "Default");
        QList<int> keys;
        NewKeyOptions options;
        // With a cap, the hour-long limit cannot be reached in a test, so only maxAttempts ends
        // the loop; a cap of 4 must yield exactly 4 recorded keys.
        options.timeLimit = std::chrono::milliseconds(maxAttempts > 0 ? 3600000 : 300);
        if (maxAttempts > 0)
            options.maxAttempts = maxAttempts;
        // Each attempt records its key, really inserts a row, then always throws, so the helper
        // must roll back before trying the next key.
        const auto write = [&](int key, int) {
            keys << key;
            module.ComandoExecute(QString("insert into EXAME (ID_EXAME, DESCRICAO) values (%1, 'x')").arg(key),
                                  "Update");
            // The message text is the same for every row, so the helper must decide by the code:
            // the ForeignKey row is not retried despite the unique-key wording.
            throw FbError(code, {code}, "violation of PRIMARY or UNIQUE KEY constraint");
        };
        if (retried) {
            try {
                InsertWithNewKey(module, "select max(ID_EXAME) from EXAME", write, options);
                QFAIL("no error");
            } catch (const NewKeyTimeout& error) {
                QVERIFY(QString::fromUtf8(error.what()).startsWith("O banco de dados está ocupado"));
            }
            if (maxAttempts > 0)
                QCOMPARE(keys.size(), maxAttempts);
            else
                QVERIFY(keys.size() > 1);
        } else {
            QVERIFY_THROWS_EXCEPTION(FbError,
                                     InsertWithNewKey(module, "select max(ID_EXAME) from EXAME", write, options));
            // Any refusal other than a collision gets a single attempt.
            QCOMPARE(keys.size(), 1);
        }
        QCOMPARE(keys.first(), next);   // the first try is exactly the largest key plus 1
        for (int key : keys)
            QVERIFY(key >= next);
        // Whether the helper gave up or rethrew, no update transaction may be left open.
        QVERIFY(!module.ADUpdateTransaction.isActive());
        QCOMPARE(module.ComandoSelectInt("select count(*) from EXAME", "Default"), next - 1);   // all rolled back
    }

    void writtenKeyIsReturned()
    {
        TempDatabase db;
        TfDAC module;
        const int key = InsertWithNewKey(module, "select max(ID_EXAME) from EXAME", [&](int key, int) {
            module.ComandoExecute(QString("insert into EXAME (ID_EXAME, DESCRICAO) values (%1, 'Ferritina')").arg(key),
                                  "Update");
        });
        // The first key tried is the largest plus 1, so the seeded EXAME table tops out at 23
        // here.
        QCOMPARE(key, 24);
        QVERIFY(!module.ADUpdateTransaction.isActive());
        QCOMPARE(module.GetTableValue("EXAME", "ID_EXAME", "24", "DESCRICAO", "Default"), QString("Ferritina"));
    }
};

QUELVO_TEST(NewKeyTest)
#include "newkey_test.moc"
