/*
 * Builds the users register as a catalogue form with a key, name, hidden password, profile and
 * state pick lists, and a professional ID with a lookup that fills the name. A professional found
 * there forces the profile to "Profissional" and disables name and profile; browse and edit states
 * turn the name back on. The unblock button clears the failed logins held for the current user and
 * writes an audit entry, both in one unit of work. Deleting is refused for the keys 1 to 4.
 */
#include "registers/tfcadastrarusuario.h"

#include "core/messageservice.h"
#include "data/audittrail.h"
#include "data/loginguard.h"
#include "data/unitofwork.h"
#include "forms/idlookup.h"
#include "registers/activecontrol.h"
#include "registers/tfpesquisarprofissional.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The combo is editable with fixed suggestions, and its text is capped at maxLength characters. It
// starts with no item chosen, so an empty field shows blank instead of the first entry.
QComboBox* PickList(const QStringList& items, int maxLength)
{
    auto* combo = new QComboBox;
    combo->setEditable(true);
    combo->addItems(items);
    combo->lineEdit()->setMaxLength(maxLength);
    combo->setCurrentIndex(-1);
    return combo;
}

} // namespace

TfCadastrarUsuario::TfCadastrarUsuario(QWidget* parent)
    : CatalogueRegister(QStringLiteral("fCadastrarUsuario"), QStringLiteral("Cadastrar Usuários"), 0,
                        &TfDAC::DSUsuario, QStringLiteral("USUARIO"), QStringLiteral("ID_USUARIO"), parent)
{
    addKeyField(QStringLiteral("ID Usuário"));
    m_name = addLineEdit(QStringLiteral("Nome"), QStringLiteral("NOME"));
    m_password = addLineEdit(QStringLiteral("Senha"), QStringLiteral("SENHA"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 35"));   // '#'
    m_profile = addField(QStringLiteral("Perfil"), QStringLiteral("PERFIL"),
                         PickList({QStringLiteral("Gestor"), QStringLiteral("Profissional"),
                                   QStringLiteral("Secretaria"), QStringLiteral("Apoio")},
                                  20));
    m_state = addField(QStringLiteral("Situação"), QStringLiteral("SITUACAO"),
                       PickList({QStringLiteral("Ativo"), QStringLiteral("Inativo")}, 10));
    m_professional = addLineEdit(QStringLiteral("ID Profissional"), QStringLiteral("ID_PROFISSIONAL"));
    m_professional->setMaximumWidth(120);
    auto* note = new QLabel(
        QStringLiteral("Somente preencher o campo ID Profissional se o usuário for um profissional (médico ou dentista)"));
    note->setWordWrap(true);
    addRow(QString(), note);
    // ID Profissional is named as the first field, ahead of the name and password that a found
    // professional fills or skips.
    setFirstField(m_professional);
    m_unblock = new QPushButton(QStringLiteral("Liberar tentativas de acesso"));
    m_unblock->setObjectName(QStringLiteral("btnLiberarTentativas"));
    m_unblock->setToolTip(QStringLiteral("Libera o acesso do usuário retido por erros de senha"));
    connect(m_unblock, &QPushButton::clicked, this, &TfCadastrarUsuario::btnLiberarTentativasClick);
    addRow(QString(), m_unblock);

    // The lookup copies the found professional's NOME into the name edit. The activity condition
    // makes it act only while the form is being edited.
    m_professionalLookup = AttachIdLookup<TfPesquisarProfissional>(m_professional, QStringLiteral("NOME"), {m_name},
                                                                   &module());
    m_professionalLookup->setActiveWhen([this] { return editing(); });
    connect(m_professionalLookup, &IdLookup::lookedUp, this, &TfCadastrarUsuario::ProfessionalLookedUp);

    // ID_USUARIO, ID_PROFISSIONAL, NOME, PERFIL, SITUACAO (the password columns are never listed)
    setColumnLayout({80, -1, 250, -1, 80});
}

void TfCadastrarUsuario::ProfessionalLookedUp(bool found)
{
    // A lookup that reports found while the ID is blank counts as no professional.
    const bool professional = found && !m_professional->text().trimmed().isEmpty();
    // Without a professional the profile is reset to "Apoio", even if another one had been chosen,
    // and name and profile become editable again.
    m_profile->setCurrentText(professional ? QStringLiteral("Profissional") : QStringLiteral("Apoio"));
    m_name->setEnabled(!professional);
    m_profile->setEnabled(!professional);
    if (professional)
        m_password->setFocus(Qt::OtherFocusReason);
    else if (found)   // no professional: the user names himself
        m_name->setFocus(Qt::OtherFocusReason);
    // An unknown number: the lookup said so and puts the focus back in "ID Profissional".
}

void TfCadastrarUsuario::SetBrowseState()
{
    CatalogueRegister::SetBrowseState();
    // The name is re-enabled here because ProfessionalLookedUp may have left it disabled.
    m_name->setEnabled(true);
    m_unblock->setEnabled(true);
}

void TfCadastrarUsuario::btnLiberarTentativasClick()
{
    const QString key = currentKey().trimmed();
    // This needs a saved current row, and it does nothing while the form is being edited.
    if (key.isEmpty() || editing())
        return;
    // The count is read before anything changes. A user with no held failures only gets a message
    // and nothing is written; otherwise the count goes into the audit note, for example "3
    // tentativas erradas".
    const int failures = LoginGuard::Failures(module(), key);
    if (failures == 0) {
        ShowMessage(QStringLiteral("O usuário %1 não tem tentativas de acesso retidas.").arg(key));
        return;
    }
    // The clear and its audit entry are made inside one unit of work, which is committed after
    // both.
    UnitOfWork work(module());
    LoginGuard::Clear(module(), key);
    Audit::Write(module(), {Audit::LoginUnblocked, QStringLiteral("USUARIO"), key, QString(),
                            QStringLiteral("%1 tentativas erradas").arg(failures)});
    work.commit();
    ShowMessage(QStringLiteral("As tentativas de acesso do usuário %1 foram liberadas.").arg(key));
}

void TfCadastrarUsuario::SetEditState()
{
    CatalogueRegister::SetEditState();
    m_name->setEnabled(true);
    // The unblock button is disabled during editing, matching the editing() check in its handler.
    m_unblock->setEnabled(false);
}

QString TfCadastrarUsuario::DeleteRefusal() const
{
    const QString key = currentKey();
    // The key is compared as exact text. An empty returned string means the delete is allowed.
    static const QStringList seedUsers{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                       QStringLiteral("4")};
    return seedUsers.contains(key) ? QStringLiteral("O usuário \"%1\" não pode ser excluído!").arg(key) : QString();
}

void TfCadastrarUsuario::btnSalvarClick()
{
    // The focused control is cleared before saving. When that fails, the save is abandoned.
    if (!ClearActiveControl(this))
        return;
    CatalogueRegister::btnSalvarClick();
}
