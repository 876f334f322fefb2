#pragma once
// The login window: identifies the user by number, checks the password against
// the stored hash (wrong ones counted, see LoginGuard) and lets the user change it;
// a seed user on the published password must choose another before entering. The main window runs it
// modally and applies CurrentProfile when it closes.
//
// CurrentProfile follows the typed user while the window is open, but only a
// login confirmed with "Entrar" keeps it: closing the window any other way puts
// back the profile it found, so nobody gains a profile without its password.
#include "forms/tfzform.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TfDAC;

class TfLogin : public TfzForm {
    Q_OBJECT
public:
    explicit TfLogin(QWidget* parent = nullptr);
    ~TfLogin() override;

    // What "Sair" runs to end the program (tests replace it). By default the
    // program's windows are closed and the event loop ends once it runs.
    static std::function<void()>& ProgramExit();
    // How many logins "Entrar" confirmed since the program started.
    static int& SuccessfulLogins();

    QLabel* lblUsuario;        // the top panel: the identified user's name
    QTabWidget* pcLogin;       // "Acesso", "Senhas"
    QLineEdit* edIdUsuario;
    QLineEdit* edSenha;
    QLineEdit* edNovaSenha;
    QPushButton* btnTrocarSenha;
    QPlainTextEdit* mmSenhas;
    QPushButton* btnEntrar;
    QPushButton* btnSair;

public slots:
    void edIdUsuarioExit();
    void edSenhaExit();
    void edNovaSenhaExit();
    void btnTrocarSenhaClick();
    void btnEntrarClick();
    void btnSairClick();

protected:
    void FormShow() override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildAccessPage();
    QWidget* BuildPasswordsPage();
    QString UserValue(const QString& column);   // of the typed user; empty when there is none
    bool ReadyToCheck() const;   // a number identified, its user not inactive, a password typed
    void UpdateButtons();
    bool PasswordAccepted();     // checks (and counts) the typed password; says why when refused
    enum class Check { None, Wrong, Held, Right, Legacy };
    Check CheckPassword();
    bool OnPublishedPassword();
    void ShowPublishedPasswords();
    void RunPendingExit();
    void FocusLater(QWidget* control);
    void FocusEntrarOrSair();

    std::unique_ptr<TfDAC> m_dac;
    QString m_userName;            // remembered when the ID field is left
    QString m_identifiedKey;       // the number the ID field was left with
    QString m_profileOnOpen;
    QString m_stateOnOpen;
    QString m_userIdOnOpen;
    QString m_userNameOnOpen;
    QWidget* m_passwordsPage = nullptr;
    Check m_check = Check::None;
    QString m_acceptedFor;   // the number and password last found right
    bool m_loggedIn = false;
};
