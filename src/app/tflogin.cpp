/*
 * Builds and runs the login dialog, with an "Acesso" page for the user number, password and new
 * password, and a "Senhas" page that lists the seed users still on the published password. Leaving
 * the number field looks the user up and records m_identifiedKey. Typing and leaving fields call
 * UpdateButtons, which turns on "Entrar" and "Trocar senha" only when ReadyToCheck holds. Both
 * commands go through PasswordAccepted, which checks a number and password pair once and remembers
 * a right pair. "Entrar" refuses the published password, writes the login in one unit of work and
 * accepts. done() puts back the global user fields captured at construction unless a login was
 * confirmed.
 */
#include "app/tflogin.h"

#include "app/loginrules.h"
#include "core/appglobals.h"
#include "core/messageservice.h"
#include "data/audittrail.h"
#include "data/loginguard.h"
#include "data/tfdac.h"
#include "data/unitofwork.h"
#include "data/userpasswords.h"
#include "forms/waitcursor.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString HelpLine = QStringLiteral("Tecle F1 para obter mais informações.");
const QString WrongPasswordMessage =
    QStringLiteral("Senha incorreta. Confira o número do usuário e a senha e tente de novo.");

// Focus that comes and goes with the window (a message box, another program)
// is not the user leaving a field.
bool LeavesField(const QFocusEvent* event)
{
    // Any other reason, such as Tab, a click or a setFocus call, counts as leaving the field, so
    // the exit handlers run for it.
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

QLineEdit* Field(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QPushButton* Button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

// The close is queued with a zero-time single shot, so it runs from the event loop after
// btnSairClick has returned. The function object is a static returned by reference, so callers can
// replace it or empty it.
std::function<void()>& TfLogin::ProgramExit()
{
    static std::function<void()> exit = [] {
        QTimer::singleShot(0, qApp, [] {
            QApplication::closeAllWindows();
            QCoreApplication::exit(0);
        });
    };
    return exit;
}

// A function-local static that starts at zero. It is returned by reference, so btnEntrarClick
// increments the counter in place.
int& TfLogin::SuccessfulLogins()
{
    static int count = 0;
    return count;
}

// Captures the global profile, user state, id and name as they were when the window was built.
// edIdUsuarioExit overwrites the profile and state while the user types, and done() restores all
// four unless "Entrar" confirmed a login.
TfLogin::TfLogin(QWidget* parent)
    : TfzForm(QStringLiteral("fLogin"), parent), m_dac(std::make_unique<TfDAC>()),
      m_profileOnOpen(CurrentProfile), m_stateOnOpen(CurrentUserState), m_userIdOnOpen(CurrentUserId),
      m_userNameOnOpen(CurrentUserName)
{
    setWindowTitle(QStringLiteral("Acesso à Quelvo 2016"));
    // A dialog with only a title and a close button, so it has no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlTopo"));
    panel->setFrameShape(QFrame::StyledPanel);
    lblUsuario = new QLabel(QStringLiteral("Login"), panel);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    lblUsuario->setAlignment(Qt::AlignCenter);
    lblUsuario->setMinimumHeight(28);
    QFont bold = lblUsuario->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblUsuario->setFont(bold);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(lblUsuario);

    pcLogin = new QTabWidget(this);
    pcLogin->setObjectName(QStringLiteral("pcLogin"));
    pcLogin->addTab(BuildAccessPage(), QStringLiteral("Acesso"));
    // Kept in a member because ShowPublishedPasswords removes this tab and adds it back.
    // QTabWidget::removeTab does not delete the page.
    m_passwordsPage = BuildPasswordsPage();
    m_passwordsPage->setParent(this);
    pcLogin->addTab(m_passwordsPage, QStringLiteral("Senhas"));
    // Click focus keeps the tab bar out of the Tab chain, leaving only the order set below.
    pcLogin->tabBar()->setFocusPolicy(Qt::ClickFocus);

    btnEntrar = Button(QStringLiteral("Entrar"), QStringLiteral("btnEntrar"), this);
    btnSair = Button(QStringLiteral("Sair"), QStringLiteral("btnSair"), this);
    connect(btnEntrar, &QPushButton::clicked, this, &TfLogin::btnEntrarClick);
    connect(btnSair, &QPushButton::clicked, this, &TfLogin::btnSairClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnEntrar);
    buttons->addWidget(btnSair);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(pcLogin);
    layout->addLayout(buttons);
    // The window takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab moves from the number to the password, then to the new password and "Trocar senha", then
    // to "Entrar" and "Sair".
    setTabOrder(edIdUsuario, edSenha);
    setTabOrder(edSenha, edNovaSenha);
    setTabOrder(edNovaSenha, btnTrocarSenha);
    setTabOrder(btnTrocarSenha, btnEntrar);
    setTabOrder(btnEntrar, btnSair);
}

TfLogin::~TfLogin() = default;

QWidget* TfLogin::BuildAccessPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsAcesso"));
    edIdUsuario = Field(QStringLiteral("edIdUsuario"), page);
    // Accepts an empty field or up to nine digits. The largest value, 999999999, fits in an int,
    // so toInt in OnPublishedPassword stays in range.
    edIdUsuario->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edIdUsuario));
    edIdUsuario->setMaximumWidth(90);
    edSenha = Field(QStringLiteral("edSenha"), page);
    edSenha->setEchoMode(QLineEdit::Password);
    // A mask delay of zero hides each character as soon as it is typed.
    edSenha->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 35; lineedit-password-mask-delay: 0; }"));
    edNovaSenha = Field(QStringLiteral("edNovaSenha"), page);
    btnTrocarSenha = Button(QStringLiteral("Trocar senha"), QStringLiteral("btnTrocarSenha"), page);
    connect(btnTrocarSenha, &QPushButton::clicked, this, &TfLogin::btnTrocarSenhaClick);
    // The form filters its three edits, so eventFilter sees their Enter keys and their focus-out
    // events.
    for (QLineEdit* edit : {edIdUsuario, edSenha, edNovaSenha})
        edit->installEventFilter(this);
    // "Entrar" is offered as soon as a number and a password are typed; the password
    // itself is checked (a deliberately slow hash) only when the user asks to enter.
    connect(edIdUsuario, &QLineEdit::textEdited, this, &TfLogin::UpdateButtons);
    // textEdited fires only for user typing, not for setText or clear, so code that clears these
    // fields calls UpdateButtons itself.
    connect(edSenha, &QLineEdit::textEdited, this, &TfLogin::UpdateButtons);

    auto* newPassword = new QHBoxLayout;
    newPassword->addWidget(edNovaSenha, 1);
    newPassword->addWidget(btnTrocarSenha);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ID Usuário"), edIdUsuario);
    form->addRow(QStringLiteral("Senha"), edSenha);
    form->addRow(QStringLiteral("Nova Senha"), newPassword);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(new QLabel(HelpLine, page));
    return page;
}

