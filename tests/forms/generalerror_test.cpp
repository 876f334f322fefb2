// The general error display: whatever a handler throws becomes a Portuguese
// message, the update transaction it left open is rolled back, and the window
// goes on answering. An error that must end the program leaves through the
// program's normal close.
#include "core/programend.h"
#include "data/fberror.h"
#include "data/tfdac.h"
#include "core/win1252.h"
#include "forms/generalerror.h"

#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <functional>
#include <stdexcept>

using Thrower = std::function<void()>;
Q_DECLARE_METATYPE(Thrower)

class GeneralErrorTest : public QObject {
    Q_OBJECT

private slots:
    void errorInHandlerBecomesMessage_data()
    {
        QTest::addColumn<Thrower>("thrower");
        QTest::addColumn<QString>("message");
        QTest::newRow("database") << Thrower([] { throw FbError(335544665, {335544665}, "violation of PRIMARY"); })
                                  << "Registro duplicado!";
        QTest::newRow("unlisted database code")
            << Thrower([] { throw FbError(335544569, {335544569}, "Dynamic SQL Error"); })
            << "Ocorreu o erro 335544569: Dynamic SQL Error";
        QTest::newRow("encoding") << Thrower([] { ToWin1252(QStringLiteral("Ωmega")); })
                                  << "O caractere \"Ω\" (U+03A9) não pode ser gravado na base de dados. "
                                     "Remova-o do texto e tente novamente.";
        QTest::newRow("library") << Thrower([] { throw std::out_of_range("vector::at"); })
                                 << "Ocorreu um erro inesperado: vector::at";
        QTest::newRow("not an exception") << Thrower([] { throw 42; }) << "Ocorreu um erro inesperado.";
    }

    void errorInHandlerBecomesMessage()
    {
        QFETCH(Thrower, thrower);
        QFETCH(QString, message);
        TempDatabase db;
        RecordingMessages messages;
        TfDAC module;
        QPushButton button("Salvar");
        int clicks = 0;
        connect(&button, &QPushButton::clicked, [&] {
            ++clicks;
            module.ComandoExecute("insert into EXAME (ID_EXAME, DESCRICAO) values (900, 'Meio feito')", "Update");
            thrower();
        });
        QVERIFY(ShowActive(button));

        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{message});
        QCOMPARE(messages.kinds.last(), MessageKind::Error);
        QVERIFY(!module.ADUpdateTransaction.isActive());
        QCOMPARE(Value("select count(*) from EXAME where ID_EXAME = 900"), QString("0"));

        // The window still answers, and a second error is shown as the first.
        QTest::keyClick(&button, Qt::Key_Space);
        QCOMPARE(clicks, 2);
        QCOMPARE(messages.texts, (QStringList{message, message}));
        QVERIFY(!module.ADUpdateTransaction.isActive());
    }

    void programEndLeavesThroughTheNormalClose()
    {
        TempDatabase db;
        RecordingMessages messages;
        int closes = 0;
        SetProgramEndHandler([&] { ++closes; });
        auto restore = qScopeGuard([] { SetProgramEndHandler({}); });
        QPushButton button("Abrir");
        connect(&button, &QPushButton::clicked, [] { throw ProgramEnd("TransactionLimit"); });
        QVERIFY(ShowActive(button));

        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);   // a second end while closing closes once
        QTRY_VERIFY(ProgramEndDone());
        QCOMPARE(closes, 1);
        QCOMPARE(ProgramEndCode(), 1);
        QCOMPARE(messages.texts, QStringList());   // the reason was shown where it arose
    }
};

QUELVO_TEST(GeneralErrorTest)
#include "generalerror_test.moc"
