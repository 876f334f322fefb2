/*
 * The lock dialog checks the current user's password through its own data module and closes with a
 * result the caller tells apart: Unlocked after a right password, SwitchUser from "Trocar de
 * usuário". Neither result equals Accepted or Rejected, and reject does nothing, so Esc cannot
 * close it. A successful unlock stores a legacy password again, clears the login guard for the
 * user and writes an audit row, all committed in one unit of work.
 */
#include "app/tfbloqueio.h"

#include "core/appglobals.h"
#include "data/audittrail.h"
#include "data/loginguard.h"
#include "data/tfdac.h"
#include "data/unitofwork.h"
#include "data/userpasswords.h"
#include "forms/waitcursor.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfBloqueio::TfBloqueio(QWidget* parent) : TfzForm(QStringLiteral("fBloqueio"), parent), m_dac(std::make_unique<TfDAC>())
{
    setWindowTitle(QStringLiteral("Quelvo 2016 bloqueado"));
    // Without WindowCloseButtonHint the customised title bar offers no close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto* heading = new QLabel(QStringLiteral("O programa foi bloqueado por inatividade."), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    lblUsuario = new QLabel(QStringLiteral("Usuário %1 - %2").arg(CurrentUserId, CurrentUserName), this);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    edSenha = new QLineEdit(this);
    edSenha->setObjectName(QStringLiteral("edSenha"));
    edSenha->setEchoMode(QLineEdit::Password);
    btnDesbloquear = new QPushButton(QStringLiteral("Desbloquear"), this);
    btnDesbloquear->setObjectName(QStringLiteral("btnDesbloquear"));
    btnDesbloquear->setDefault(true);
    btnTrocarUsuario = new QPushButton(QStringLiteral("Trocar de usuário"), this);
    btnTrocarUsuario->setObjectName(QStringLiteral("btnTrocarUsuario"));
    connect(btnDesbloquear, &QPushButton::clicked, this, &TfBloqueio::btnDesbloquearClick);
    // SwitchUser is returned as is; saving or dropping the open work is left to the caller.
    connect(btnTrocarUsuario, &QPushButton::clicked, this, [this] { done(SwitchUser); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Senha"), edSenha);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnDesbloquear);
    buttons->addWidget(btnTrocarUsuario);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(lblUsuario);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // SetFixedSize keeps the dialog at its layout's size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TfBloqueio::~TfBloqueio() = default;

void TfBloqueio::FormShow()
{
    TfzForm::FormShow();
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    // The dialog is centred on the parent's top-level window, or on the screen's available area
    // when there is no parent; with neither, it keeps its position.
    const QRect area = over ? over->geometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - rect().center());
    edSenha->setFocus(Qt::OtherFocusReason);
}

// Left empty so Esc and every other reject path keep the lock up.
void TfBloqueio::reject() {}

void TfBloqueio::btnDesbloquearClick()
{
    // The wait cursor covers only the password check and is gone before the warning is shown.
    const UserPasswords::PasswordCheck check = [this] {
        WaitCursor waiting;
        return UserPasswords::CheckPassword(*m_dac, CurrentUserId, edSenha->text());
    }();
    if (check.result != UserPasswords::PasswordCheck::Right
        && check.result != UserPasswords::PasswordCheck::RightButLegacy) {
        edSenha->clear();
        edSenha->setFocus(Qt::OtherFocusReason);
        // While the guard imposes a wait, the message gives the remaining seconds instead of just
        // saying the password is wrong; the field is cleared in both cases.
        ShowWarning(check.waitSeconds > 0 ? LoginGuard::WaitMessage(check.waitSeconds)
                                          : QStringLiteral("Senha incorreta."));
        return;
    }
    // The password store, the guard reset and the audit row are committed together, and only after
    // all three have been written.
    UnitOfWork work(*m_dac);
    if (check.result == UserPasswords::PasswordCheck::RightButLegacy)
        UserPasswords::Store(*m_dac, CurrentUserId, edSenha->text());
    LoginGuard::Clear(*m_dac, CurrentUserId);
    Audit::Write(*m_dac, {Audit::Unlocked, QStringLiteral("USUARIO"), CurrentUserId, QString(), QString()});
    work.commit();
    // The dialog closes only after the commit has returned.
    done(Unlocked);
}
