/*
 * Implements the program's side of certificate signing. TfSenhaCertificado asks for a
 * certificate's passphrase in a masked field and hands the typed text out through TakePassphrase.
 * DialogSigningPrompter answers the SigningPrompter questions: askPassphrase runs that dialog,
 * confirmHolder and acceptOtherCpf are yes/no boxes, and refuse shows a warning. askPassphrase
 * takes the text out of the dialog whether it was accepted or cancelled, and wipes its own copy
 * once it has passed it on.
 */
#include "documents/signingprompts.h"

#include "core/messageservice.h"
#include "core/printedformats.h"
#include "signing/passphrasememory.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfSenhaCertificado::TfSenhaCertificado(const QString& certificatePath, bool replaced, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fSenhaCertificado"));
    setWindowTitle(QStringLiteral("Certificado Digital"));
    auto* layout = new QVBoxLayout(this);
    // Only the file name is shown, not the folder it sits in.
    QString text = QStringLiteral("Informe a senha do certificado digital A1:\n%1").arg(QFileInfo(certificatePath).fileName());
    // Set when a passphrase kept in this session no longer opens the file, so the user is told why
    // they are being asked again.
    if (replaced)
        text += QStringLiteral("\n\nA senha guardada nesta sessão não abre mais o arquivo (ele foi trocado?).");
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    m_passphrase = new QLineEdit(this);
    m_passphrase->setObjectName(QStringLiteral("edSenha"));
    m_passphrase->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_passphrase);
    auto* note = new QLabel(QStringLiteral("A senha fica só na memória enquanto o programa está aberto e desbloqueado."),
                            this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #555;"));
    layout->addWidget(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setMinimumWidth(380);
}

QByteArray TfSenhaCertificado::TakePassphrase()
{
    QString typed = m_passphrase->text();
    // The UTF-8 bytes are taken before the QString is zero-filled, so the returned bytes stay
    // intact.
    QByteArray bytes = typed.toUtf8();
    typed.fill(u'\0');
    // Overwrites the field with as many spaces as it held before clearing it, so the typed
    // characters are replaced rather than only dropped.
    m_passphrase->setText(QString(m_passphrase->text().size(), u' '));
    m_passphrase->clear();
    return bytes;
}

bool DialogSigningPrompter::askPassphrase(const QString& certificatePath, bool replaced, QByteArray* passphrase)
{
    TfSenhaCertificado dialog(certificatePath, replaced, m_parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Taken even on Cancel, so the field is emptied either way.
    QByteArray typed = dialog.TakePassphrase();
    // On Cancel the caller's passphrase is left untouched and false is returned.
    if (accepted)
        *passphrase = typed;
    // The local copy is wiped whatever the outcome; only the caller's copy remains.
    WipeBytes(typed);
    return accepted;
}

bool DialogSigningPrompter::confirmHolder(const QString& holderName, const QString& holderCpf,
                                          const QDateTime& validUntil)
{
    // An empty CPF shows as "não informado". The expiry date is converted to local time and shown
    // as dd/MM/yyyy.
    return AskYesNo(QStringLiteral("Certificado digital de:\n\n%1\nCPF %2\nVálido até %3\n\n"
                                   "Os documentos serão assinados com este certificado. Confirma?")
                        .arg(holderName,
                             holderCpf.isEmpty() ? QStringLiteral("não informado") : FormatCpf(holderCpf),
                             validUntil.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"))),
                    QStringLiteral("Yes"));
}

bool DialogSigningPrompter::acceptOtherCpf(const QString& holderCpf, const QString& professionalCpf)
{
    // The CPF registered for the professional may be empty and shows as "não cadastrado"; the
    // certificate's empty CPF shows as "não informado".
    const QString registered =
        professionalCpf.isEmpty() ? QStringLiteral("não cadastrado") : FormatCpf(professionalCpf);
    return AskYesNo(QStringLiteral("O CPF do certificado (%1) não é o CPF cadastrado do profissional (%2).\n\n"
                                   "Assinar mesmo assim? O carimbo da assinatura informará a diferença.")
                        .arg(holderCpf.isEmpty() ? QStringLiteral("não informado") : FormatCpf(holderCpf), registered),
                    QStringLiteral("No"));
}

// Nothing is returned; the message only reaches the user.
void DialogSigningPrompter::refuse(const QString& message)
{
    ShowWarning(message);
}
