// The user register on a real database: protected seed users, the professional
// lookup that names the user, and passwords kept as digests across saves.
#include "data/tfdac.h"
#include "data/passwordhash.h"
#include "forms/idlookup.h"
#include "forms/tbzdbgrid.h"
#include "registers/tfcadastrarusuario.h"

#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

// Each private slot is one test against a fresh TempDatabase that already holds four seed users.
class UsersTest : public QObject {
    Q_OBJECT
private slots:
    void seedUsersAreKept_data();
    void seedUsersAreKept();
    void professionalNamesTheUser_data();
    void professionalNamesTheUser();
    void passwordSurvivesAlter();
    void passwordsNeverListed();
};

void UsersTest::seedUsersAreKept_data()
{
    QTest::addColumn<int>("row");
    // The grid row is one less than the user number, so users 1 to 4 are rows 0 to 3.
    for (int user = 1; user <= 4; ++user)
        QTest::addRow("user %d", user) << user - 1;
}

void UsersTest::seedUsersAreKept()
{
    QFETCH(int, row);
    TempDatabase db;
    RecordingMessages messages;
    TfCadastrarUsuario w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.windowTitle(), QString::fromUtf8("Cadastrar Usuários"));
    w.grid()->setCurrentIndex(w.grid()->model()->index(row, 0));
    // F4 asks to delete the selected user. The message must name user row+1, and the count must
    // stay at four.
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(messages.texts, QStringList{QString::fromUtf8("O usuário \"%1\" não pode ser excluído!").arg(row + 1)});
    QCOMPARE(Value("select count(*) from USUARIO"), QString("4"));
    w.close();
}

void UsersTest::professionalNamesTheUser_data()
{
    QTest::addColumn<QString>("professional");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("focused");
    // Professional 7 exists, so the name is filled in and locked, the profile becomes
    // Profissional, and focus moves on to the password.
    QTest::newRow("professional") << "7" << QStringList() << QString::fromUtf8("Lúcia D'Ávila") << "Profissional" << true << "edSENHA";
    QTest::newRow("none") << "" << QStringList() << "" << "Apoio" << false << "edNOME";
    // Number 8 is not registered, so the message is shown, the fields stay open and focus stays on
    // the professional field.
    QTest::newRow("unknown") << "8" << QStringList{QString::fromUtf8("Profissional \"8\" não registrado!")} << "" << "Apoio" << false << "edID_PROFISSIONAL";
}

void UsersTest::professionalNamesTheUser()
{
    QFETCH(QString, professional);
    QFETCH(QStringList, messages);
    QFETCH(QString, name);
    QFETCH(QString, profile);
    QFETCH(bool, locked);
    QFETCH(QString, focused);
    TempDatabase db;
    RecordingMessages recorded;
    {
        // The insert is committed inside its own scope, so it is in the database before the window
        // loads. The doubled quote writes one apostrophe.
        TfDAC setup;
        setup.ComandoExecute("insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (7, 'Lúcia D''Ávila', 1)",
                             "Update");
        setup.CommitUpdateTransaction();
    }
    TfCadastrarUsuario w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // F2 starts a new record: the key field is read-only and the professional field is focused
    // first.
    QTest::keyClick(&w, Qt::Key_F2);
    QVERIFY(w.keyEdit()->isReadOnly());
    QVERIFY(w.professionalEdit()->hasFocus());
    QTest::keyClicks(w.professionalEdit(), professional);
    QTest::keyClick(w.professionalEdit(), Qt::Key_Tab);
    QCOMPARE(recorded.texts, messages);
    QCOMPARE(w.nameEdit()->text(), name);
    QCOMPARE(w.profileBox()->currentText(), profile);
    QCOMPARE(w.nameEdit()->isEnabled(), !locked);
    QCOMPARE(w.profileBox()->isEnabled(), !locked);
    // QTRY_COMPARE keeps retrying until its timeout, in case focus moves after the key event.
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), focused);
    if (!messages.isEmpty()) {
        // In the error case the pending insert is left with F6 and the test ends.
        QTest::keyClick(&w, Qt::Key_F6);
        return;
    }
    // Saved as user 5, with the digest of the accented password as typed.
    if (!locked)
        TypeKeys(w.nameEdit(), "Recepção");
    w.passwordEdit()->setFocus();
    TypeKeys(w.passwordEdit(), QString::fromUtf8("maçã 123"));
    w.stateBox()->setCurrentText("Ativo");
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(recorded.texts, QStringList());
    QCOMPARE(w.keyEdit()->text(), QString("5"));
    // coalesce shows a missing professional as 0. SENHA holds eight asterisks, with trim removing
    // padding, while the real password sits in SENHA_HASH. Example: "7|Lúcia
    // D'Ávila|Profissional|********".
    QCOMPARE(Value("select coalesce(ID_PROFISSIONAL, 0) || '|' || NOME || '|' || PERFIL || '|' || trim(SENHA) from USUARIO"
                   " where ID_USUARIO = 5"),
             QString("%1|%2|%3|%4").arg(professional.isEmpty() ? "0" : professional,
                                        locked ? name : QString::fromUtf8("Recepção"), profile, "********"));
    QCOMPARE(PasswordHash::Verify(QString::fromUtf8("maçã 123"),
                                  Value("select SENHA_HASH from USUARIO where ID_USUARIO = 5"), QString()),
             PasswordHash::Check::Right);
    // After the save the name field is enabled again, even where the professional had locked it.
    QVERIFY(w.nameEdit()->isEnabled());
    w.close();
}

