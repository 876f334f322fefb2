/*
 * Builds the professionals' register on the shared person-register base. The constructor sets the
 * grid's column widths and adds the working-hours button to the actions strip. BuildRecordPage
 * lays out the record's fields in groups on the basic and complement pages, and IncludeDefaults
 * fills the location of a new row. When the current row changes, the certificate box follows the
 * current key. The button hands the current key and NOME to the factory set from outside, which
 * opens a modal working-hours window.
 */
#include "registers/tfcadastrarprofissional.h"

#include "forms/picklists.h"
#include "registers/certificatefilebox.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

TfCadastrarProfissional::TfCadastrarProfissional(QWidget* parent)
    : PersonRegister(QStringLiteral("fCadastrarProfissional"), QStringLiteral("Cadastrar Profissionais"), 160,
                     &TfDAC::DSProfissional, QStringLiteral("PROFISSIONAL"), QStringLiteral("ID_PROFISSIONAL"), parent)
{
    resize(700, 640);
    // Query order: ID_PROFISSIONAL, NOME, DT_NASCIMENTO, SEXO, ESTADO_CIVIL, LOGRADOURO, BAIRRO, CIDADE,
    // UF, CEP, TELEFONE_FIXO, TELEFONE_CELULAR, CPF, OCUPACAO, ORGAO_CLASSE, INSCRICAO, DT_INSCRICAO,
    // EMAIL, SITUACAO, ID_LOCAL.
    setColumnLayout({80, 250, -1, 80, 80, -1, -1, -1, -1, -1, 80, 80, 0, 80, 0, 0, 0, 0, 0, -1});

    m_workingHours = new QPushButton(QStringLiteral("Parametrizar Profissional"), actionsStrip());
    m_workingHours->setObjectName(QStringLiteral("btnParametrizar"));
    m_workingHours->setMinimumWidth(150);
    // The cast takes the actions strip's layout to be a QHBoxLayout. The stretch added after the
    // button takes the spare width, so the button keeps its own size.
    auto* strip = static_cast<QHBoxLayout*>(actionsStrip()->layout());
    strip->addWidget(m_workingHours);
    strip->addStretch();
    connect(m_workingHours, &QPushButton::clicked, this, &TfCadastrarProfissional::btnParametrizarClick);
}

void TfCadastrarProfissional::BuildRecordPage()
{
    QFormLayout* basic = formOf(basicGroup());
    putMaskedEdit(basic, QStringLiteral("Data Nascimento"), QStringLiteral("DT_NASCIMENTO"), QStringLiteral("DATA"));
    putPickList(basic, QStringLiteral("Sexo"), QStringLiteral("SEXO"), FillSex, false, 9);
    putPickList(basic, QStringLiteral("Estado Civil"), QStringLiteral("ESTADO_CIVIL"), FillMaritalStatus, false, 13);
    m_location = putEdit(basic, QStringLiteral("ID Local"), QStringLiteral("ID_LOCAL"));
    // ID_LOCAL is shown but cannot be typed into; IncludeDefaults puts "1" in it for a new row.
    m_location->setEnabled(false);
    m_location->setMaximumWidth(100);
    addAddressAndContact();

    // The professional data and documents groups, and the certificate box below them, all sit on
    // the complement page, with a closing stretch that pushes them to the top.
    m_professional = addGroup(complementPage(), QStringLiteral("Dados Profissionais"));
    QFormLayout* professional = formOf(m_professional);
    putEdit(professional, QStringLiteral("Ocupação"), QStringLiteral("OCUPACAO"), -1);
    putEdit(professional, QStringLiteral("Órgão de Classe"), QStringLiteral("ORGAO_CLASSE"), -1);
    putEdit(professional, QStringLiteral("Inscrição Órgão de Classe"), QStringLiteral("INSCRICAO"), -1);
    putMaskedEdit(professional, QStringLiteral("Data Inscrição Órgão de Classe"), QStringLiteral("DT_INSCRICAO"),
                  QStringLiteral("DATA"));
    m_documents = addGroup(complementPage(), QStringLiteral("Documentos"));
    putMaskedEdit(formOf(m_documents), QStringLiteral("CPF"), QStringLiteral("CPF"), QStringLiteral("CPF"), -1);
    m_certificate = new CertificateFileBox(complementPage());
    pageLayout(complementPage())->addWidget(m_certificate);
    pageLayout(complementPage())->addStretch();

    // The groups are listed basic page first, then address and contact, with documents ahead of
    // the professional data.
    setValidationOrder({basicGroup(), addressGroup(), contactGroup(), m_documents, m_professional});
}

void TfCadastrarProfissional::IncludeDefaults()
{
    m_location->setText(QStringLiteral("1"));
}

void TfCadastrarProfissional::CurrentRecordChanged()
{
    // The base runs first. The certificate box exists only once the record page has been built, so
    // it can still be null here.
    PersonRegister::CurrentRecordChanged();
    if (m_certificate)
        m_certificate->ShowFor(currentKey());
}

void TfCadastrarProfissional::btnParametrizarClick()
{
    const QString key = currentKey();
    // Nothing happens when there is no current row or when no factory has been set.
    if (key.isEmpty() || !WorkingHoursWindow)
        return;
    // Disposed of when it closes.
    std::unique_ptr<QDialog> window(WorkingHoursWindow(this, key, DataSet->fieldValue(QStringLiteral("NOME")).toString()));
    // A factory that returns null opens no window.
    if (window)
        window->exec();
}
