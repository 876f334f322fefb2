/*
 * Builds the patient window on the person register. The grid keeps the name column second, the
 * record pages get the patient's own fields when first needed, and a new patient starts on plan 1.
 * A patient kept in view for a second, or still waiting when the window is destroyed, is written
 * to the audit trail. CurrentRecordChanged arms a single-shot timer and RecordShownPatient writes
 * the entry and remembers that patient. Only the last one written is remembered, so showing A,
 * then B, then A writes A twice.
 */
#include "registers/tfcadastrarpaciente.h"

#include "data/audittrail.h"

#include "forms/idlookup.h"
#include "forms/picklists.h"
#include "forms/tbzdbgrid.h"
#include "registers/tfpesquisarconvenio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

TfCadastrarPaciente::TfCadastrarPaciente(QWidget* parent)
    : PersonRegister(QStringLiteral("fCadastrarPaciente"), QStringLiteral("Cadastrar Pacientes"), 180,
                     &TfDAC::DSPaciente, QStringLiteral("PACIENTE"), QStringLiteral("ID_PACIENTE"), parent)
{
    // One timer serves every record: each change restarts it, so only a patient left in view for
    // the full 1000 ms is written.
    m_openedTimer = new QTimer(this);
    m_openedTimer->setSingleShot(true);
    m_openedTimer->setInterval(1000);
    connect(m_openedTimer, &QTimer::timeout, this, &TfCadastrarPaciente::RecordShownPatient);
    resize(700, 660);

    // Query order: ID_PACIENTE, CPF, RG, NOME, NOME_PAI, NOME_MAE, DT_NASCIMENTO, SEXO, ESTADO_CIVIL,
    // LOGRADOURO, BAIRRO, CIDADE, UF, CEP, TELEFONE_FIXO, TELEFONE_CELULAR, EMAIL, COMPLEMENTO,
    // ID_CONVENIO, NO_CONVENIO, NAO_AVISAR; the name is shown second.
    setColumnLayout({0, 80, 80, 250, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 80, 80, 0, 0, 0, -1, -1});
    // The columns come back in query order with every new query.
    QHeaderView* header = grid()->horizontalHeader();
    // Column 3 is NOME in query order, and it is moved to visual position 1 whenever it sits
    // elsewhere. A grid of three columns or fewer is left as it is.
    auto nameSecond = [header] {
        if (header->count() > 3 && header->visualIndex(3) != 1)
            header->moveSection(header->visualIndex(3), 1);
    };
    // Hooked to both the section count and the model reset, since the columns come back in query
    // order after each new query. The direct call covers the grid as it stands now.
    connect(header, &QHeaderView::sectionCountChanged, this, nameSecond);
    connect(grid()->model(), &QAbstractItemModel::modelReset, this, nameSecond);
    nameSecond();
}

// Adds the patient's rows to "Dados Básicos", the address and contact groups and the complement
// page, then sets the order in which saving checks those containers.
void TfCadastrarPaciente::BuildRecordPage()
{
    QFormLayout* basic = formOf(basicGroup());
    putEdit(basic, QStringLiteral("Nome da Mãe"), QStringLiteral("NOME_MAE"));
    putEdit(basic, QStringLiteral("Nome do Pai"), QStringLiteral("NOME_PAI"));
    putMaskedEdit(basic, QStringLiteral("Data Nascimento"), QStringLiteral("DT_NASCIMENTO"), QStringLiteral("DATA"));
    putPickList(basic, QStringLiteral("Sexo"), QStringLiteral("SEXO"), FillSex, false, 9);
    putPickList(basic, QStringLiteral("Estado Civil"), QStringLiteral("ESTADO_CIVIL"), FillMaritalStatus, false, 13);
    addAddressAndContact();
    // The checkbox carries its own text, so its form row has an empty label.
    m_noNotices = put(formOf(contactGroup()), QString(), QStringLiteral("NAO_AVISAR"),
                      new QCheckBox(QStringLiteral("Não enviar avisos de consulta por e-mail")));
    m_noNotices->setToolTip(QStringLiteral("Marcado, o paciente não recebe confirmação, lembrete nem aviso de "
                                           "alteração ou cancelamento das consultas."));

    QFormLayout* complement = complementForm();
    putMaskedEdit(complement, QStringLiteral("CPF"), QStringLiteral("CPF"), QStringLiteral("CPF"));
    putEdit(complement, QStringLiteral("RG"), QStringLiteral("RG"));

    // "ID Convênio" with the plan's short name beside it.
    m_plan = new QLineEdit;
    m_planName = new QLineEdit;
    bindOnPage(QStringLiteral("ID_CONVENIO"), m_plan, -1);
    bindOnPage(QStringLiteral("NO_CONVENIO"), m_planName);
    m_plan->setMaximumWidth(120);
    m_planName->setFocusPolicy(Qt::NoFocus);
    auto* planRow = new QHBoxLayout;
    planRow->addWidget(m_plan);
    planRow->addWidget(m_planName, 1);
    complement->addRow(QStringLiteral("ID Convênio"), planRow);
    // The plan ID is tied to the plan search window, naming NOME_CURTO and the name edit beside
    // it.
    m_planLookup = AttachIdLookup<TfPesquisarConvenio>(m_plan, QStringLiteral("NOME_CURTO"), {m_planName}, &module());

    m_notes = put(complement, QStringLiteral("Outras Informações"), QStringLiteral("COMPLEMENTO"), new QPlainTextEdit);
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Set after addAddressAndContact, so the address and contact groups it lists are already
    // built.
    setValidationOrder({basicGroup(), addressGroup(), contactGroup(), complementPage()});
}

void TfCadastrarPaciente::CurrentRecordChanged()
{
    PersonRegister::CurrentRecordChanged();
    const QString key = currentKey().trimmed();
    // During an include ("I") there is no patient to record, so the shown patient is cleared.
    m_shownPatient = CurrentOperation == QLatin1String("I") ? QString() : key;
    // Example: showing 12 starts the timer, and moving to 15 within the second restarts it for 15.
    // Staying on 15 writes 15, and a later change that still shows 15 stops the timer.
    if (m_shownPatient.isEmpty() || m_shownPatient == m_recordedPatient)
        m_openedTimer->stop();
    else
        m_openedTimer->start();
}

void TfCadastrarPaciente::RecordShownPatient()
{
    // Stops the timer because the destructor also calls here, possibly while the timer is still
    // running.
    m_openedTimer->stop();
    // Repeats the arming check, since the destructor calls here whatever the state.
    if (m_shownPatient.isEmpty() || m_shownPatient == m_recordedPatient)
        return;
    m_recordedPatient = m_shownPatient;
    // Queues the entry through Audit::WriteLater with the table name and the patient key given
    // twice.
    Audit::WriteLater({Audit::PatientOpened, QStringLiteral("PACIENTE"), m_shownPatient, m_shownPatient, QString()});
}

TfCadastrarPaciente::~TfCadastrarPaciente()
{
    RecordShownPatient();   // shown for less than the moment, but shown
}

void TfCadastrarPaciente::IncludeDefaults()
{
    // The preset plan ID is followed at once by Lookup, so the name beside it matches the preset.
    m_plan->setText(QStringLiteral("1"));
    m_planLookup->Lookup();
}