void UsersTest::passwordSurvivesAlter()
{
    TempDatabase db;
    RecordingMessages messages;
    // User 3's SENHA is read before any change so it can be compared after the first save.
    const QString stored = Value("select SENHA from USUARIO where ID_USUARIO = 3");
    TfCadastrarUsuario w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.grid()->setCurrentIndex(w.grid()->model()->index(2, 0));
    QCOMPARE(w.keyEdit()->text(), QString("3"));
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(w.CurrentOperation, QString("A"));
    QVERIFY(w.professionalEdit()->hasFocus());
    QTest::keyClick(w.professionalEdit(), Qt::Key_Tab);   // no professional: the name is typed
    TypeKeys(w.nameEdit(), "Secretária");
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(messages.texts, QStringList());
    // Changing only the name leaves SENHA exactly as it was.
    QCOMPARE(Value("select NOME || '|' || SENHA from USUARIO where ID_USUARIO = 3"),
             QString::fromUtf8("Secretária|") + stored);

    // A retyped password replaces the digest.
    QTest::keyClick(&w, Qt::Key_F3);
    w.passwordEdit()->setFocus();
    w.passwordEdit()->clear();
    // The trailing space is part of the password, and Verify below is given the same text.
    TypeKeys(w.passwordEdit(), "nova senha ");
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(Value("select SENHA from USUARIO where ID_USUARIO = 3"), QString("********"));
    QCOMPARE(PasswordHash::Verify("nova senha ", Value("select SENHA_HASH from USUARIO where ID_USUARIO = 3"), QString()),
             PasswordHash::Check::Right);
    // Both saves altered user 3; neither added a row.
    QCOMPARE(Value("select count(*) from USUARIO"), QString("4"));
    w.close();
}

// The list, its column chooser and its searches never reach the password columns;
// the accent-blind search still finds users by name.
void UsersTest::passwordsNeverListed()
{
    TempDatabase db;
    RecordingMessages messages;
    TfCadastrarUsuario w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QStringList columns;
    for (int column = 0; column < w.grid()->model()->columnCount(); ++column)
        columns << w.grid()->fieldAt(column)->name;
    // The grid holds exactly these five fields, none of them a password column.
    QCOMPARE(columns, (QStringList{"ID_USUARIO", "ID_PROFISSIONAL", "NOME", "PERFIL", "SITUACAO"}));
    QVERIFY(!w.ColumnsTitles.join('|').contains("SENHA", Qt::CaseInsensitive));

    const int name = w.grid()->columnOfField("NOME");
    // The NOME header is clicked 5 px inside its left edge before the search is typed.
    QTest::mouseClick(w.grid()->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(w.grid()->columnViewportPosition(name) + 5, 5));
    w.searchBox()->setFocus();
    // The lowercase search is checked against the seed data, where the only match is user 3.
    TypeKeys(w.searchBox(), QString::fromUtf8("secretária"));
    QTest::keyClick(w.searchBox(), Qt::Key_Return);
    QCOMPARE(messages.texts, QStringList());
    // QTRY_COMPARE waits until the filtered list has settled on one row.
    QTRY_COMPARE(w.grid()->model()->rowCount(), 1);
    QCOMPARE(w.keyEdit()->text(), QString("3"));
    w.close();
}

QUELVO_TEST(UsersTest)
#include "users_test.moc"
