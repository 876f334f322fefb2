// The unit of work around every write: committed on request, rolled back when
// left any other way, and never leaving the update transaction open.
#include "data/tfdac.h"
#include "data/unitofwork.h"
#include "tempdatabase.h"
#include "testregistry.h"

#include <QTest>
#include <stdexcept>

class UnitOfWorkTest : public QObject {
    Q_OBJECT
private slots:
    void endings_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("rowsKept");
        QTest::newRow("committed") << "commit" << 2;
        QTest::newRow("left by an error") << "throw" << 0;
        QTest::newRow("left without commit") << "leave" << 0;
        QTest::newRow("joined a transaction already started, then left") << "join" << 0;
    }
    void endings()
    {
        QFETCH(QString, ending);
        QFETCH(int, rowsKept);
        TempDatabase db;
        TfDAC module;
        // The "join" ending writes row 100 before the unit of work exists, so the unit of work
        // finds the update transaction already started. The expected count of 0 means that leaving
        // without a commit also rolls back that earlier row.
        if (ending == "join")
            module.ComandoExecute("insert into EXAME (ID_EXAME, DESCRICAO) values (100, 'antes')", "Update");
        try {
            // The unit of work lives only inside the try block. Its destructor runs on every way
            // out, the throw included, before the catch and before the checks below.
            UnitOfWork work(module);
            module.ComandoExecute("insert into EXAME (ID_EXAME, DESCRICAO) values (101, 'um')", "Update");
            if (ending != "join")
                module.ComandoExecute("insert into EXAME (ID_EXAME, DESCRICAO) values (102, 'dois')", "Update");
            if (ending == "throw")
                throw std::runtime_error("falhou no meio");
            if (ending == "commit")
                work.commit();
        } catch (const std::runtime_error&) {
        }
        // This holds for all four endings, commit included: whichever way the block is left, the
        // update transaction ends closed.
        QVERIFY(!module.ADUpdateTransaction.isActive());
        QCOMPARE(module.ComandoSelectInt("select count(*) from EXAME where ID_EXAME >= 100", "Default"), rowsKept);
    }
};

QUELVO_TEST(UnitOfWorkTest)
#include "unitofwork_test.moc"