// A read-only box that ShowPublishedPasswords fills. Click focus keeps it out of the Tab order.
QWidget* TfLogin::BuildPasswordsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsSenhas"));
    mmSenhas = new QPlainTextEdit(page);
    mmSenhas->setObjectName(QStringLiteral("mmSenhas"));
    mmSenhas->setReadOnly(true);
    mmSenhas->setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(mmSenhas);
    return page;
}

// Each showing starts over: the window is centred, no user is identified, both commands are off,
// the first tab is shown, the list is read again and the focus goes to the number field.
void TfLogin::FormShow()
{
    TfzForm::FormShow();
    // Moves the window's centre onto the centre of the available area. For example, a 400x300
    // window on a 1920x1040 area has centres (199,149) and (959,519), so its top-left goes to
    // 760,370.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    m_userName.clear();
    m_identifiedKey.clear();
    lblUsuario->clear();
    btnTrocarSenha->setEnabled(false);
    btnEntrar->setEnabled(false);
    pcLogin->setCurrentIndex(0);
    ShowPublishedPasswords();
    edIdUsuario->setFocus(Qt::OtherFocusReason);
}

void TfLogin::ShowPublishedPasswords()
{
    // Only the seed users still on the password everyone knows; no page when none is.
    const QStringList lines = UserPasswords::PublishedStillInUse(*m_dac);
    mmSenhas->setPlainText(DefaultPasswordsText(lines));
    const int index = pcLogin->indexOf(m_passwordsPage);
    // indexOf returns -1 while the tab is off. So the page is removed only when it is present and
    // added back only when it is absent, and a page added back goes after "Acesso".
    if (lines.isEmpty() && index >= 0)
        pcLogin->removeTab(index);
    else if (!lines.isEmpty() && index < 0)
        pcLogin->addTab(m_passwordsPage, QStringLiteral("Senhas"));
}

