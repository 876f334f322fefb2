/*
 * Shows and keeps the certificate file of one professional, set by ShowFor, on this workstation.
 * The path is read from and written to the workstation's settings at once, apart from the
 * register's own record. Both buttons go through SetFile, which refuses while no professional is
 * set, checks that a given file exists, stores the path and shows it again through ShowFor; an
 * empty path forgets the file.
 */
#include "registers/certificatefilebox.h"

#include "core/certificatesettings.h"
#include "core/messageservice.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CertificateFileBox::CertificateFileBox(QWidget* parent)
    : QGroupBox(QStringLiteral("Certificado Digital A1 (nesta estação)"), parent)
{
    setObjectName(QStringLiteral("gbCertificado"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("edCertificadoA1"));
    m_path->setReadOnly(true);
    // The path changes only through the two buttons.
    m_path->setFocusPolicy(Qt::NoFocus);
    m_path->setPlaceholderText(QStringLiteral("Nenhum arquivo .pfx ou .p12 informado"));
    m_choose = new QPushButton(QStringLiteral("Selecionar..."), this);
    m_choose->setObjectName(QStringLiteral("btnSelecionarCertificado"));
    m_remove = new QPushButton(QStringLiteral("Remover"), this);
    m_remove->setObjectName(QStringLiteral("btnRemoverCertificado"));
    row->addWidget(m_path, 1);
    row->addWidget(m_choose);
    row->addWidget(m_remove);
    layout->addLayout(row);
    auto* note = new QLabel(QStringLiteral("Usado em \"Salvar PDF assinado\" de receitas, atestados e pedidos de exame. "
                                           "A senha é pedida na primeira assinatura de cada sessão e nunca é gravada."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    connect(m_choose, &QPushButton::clicked, this, &CertificateFileBox::btnSelecionarClick);
    connect(m_remove, &QPushButton::clicked, this, &CertificateFileBox::btnRemoverClick);
    // Starts with no professional, so the path is read for an empty id until the register calls
    // ShowFor.
    ShowFor(QString());
}

void CertificateFileBox::ShowFor(const QString& idProfissional)
{
    m_idProfissional = idProfissional.trimmed();
    const QString path = ProfessionalCertificateFile(m_idProfissional);
    m_path->setText(QDir::toNativeSeparators(path));
    // Remover is offered only when a file is kept.
    m_remove->setEnabled(!path.isEmpty());
}

bool CertificateFileBox::SetFile(const QString& path)
{
    if (m_idProfissional.isEmpty()) {
        ShowWarning(QStringLiteral("Salve o profissional antes de informar o certificado digital."));
        return false;
    }
    // An empty path skips the existence check, because it means removing the file.
    if (!path.isEmpty() && !QFileInfo(path).isFile()) {
        ShowWarning(QStringLiteral("O arquivo \"%1\" não existe.").arg(path));
        return false;
    }
    if (!SetProfessionalCertificateFile(m_idProfissional, path)) {
        ShowWarning(QStringLiteral("Não foi possível gravar as configurações desta estação."));
        return false;
    }
    ShowFor(m_idProfissional);
    return true;
}

void CertificateFileBox::btnSelecionarClick()
{
    if (m_idProfissional.isEmpty()) {
        // With no professional, SetFile shows the "save first" warning, and no file dialog opens.
        SetFile(QString());
        return;
    }
    const QString current = ProfessionalCertificateFile(m_idProfissional);
    const QString chosen = QFileDialog::getOpenFileName(
        this, QStringLiteral("Selecione o certificado digital A1"),
        current.isEmpty() ? QDir::homePath() : QFileInfo(current).absolutePath(),
        QStringLiteral("Certificado A1 (*.pfx *.p12);;Todos os arquivos (*)"));
    // A cancelled dialog gives an empty name, which SetFile would take as a removal, so nothing
    // changes.
    if (!chosen.isEmpty())
        SetFile(chosen);
}

void CertificateFileBox::btnRemoverClick()
{
    SetFile(QString());
}
