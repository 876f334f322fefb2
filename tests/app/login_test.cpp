// Logging in, driven offscreen on a fresh database: right, wrong, unknown and
// inactive users, the profile a closed window leaves, and the password change
// that writes only SENHA of its row (accented passwords included).
#include "app/loginrules.h"
#include "app/tflogin.h"
#include "core/appglobals.h"
#include "data/tfdac.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testregistry.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

// MD5 over Latin-1 bytes, which WIN1252 shares for these letters.
QString Md5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex());
}

// One key event per character, accents included.
void Type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        const auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

std::unique_ptr<TfLogin> OpenLogin()
{
    auto login = std::make_unique<TfLogin>();
    login->show();
    login->activateWindow();
    if (!QTest::qWaitForWindowActive(login.get()))
        return nullptr;
    return login;
}

// Types the user number and the password as a user does: each field left with Tab.
void LogIn(TfLogin& login, const QString& id, const QString& password)
{
    QTest::mouseClick(login.edIdUsuario, Qt::LeftButton);
    login.edIdUsuario->selectAll();
    Type(login.edIdUsuario, id);
    QTest::keyClick(login.edIdUsuario, Qt::Key_Tab);
    QApplication::processEvents();
    QTest::mouseClick(login.edSenha, Qt::LeftButton);
    login.edSenha->selectAll();
    Type(login.edSenha, password);
    QTest::keyClick(login.edSenha, Qt::Key_Tab);
    QApplication::processEvents();
}

QString UserRow(TfDAC& module, int id)
{
    return module.ComandoSelectExt(
        QString("select ID_USUARIO, ID_PROFISSIONAL, NOME, SENHA, PERFIL, SITUACAO from USUARIO where ID_USUARIO = %1").arg(id),
        "Default");
}

} // namespace

class LoginTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        CurrentProfile.clear();
        CurrentUserState.clear();
    }

    void passwordCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("matches");
        const QString gestor = "a55607442fca264cf37e935503d646c2";
        QTest::newRow("seed password") << "gestor" << gestor << true;
        QTest::newRow("letter case counts") << "Gestor" << gestor << false;
        QTest::newRow("trailing blank counts") << "gestor " << gestor << false;
        QTest::newRow("stored in upper case") << "gestor" << gestor.toUpper() << true;
        QTest::newRow("empty password is MD5 of no bytes") << "" << "d41d8cd98f00b204e9800998ecf8427e" << true;
        QTest::newRow("no user, no digest") << "" << "" << false;
        QTest::newRow("accented") << "Maçã ação" << Md5("Maçã ação") << true;
        QTest::newRow("outside WIN1252") << QString::fromUtf8("senha\u4e2d") << Md5("senha") << false;
    }
    void passwordCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, matches);
        QCOMPARE(PasswordMatches(typed, stored), matches);
        QCOMPARE(UserKeyLiteral(" 3 "), QString("3"));
        QCOMPARE(UserKeyLiteral("3 or 1=1"), QString());
    }

    void login_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("inactive");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("right password") << "3" << "secretaria" << false << "Secretaria" << true << QStringList();
        QTest::newRow("wrong password") << "3" << "Secretaria" << false << "Secretaria" << false << QStringList();
        QTest::newRow("unknown user") << "99" << "" << false << "" << false << QStringList();
        QTest::newRow("inactive user, right password")
            << "4" << "apoio" << true << "Apoio" << false << QStringList{"Usuário inativo no momento!"};
    }
    void login()
    {
        QFETCH(QString, id);
        QFETCH(QString, password);
        QFETCH(bool, inactive);
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QFETCH(QStringList, messages);

        TempDatabase db;
        RecordingMessages recorded;
        if (inactive) {
            TfDAC module;
            module.ComandoExecute("update USUARIO set SITUACAO = 'Inativo' where ID_USUARIO = 4", "Update");
            module.CommitUpdateTransaction();
        }
        auto login = OpenLogin();
        QVERIFY(login);
        QCOMPARE(login->windowTitle(), QString("Acesso à Quelvo 2016"));
        QCOMPARE(login->lblUsuario->text(), QString());
        QCOMPARE(login->pcLogin->currentIndex(), 0);
        QVERIFY(login->edIdUsuario->hasFocus());
        QVERIFY(!login->btnEntrar->isEnabled());
        QVERIFY(login->mmSenhas->toPlainText().startsWith("Senhas padrões:\n"));
        QVERIFY(login->mmSenhas->toPlainText().endsWith("\n\nTecle F1 para obter mais informações."));

        QTest::keyClicks(login->edIdUsuario, id);
        QTest::keyClick(login->edIdUsuario, Qt::Key_Return);   // Enter moves on like Tab
        QApplication::processEvents();
        QCOMPARE(login->lblUsuario->text(), name);
        QCOMPARE(recorded.texts, messages);
        if (inactive)
            QTRY_VERIFY(login->edIdUsuario->hasFocus());   // back on the user number
        QTest::mouseClick(login->edSenha, Qt::LeftButton);
        Type(login->edSenha, password);
        QTest::keyClick(login->edSenha, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(login->btnEntrar->isEnabled(), accepted);
        QCOMPARE(login->btnTrocarSenha->isEnabled(), accepted);
        recorded.texts.removeDuplicates();   // leaving an inactive user's number again repeats its message
        QCOMPARE(recorded.texts, messages);   // a wrong password says nothing

        QTest::mouseClick(login->btnEntrar, Qt::LeftButton);
        QCOMPARE(login->isVisible(), !accepted);
        login->close();
        QCOMPARE(CurrentProfile, accepted ? QString("Secretaria") : QString());
    }

    void changingUserAfterRightPassword()
    {
        TempDatabase db;
        RecordingMessages recorded;
        CurrentProfile = "Secretaria";   // the user logged in before
        auto login = OpenLogin();
        QVERIFY(login);
        LogIn(*login, "2", "profissional");
        QVERIFY(login->btnEntrar->isEnabled());

        QTest::mouseClick(login->edIdUsuario, Qt::LeftButton);   // back to the number, now the manager's
        login->edIdUsuario->selectAll();
        QTest::keyClicks(login->edIdUsuario, "1");
        QTest::keyClick(login->edIdUsuario, Qt::Key_Tab);
        QCOMPARE(CurrentProfile, QString("Gestor"));
        QVERIFY(!login->btnEntrar->isEnabled());   // the manager's password was never typed
        QTest::mouseClick(login->btnEntrar, Qt::LeftButton);
        QVERIFY(login->isVisible());

        login->close();   // title-bar close: the profile found on opening stays
        QCOMPARE(CurrentProfile, QString("Secretaria"));
        QVERIFY(recorded.texts.isEmpty());
    }

    void sairEndsTheProgram()
    {
        TempDatabase db;
        int exits = 0;
        const auto previous = TfLogin::ProgramExit();
        TfLogin::ProgramExit() = [&] { ++exits; };
        auto login = OpenLogin();
        QVERIFY(login);
        LogIn(*login, "1", "gestor");
        QTest::mouseClick(login->btnSair, Qt::LeftButton);
        TfLogin::ProgramExit() = previous;
        QCOMPARE(exits, 1);
        QVERIFY(!login->isVisible());
        QCOMPARE(CurrentProfile, QString());
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<bool>("changed");
        QTest::newRow("accented") << "Maçã ação" << true;
        QTest::newRow("trailing blanks kept") << "nova  " << true;
        QTest::newRow("only blanks") << "   " << false;
    }
    void changePassword()
    {
        QFETCH(QString, newPassword);
        QFETCH(bool, changed);

        TempDatabase db;
        RecordingMessages recorded;
        TfDAC module;
        QStringList before;
        for (int id = 1; id <= 4; ++id)
            before << UserRow(module, id);

        auto login = OpenLogin();
        QVERIFY(login);
        LogIn(*login, "3", "secretaria");
        QVERIFY(login->btnTrocarSenha->isEnabled());
        Type(login->edNovaSenha, newPassword);
        QTest::keyClick(login->edNovaSenha, Qt::Key_Tab);
        QApplication::processEvents();
        if (changed)
            QVERIFY(login->btnTrocarSenha->hasFocus());
        QTest::mouseClick(login->btnTrocarSenha, Qt::LeftButton);
        QCOMPARE(recorded.texts, changed ? QStringList{"Senha alterada!"} : QStringList());
        QVERIFY(login->btnEntrar->hasFocus());
        QCOMPARE(login->btnTrocarSenha->isEnabled(), !changed);

        QStringList after;
        for (int id = 1; id <= 4; ++id)
            after << UserRow(module, id);
        QStringList expected = before;
        if (changed)
            expected[2].replace("fd09accffacf03d7393c2a23a9601b43", Md5(newPassword));
        QCOMPARE(after, expected);   // only SENHA of row 3, and only when a password was given
        QCOMPARE(module.ComandoSelectInt("select count(*) from USUARIO", "Default"), 4);
        login.reset();

        // The next login takes the new password and no longer the old one.
        login = OpenLogin();
        QVERIFY(login);
        LogIn(*login, "3", changed ? newPassword : QString("secretaria"));
        QVERIFY(login->btnEntrar->isEnabled());
        if (changed) {
            LogIn(*login, "3", "secretaria");
            QVERIFY(!login->btnEntrar->isEnabled());
        }
    }
};

#include "testregistry.h"
QUELVO_TEST(LoginTest)
#include "login_test.moc"