bool TfLogin::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in "Senha" logs in once there is something to check, Enter in a typed
    // "Nova Senha" changes the password; otherwise it moves on, as in every field.
    if ((watched == edSenha || watched == edNovaSenha) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Recomputed first, so the choice below uses the current identification and text and
            // not a state left from before.
            UpdateButtons();
            if (watched == edSenha && btnEntrar->isEnabled()) {
                btnEntrarClick();
                // Returning true stops the key here. Otherwise it would go on to TfzForm's filter
                // and to the field's own handling.
                return true;
            }
            if (watched == edNovaSenha && !edNovaSenha->text().isEmpty() && btnTrocarSenha->isEnabled()) {
                btnTrocarSenhaClick();
                return true;
            }
        }
    }
    // Only while the window is visible, so focus lost while the window closes runs no exit
    // handler.
    if (event->type() == QEvent::FocusOut && LeavesField(static_cast<QFocusEvent*>(event)) && isVisible()) {
        if (watched == edIdUsuario)
            edIdUsuarioExit();
        else if (watched == edSenha)
            edSenhaExit();
        else if (watched == edNovaSenha)
            edNovaSenhaExit();
    }
    return TfzForm::eventFilter(watched, event);
}

// Reads one USUARIO column for the number now in the field. When UserKeyLiteral gives nothing
// usable, no query is made and the result is empty.
QString TfLogin::UserValue(const QString& column)
{
    const QString key = UserKeyLiteral(edIdUsuario->text());
    if (key.isEmpty())
        return QString();
    return m_dac->GetTableValue(QStringLiteral("USUARIO"), QStringLiteral("ID_USUARIO"), key, column,
                                QStringLiteral("Default"));
}

bool TfLogin::ReadyToCheck() const
{
    // All four must hold. The field must have been left with a number, it must still show that
    // number (so typing another number turns the commands off until the field is left), the user
    // state read on leaving must allow login, and a password must be typed.
    return !m_identifiedKey.isEmpty() && m_identifiedKey == UserKeyLiteral(edIdUsuario->text())
           && UserMayLogIn(CurrentUserState) && !edSenha->text().isEmpty();
}

void TfLogin::UpdateButtons()
{
    const bool ready = ReadyToCheck();
    btnEntrar->setEnabled(ready);
    btnTrocarSenha->setEnabled(ready);
}

bool TfLogin::PasswordAccepted()
{
    if (!ReadyToCheck())
        return false;
    // A right password is not hashed again for the next command; every other
    // check is a real attempt and counts.
    const QString typed = m_identifiedKey + QLatin1Char('\n') + edSenha->text();
    // The key and password joined by a newline. A repeat of the same pair skips the slow hash and
    // the attempt count, while any change in either part is checked again.
    if (!m_acceptedFor.isEmpty() && typed == m_acceptedFor)
        return true;
    // Cleared before the check, so a refused attempt leaves no earlier pair accepted.
    m_acceptedFor.clear();
    m_check = CheckPassword();
    // Held and Wrong both refuse, and CheckPassword has already shown the reason.
    if (m_check != Check::Right && m_check != Check::Legacy)
        return false;
    m_acceptedFor = typed;
    return true;
}

