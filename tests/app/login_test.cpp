// Logging in, driven offscreen on a fresh database: right, wrong, unknown and
// inactive users, the profile a closed window leaves, the password change that
// writes only its row's password, the earlier digest replaced at login, the seed
// users' forced change, and the waits after wrong passwords. "Entrar" is offered
// once a number and a password are typed; the password is checked (and a wrong
// one counted) only by "Entrar", Enter in "Senha" or "Trocar senha".
#include "app/loginrules.h"
#include "app/tflogin.h"
#include "core/appglobals.h"
#include "data/loginguard.h"
#include "data/passwordhash.h"
#include "data/tfdac.h"
#include "data/unitofwork.h"
#include "data/userpasswords.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testregistry.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

// Gives a user a password of his own, as if chosen before.
void SetPassword(const QString& id, const QString& password)
{
    TfDAC module;
    UnitOfWork work(module);
    UserPasswords::Store(module, id, password);
    work.commit();
}

QString AuditActions(TfDAC& module)
{
    module.CommitDefaultTransaction();
    return module.ComandoSelect("select list(ACAO || ' ' || coalesce(ID_USUARIO, '-'), '|') from (select ACAO, "
                                "ID_USUARIO from AUDITORIA order by ID_AUDITORIA)",
                                "Default");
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

const QString WrongPassword = "Senha incorreta. Confira o número do usuário e a senha e tente de novo.";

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

    void userKey()
    {
        QCOMPARE(UserKeyLiteral(" 3 "), QString("3"));
        QCOMPARE(UserKeyLiteral("3 or 1=1"), QString());
    }

    void login_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("inactive");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("offered");    // "Entrar" enabled once the password is typed
        QTest::addColumn<bool>("accepted");   // Enter in "Senha" logged in
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("right password") << "3" << "Recepção 1" << false << "Secretaria" << true << true
                                        << QStringList();
        QTest::newRow("wrong password") << "3" << "recepção 1" << false << "Secretaria" << true << false
                                        << QStringList{WrongPassword};
        QTest::newRow("unknown user") << "99" << "qualquer" << false << "" << true << false
                                      << QStringList{WrongPassword};
        QTest::newRow("no password") << "3" << "" << false << "Secretaria" << false << false << QStringList();
        QTest::newRow("inactive user, right password")
            << "4" << "apoio" << true << "Apoio" << false << false << QStringList{"Usuário inativo no momento!"};
    }
    void login()
    {
        QFETCH(QString, id);
        QFETCH(QString, password);
        QFETCH(bool, inactive);
        QFETCH(QString, name);
        QFETCH(bool, offered);
        QFETCH(bool, accepted);
        QFETCH(QStringList, messages);

        TempDatabase db;
        SetPassword("3", "Recepção 1");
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
        QCOMPARE(login->mmSenhas->toPlainText(), QString("Senhas padrões:\nUsuário 1: gestor\nUsuário 2: profissional\n"
                                                         "Usuário 4: apoio\n\nTecle F1 para obter mais informações."));

        QTest::keyClicks(login->edIdUsuario, id);
        QTest::keyClick(login->edIdUsuario, Qt::Key_Return);   // Enter moves on like Tab
        QApplication::processEvents();
        QCOMPARE(login->lblUsuario->text(), name);
        if (inactive) {
            QCOMPARE(recorded.texts, messages);
            QTRY_VERIFY(login->edIdUsuario->hasFocus());   // back on the user number
        }
        QTest::mouseClick(login->edSenha, Qt::LeftButton);
        Type(login->edSenha, password);
        QApplication::processEvents();
        QCOMPARE(login->btnEntrar->isEnabled(), offered);
        QCOMPARE(login->btnTrocarSenha->isEnabled(), offered);
        TfDAC module;
        QCOMPARE(AuditActions(module), QString());   // typing checks nothing
        QTest::keyClick(login->edSenha, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(login->isVisible(), !accepted);
        recorded.texts.removeDuplicates();   // leaving an inactive user's number again repeats its message
        QCOMPARE(recorded.texts, messages);
        if (!accepted && offered)
            QVERIFY(login->edSenha->hasFocus());   // back on the password to type it again

        login->close();
        QCOMPARE(CurrentProfile, accepted ? QString("Secretaria") : QString());
        QCOMPARE(CurrentUserId, accepted ? QString("3") : QString());
        // Only a password that was asked to be checked counts; an inactive user's is not even checked.
        const QString refused = offered ? "Login recusado " + id : QString();
        QCOMPARE(AuditActions(module), accepted ? QString("Login 3") : refused);
        CurrentUserId.clear();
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
        QVERIFY(login->edSenha->text().isEmpty());   // the password typed for user 2 is not offered for 1
        QVERIFY(!login->btnEntrar->isEnabled());     // the manager's password was never typed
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
        QTest::addColumn<QString>("message");
        QTest::newRow("accented") << "Maçã ação" << "";
        QTest::newRow("trailing blanks kept") << "nova  senha  " << "";
        QTest::newRow("too short") << "nova" << "A nova senha deve ter pelo menos 8 caracteres.";
        QTest::newRow("another seed user's published one")
            << "Profissional" << "A nova senha não pode ser uma das senhas padrões, que todos conhecem.";
        QTest::newRow("only blanks") << "   " << "-";
    }
    void changePassword()
    {
        QFETCH(QString, newPassword);
        QFETCH(QString, message);
        const bool changed = message.isEmpty();

        TempDatabase db;
        RecordingMessages recorded;
        TfDAC module;
        const QString columns = "select ID_USUARIO, ID_PROFISSIONAL, NOME, SENHA, PERFIL, SITUACAO, SENHA_HASH from USUARIO";
        const QString before = module.ComandoSelectExt(columns + " where ID_USUARIO <> 3", "Default");

        auto login = OpenLogin();
        QVERIFY(login);
        QCOMPARE(login->pcLogin->count(), 2);
        LogIn(*login, "3", "secretaria");
        QVERIFY(login->btnTrocarSenha->isEnabled());
        Type(login->edNovaSenha, newPassword);
        QTest::keyClick(login->edNovaSenha, Qt::Key_Tab);
        QApplication::processEvents();
        QTest::mouseClick(login->btnTrocarSenha, Qt::LeftButton);
        if (changed) {
            QCOMPARE(recorded.texts, QStringList{"Senha alterada! Digite a nova senha em \"Senha\" para entrar."});
            QVERIFY(login->edSenha->hasFocus());
            QVERIFY(login->edSenha->text().isEmpty());
            QVERIFY(!login->mmSenhas->toPlainText().contains("Usuário 3"));
        } else {
            QCOMPARE(recorded.texts, message == "-" ? QStringList() : QStringList{message});
            QVERIFY(login->mmSenhas->toPlainText().contains("Usuário 3: secretaria"));
        }

        module.CommitDefaultTransaction();
        QCOMPARE(module.ComandoSelectExt(columns + " where ID_USUARIO <> 3", "Default"), before);   // only row 3
        const QString stored = module.GetTableValue("USUARIO", "ID_USUARIO", "3", "SENHA;SENHA_HASH", "Default");
        if (changed) {
            QCOMPARE(stored.section(';', 0, 0), UserPasswords::HashedMarker);
            QCOMPARE(PasswordHash::Verify(newPassword, stored.section(';', 1), QString()), PasswordHash::Check::Right);
            QCOMPARE(AuditActions(module), QString("Senha alterada 3"));
        } else {
            QCOMPARE(stored, PasswordHash::LegacyDigest("secretaria") + ";");
        }
        login.reset();

        // The next login takes the new password and no longer the old one.
        recorded.clear();
        login = OpenLogin();
        QVERIFY(login);
        LogIn(*login, "3", changed ? newPassword : QString("secretaria"));
        QVERIFY(login->btnEntrar->isEnabled());
        if (changed) {
            QTest::mouseClick(login->btnEntrar, Qt::LeftButton);
            QVERIFY(!login->isVisible());
            QCOMPARE(CurrentUserId, QString("3"));
            CurrentUserId.clear();
            login = OpenLogin();
            LogIn(*login, "3", "secretaria");
            QTest::mouseClick(login->btnEntrar, Qt::LeftButton);
            QVERIFY(login->isVisible());
            QCOMPARE(recorded.texts, QStringList{WrongPassword});
        } else {
            QVERIFY(recorded.texts.isEmpty());
        }
    }

    // A seed user on the published password cannot enter until he chooses another;
    // the "Senhas" page lists only those still on it and goes when none is.
    void seedUsersChooseTheirPasswords()
    {
        TempDatabase db;
        RecordingMessages recorded;
        SetPassword("2", "prof 2026!");
        SetPassword("4", "apoio 2026!");
        auto login = OpenLogin();
        QVERIFY(login);
        QCOMPARE(login->mmSenhas->toPlainText(),
                 QString("Senhas padrões:\nUsuário 1: gestor\nUsuário 3: secretaria\n\nTecle F1 para obter mais informações."));
        LogIn(*login, "1", "gestor");
        QVERIFY(login->btnEntrar->isEnabled());
        QTest::mouseClick(login->btnEntrar, Qt::LeftButton);
        QVERIFY(login->isVisible());
        QCOMPARE(recorded.texts, QStringList{"Esta é a senha padrão, que todos conhecem. Escolha uma nova senha com pelo "
                                             "menos 8 caracteres em \"Nova Senha\" e clique em \"Trocar senha\" antes de entrar."});
        QVERIFY(login->edNovaSenha->hasFocus());
        QVERIFY(CurrentUserId.isEmpty());
        Type(login->edNovaSenha, "Gestão 2026");
        QTest::keyClick(login->edNovaSenha, Qt::Key_Return);   // Enter changes it, as the button does
        QCOMPARE(recorded.texts.last(), QString("Senha alterada! Digite a nova senha em \"Senha\" para entrar."));
        LogIn(*login, "1", "Gestão 2026");
        QTest::mouseClick(login->btnEntrar, Qt::LeftButton);
        QVERIFY(!login->isVisible());
        QCOMPARE(CurrentUserId, QString("1"));
        CurrentUserId.clear();
        login.reset();

        SetPassword("3", "recepção 2026");
        login = OpenLogin();
        QVERIFY(login);
        QCOMPARE(login->pcLogin->count(), 1);   // nobody left on a published password
        QCOMPARE(login->pcLogin->tabText(0), QString("Acesso"));
    }

    // A user still on an earlier MD5 digest logs in with it; the digest then gives
    // way to the salted hash.
    void earlierDigestReplacedAtLogin()
    {
        TempDatabase db;
        RecordingMessages recorded;
        TfDAC module;
        module.ComandoExecute("insert into USUARIO (ID_USUARIO, NOME, SENHA, PERFIL, SITUACAO) values (5, 'Ana', ?, "
                              "'Apoio', 'Ativo')",
                              {PasswordHash::LegacyDigest("Ana antiga")}, "Update");
        module.CommitUpdateTransaction();
        auto login = OpenLogin();
        QVERIFY(login);
        LogIn(*login, "5", "Ana antiga");
        QTest::mouseClick(login->btnEntrar, Qt::LeftButton);
        QVERIFY(!login->isVisible());
        QVERIFY(recorded.texts.isEmpty());
        module.CommitDefaultTransaction();
        const QString stored = module.GetTableValue("USUARIO", "ID_USUARIO", "5", "SENHA;SENHA_HASH", "Default");
        QCOMPARE(stored.section(';', 0, 0), UserPasswords::HashedMarker);
        QCOMPARE(PasswordHash::Verify("Ana antiga", stored.section(';', 1), QString()), PasswordHash::Check::Right);
        QCOMPARE(AuditActions(module), QString("Login 5"));
        CurrentUserId.clear();
    }

    // After five wrong passwords the window says how long to wait, the same for a
    // number with no user, and holds even the right password meanwhile.
    void waitsAfterWrongPasswords_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("user") << "2";
        QTest::newRow("no such user") << "88";
    }
    void waitsAfterWrongPasswords()
    {
        QFETCH(QString, id);
        TempDatabase db;
        SetPassword("2", "certa 2026");
        RecordingMessages recorded;
        auto login = OpenLogin();
        QVERIFY(login);
        for (int attempt = 1; attempt <= 5; ++attempt) {
            LogIn(*login, id, QString("errada %1").arg(attempt));
            QTest::mouseClick(login->btnEntrar, Qt::LeftButton);
            QVERIFY(login->isVisible());
            QCOMPARE(recorded.texts.size(), attempt);
            QCOMPARE(recorded.texts.last(),
                     attempt == 5 ? QString("Muitas tentativas com senha errada. Aguarde 30 segundos e tente de novo.")
                                  : WrongPassword);
        }
        recorded.clear();
        LogIn(*login, id, "certa 2026");
        QTest::mouseClick(login->btnEntrar, Qt::LeftButton);
        QVERIFY(login->isVisible());
        QCOMPARE(recorded.texts.size(), 1);
        QVERIFY(recorded.texts[0].startsWith("Muitas tentativas com senha errada. Aguarde "));

        // A manager's unlock (or the wait) lets the right password in again.
        TfDAC module;
        {
            UnitOfWork work(module);
            LoginGuard::Clear(module, id);
            work.commit();
        }
        recorded.clear();
        LogIn(*login, id, "certa 2026");
        QTest::mouseClick(login->btnEntrar, Qt::LeftButton);
        QCOMPARE(login->isVisible(), id != "2");
        QCOMPARE(recorded.texts, id == "2" ? QStringList() : QStringList{WrongPassword});
        CurrentUserId.clear();
    }
};

#include "testregistry.h"
QUELVO_TEST(LoginTest)
#include "login_test.moc"
