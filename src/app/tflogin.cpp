#include "app/tflogin.h"

#include "app/loginrules.h"
#include "core/appglobals.h"
#include "core/messageservice.h"
#include "data/tfdac.h"
#include "data/unitofwork.h"
#include "core/win1252.h"

#include <QApplication>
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

// Focus that comes and goes with the window (a message box, another program)
// is not the user leaving a field.
bool LeavesField(const QFocusEvent* event)
{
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

TfLogin::TfLogin(QWidget* parent)
    : TfzForm(QStringLiteral("fLogin"), parent), m_dac(std::make_unique<TfDAC>()),
      m_profileOnOpen(CurrentProfile), m_stateOnOpen(CurrentUserState)
{
    setWindowTitle(QStringLiteral("Acesso à Quelvo 2016"));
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
    pcLogin->addTab(BuildPasswordsPage(), QStringLiteral("Senhas"));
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
    layout->setSizeConstraint(QLayout::SetFixedSize);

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
    edIdUsuario->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edIdUsuario));
    edIdUsuario->setMaximumWidth(90);
    edSenha = Field(QStringLiteral("edSenha"), page);
    edSenha->setEchoMode(QLineEdit::Password);
    edSenha->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 35; lineedit-password-mask-delay: 0; }"));
    edNovaSenha = Field(QStringLiteral("edNovaSenha"), page);
    btnTrocarSenha = Button(QStringLiteral("Trocar senha"), QStringLiteral("btnTrocarSenha"), page);
    connect(btnTrocarSenha, &QPushButton::clicked, this, &TfLogin::btnTrocarSenhaClick);
    for (QLineEdit* edit : {edIdUsuario, edSenha, edNovaSenha})
        edit->installEventFilter(this);
    // "Entrar" is offered as soon as the password typed so far is the right one.
    connect(edSenha, &QLineEdit::textEdited, this, [this] {
        if (!m_userName.isEmpty())
            edSenhaExit();
    });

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

QWidget* TfLogin::BuildPasswordsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsSenhas"));
    mmSenhas = new QPlainTextEdit(DefaultPasswordsText(), page);
    mmSenhas->setObjectName(QStringLiteral("mmSenhas"));
    mmSenhas->setReadOnly(true);
    mmSenhas->setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(mmSenhas);
    return page;
}

void TfLogin::FormShow()
{
    TfzForm::FormShow();
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    m_userName.clear();
    lblUsuario->clear();
    btnTrocarSenha->setEnabled(false);
    btnEntrar->setEnabled(false);
    pcLogin->setCurrentIndex(0);
    edIdUsuario->setFocus(Qt::OtherFocusReason);
}

bool TfLogin::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on the right password logs in; otherwise it moves on, as in every field.
    if (watched == edSenha && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            edSenhaExit();
            if (btnEntrar->isEnabled()) {
                btnEntrarClick();
                return true;
            }
        }
    }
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

QString TfLogin::UserValue(const QString& column)
{
    const QString key = UserKeyLiteral(edIdUsuario->text());
    if (key.isEmpty())
        return QString();
    return m_dac->GetTableValue(QStringLiteral("USUARIO"), QStringLiteral("ID_USUARIO"), key, column,
                                QStringLiteral("Default"));
}

bool TfLogin::PasswordAccepted()
{
    return UserMayLogIn(UserValue(QStringLiteral("SITUACAO")))
           && PasswordMatches(edSenha->text(), UserValue(QStringLiteral("SENHA")));
}

void TfLogin::edIdUsuarioExit()
{
    m_userName = UserValue(QStringLiteral("NOME"));
    lblUsuario->setText(m_userName);
    CurrentProfile = UserValue(QStringLiteral("PERFIL"));
    CurrentUserState = UserValue(QStringLiteral("SITUACAO"));
    if (!UserMayLogIn(CurrentUserState)) {
        btnTrocarSenha->setEnabled(false);
        btnEntrar->setEnabled(false);
        FocusLater(edIdUsuario);
        TfzForm::ShowWarning(QStringLiteral("Usuário inativo no momento!"));
        return;
    }
    edNovaSenha->clear();
    btnTrocarSenha->setEnabled(false);
    // "Entrar" answers for the user now typed, never for the one checked before.
    btnEntrar->setEnabled(PasswordAccepted());
}

void TfLogin::edSenhaExit()
{
    const bool accepted = PasswordAccepted();
    btnTrocarSenha->setEnabled(accepted);
    btnEntrar->setEnabled(accepted);
}

void TfLogin::edNovaSenhaExit()
{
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
    if (m_userName.isEmpty()) {
        btnSair->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (edNovaSenha->text().trimmed().isEmpty()) {
        FocusEntrarOrSair();
        return;
    }
    // Only the holder of the current password changes it.
    if (!btnTrocarSenha->isEnabled() || !PasswordAccepted())
        return;

    QString digest;
    try {
        digest = PasswordDigest(edNovaSenha->text());
    } catch (const TextEncodingError& error) {
        edNovaSenha->setFocus(Qt::OtherFocusReason);
        TfzForm::ShowWarning(QString::fromStdString(error.what()));
        return;
    }
    try {
        UnitOfWork work(*m_dac);
        m_dac->AlterarSenha(edIdUsuario->text(), digest);
        work.commit();
    } catch (const std::exception&) {
        ShowError(QStringLiteral("Erro ao alterar senha!"));
        return;
    }
    btnTrocarSenha->setEnabled(false);
    ShowMessage(QStringLiteral("Senha alterada!"));
    FocusEntrarOrSair();
}

void TfLogin::btnEntrarClick()
{
    RunPendingExit();
    if (!btnEntrar->isEnabled())
        return;
    m_loggedIn = true;
    accept();
}

void TfLogin::btnSairClick()
{
    reject();
    if (ProgramExit())
        ProgramExit()();
}

void TfLogin::done(int result)
{
    if (!m_loggedIn) {
        CurrentProfile = m_profileOnOpen;
        CurrentUserState = m_stateOnOpen;
    }
    TfzForm::done(result);
}