TfLogin::Check TfLogin::CheckPassword()
{
    // The wait cursor lives only inside the lambda, so it is gone before any warning box below
    // opens.
    const UserPasswords::PasswordCheck check = [this] {
        WaitCursor waiting;
        return UserPasswords::CheckPassword(*m_dac, m_identifiedKey, edSenha->text());
    }();
    switch (check.result) {
    case UserPasswords::PasswordCheck::Right: return Check::Right;
    case UserPasswords::PasswordCheck::RightButLegacy: return Check::Legacy;
    case UserPasswords::PasswordCheck::Held:
    case UserPasswords::PasswordCheck::Wrong: break;
    }
    // Focus and selection go back to the password, so the next try replaces the whole text.
    edSenha->setFocus(Qt::OtherFocusReason);
    edSenha->selectAll();
    // Whenever the check reports seconds to wait, the wait text is shown instead of the
    // wrong-password text, whether the result is Held or Wrong.
    TfzForm::ShowWarning(check.waitSeconds > 0 ? LoginGuard::WaitMessage(check.waitSeconds) : WrongPasswordMessage);
    return check.result == UserPasswords::PasswordCheck::Held ? Check::Held : Check::Wrong;
}

bool TfLogin::OnPublishedPassword()
{
    // Passes the typed number as an int, with the stored plain and hashed password columns, to
    // UserPasswords' rule.
    return UserPasswords::OnPublishedPassword(edIdUsuario->text().toInt(), UserValue(QStringLiteral("SENHA")),
                                              UserValue(QStringLiteral("SENHA_HASH")));
}

void TfLogin::edIdUsuarioExit()
{
    // A password typed for one number is not offered for another.
    const QString key = UserKeyLiteral(edIdUsuario->text());
    // The password is cleared only when a different number was identified before. Leaving the
    // field empty after a number also clears it, since the empty key differs.
    if (!m_identifiedKey.isEmpty() && key != m_identifiedKey)
        edSenha->clear();
    m_identifiedKey = key;
    m_userName = UserValue(QStringLiteral("NOME"));
    lblUsuario->setText(m_userName);
    // The globals follow the typed user here. done() undoes this unless "Entrar" succeeds.
    CurrentProfile = UserValue(QStringLiteral("PERFIL"));
    CurrentUserState = UserValue(QStringLiteral("SITUACAO"));
    if (!UserMayLogIn(CurrentUserState)) {
        btnTrocarSenha->setEnabled(false);
        btnEntrar->setEnabled(false);
        // Queued until the current focus change has finished, so the focus comes back to the
        // number field instead of staying where it was going.
        FocusLater(edIdUsuario);
        TfzForm::ShowWarning(QStringLiteral("Usuário inativo no momento!"));
        return;
    }
    // The new password field is cleared only when a user who may log in is identified.
    edNovaSenha->clear();
    UpdateButtons();
}

void TfLogin::edSenhaExit() { UpdateButtons(); }

void TfLogin::edNovaSenhaExit()
{
    // When a new password is typed and can be applied, the focus moves on to "Trocar senha" after
    // this focus change.
    if (!edNovaSenha->text().isEmpty() && btnTrocarSenha->isEnabled())
        FocusLater(btnTrocarSenha);
}

void TfLogin::RunPendingExit()
{
    // Leaving "Nova Senha" only moves the focus, which the command decides itself.
    QWidget* focused = focusWidget();
    if (focused == edIdUsuario)
        edIdUsuarioExit();
    else if (focused == edSenha)
        edSenhaExit();
}

void TfLogin::FocusLater(QWidget* control)
{
    // The control is the single shot's context, so the call is dropped if the control is destroyed
    // first. When it runs, it does nothing if the control is disabled or hidden.
    QTimer::singleShot(0, control, [control] {
        if (control->isEnabled() && control->isVisible())
            control->setFocus(Qt::OtherFocusReason);
    });
}

void TfLogin::FocusEntrarOrSair()
{
    (btnEntrar->isEnabled() ? btnEntrar : btnSair)->setFocus(Qt::OtherFocusReason);
}

void TfLogin::btnTrocarSenhaClick()
{
    RunPendingExit();
    // The pending exit may just have turned the command off, for example for an inactive user or a
    // changed number.
    if (!btnTrocarSenha->isEnabled()) {
        btnSair->setFocus(Qt::OtherFocusReason);
        return;
    }
    // An empty or blank new password is not an error. The focus simply moves to the next usable
    // command.
    if (edNovaSenha->text().trimmed().isEmpty()) {
        FocusEntrarOrSair();
        return;
    }
    // The new password's rules are checked before the current password. A rejected new password
    // therefore costs no hashed attempt.
    const QString problem = UserPasswords::NewPasswordProblem(edNovaSenha->text());
    if (!problem.isEmpty()) {
        edNovaSenha->setFocus(Qt::OtherFocusReason);
        TfzForm::ShowWarning(problem);
        return;
    }
    // Only the holder of the current password changes it.
    if (!PasswordAccepted())
        return;
    // The new hash and its audit entry are committed together by work.commit(). A throw skips the
    // commit and reports an error.
    try {
        WaitCursor waiting;
        const QString key = UserKeyLiteral(edIdUsuario->text());
        UnitOfWork work(*m_dac);
        UserPasswords::Store(*m_dac, key, edNovaSenha->text());
        Audit::Write(*m_dac, {Audit::PasswordChanged, QStringLiteral("USUARIO"), key, QString(), QString()}, key,
                     m_userName);
        work.commit();
    } catch (const std::exception&) {
        ShowError(QStringLiteral("Erro ao alterar senha!"));
        return;
    }
    // The typed password is the old one now: the new one is asked for next.
    edSenha->clear();
    edNovaSenha->clear();
    m_check = Check::None;
    m_acceptedFor.clear();
    // The changed user may have left the published list, so the "Senhas" tab may go.
    ShowPublishedPasswords();
    UpdateButtons();
    ShowMessage(QStringLiteral("Senha alterada! Digite a nova senha em \"Senha\" para entrar."));
    edSenha->setFocus(Qt::OtherFocusReason);
}

void TfLogin::btnEntrarClick()
{
    RunPendingExit();
    if (!btnEntrar->isEnabled() || !PasswordAccepted())
        return;
    // The password was right, but entry is refused while it is the published one. The user is sent
    // to "Nova Senha".
    if (OnPublishedPassword()) {
        edNovaSenha->setFocus(Qt::OtherFocusReason);
        TfzForm::ShowWarning(QStringLiteral("Esta é a senha padrão, que todos conhecem. Escolha uma nova senha "
                                            "com pelo menos %1 caracteres em \"Nova Senha\" e clique em "
                                            "\"Trocar senha\" antes de entrar.")
                                 .arg(UserPasswords::MinimumLength));
        return;
    }
    try {
        const QString key = UserKeyLiteral(edIdUsuario->text());
        WaitCursor waiting;
        UnitOfWork work(*m_dac);
        if (m_check == Check::Legacy)   // the earlier digest gives way to the salted hash
            UserPasswords::Store(*m_dac, key, edSenha->text());
        // A confirmed login clears the counted wrong attempts for this key.
        LoginGuard::Clear(*m_dac, key);
        if (!m_userIdOnOpen.isEmpty())   // another user's session ends here
            Audit::Write(*m_dac, {Audit::Logout, QStringLiteral("USUARIO"), m_userIdOnOpen, QString(), QString()},
                         m_userIdOnOpen, m_userNameOnOpen);
        // The new user is set before the LoginOk entry, which, unlike the Logout entry above, is
        // written without an explicit user.
        CurrentUserId = key;
        CurrentUserName = m_userName;
        Audit::Write(*m_dac, {Audit::LoginOk, QStringLiteral("USUARIO"), key, QString(), QString()});
        work.commit();
    } catch (const std::exception&) {
        // On failure the id and name go back to the session found on opening. The profile and
        // state are left to done() when the window closes.
        CurrentUserId = m_userIdOnOpen;
        CurrentUserName = m_userNameOnOpen;
        ShowError(QStringLiteral("Erro ao registrar a entrada. Tente de novo."));
        return;
    }
    // Tells done() to keep the new user in the globals.
    m_loggedIn = true;
    ++SuccessfulLogins();
    accept();
}
void TfLogin::btnSairClick()
{
    // The window closes first. If ProgramExit has been emptied, only the window closes.
    reject();
    if (ProgramExit())
        ProgramExit()();
}

void TfLogin::done(int result)
{
    // Any close that is not a confirmed login restores all four globals captured at construction.
    if (!m_loggedIn) {
        CurrentProfile = m_profileOnOpen;
        CurrentUserState = m_stateOnOpen;
        CurrentUserId = m_userIdOnOpen;
        CurrentUserName = m_userNameOnOpen;
    }
    TfzForm::done(result);
}
