/*
 * Shows one appointment during the consultation. The desk hands over the appointment and
 * professional through Prepare, then FormShow loads the patient, plan, reason, state, fee and
 * notes by ID_AGENDA. The state label's text is the shared state: EnableByState reads it to lock a
 * done appointment, and btnSalvarClick reads it into the saved record. Saving and deleting close
 * the window with accept, while Sair rejects it. The four document buttons pass a copy of the
 * boxes to the opener held by OpenDocument.
 */
#include "agenda/tfrealizarconsulta.h"

#include "agenda/feebox.h"
#include "agenda/statelabel.h"
#include "agenda/appointmentstore.h"
#include "forms/readonlybox.h"
#include "core/formats.h"
#include "core/messageservice.h"
#include "core/sqlliterals.h"
#include "data/fbquery.h"
#include "data/tfdac.h"
#include "forms/fieldrules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// The state shown when there is no appointment ID or no row was found.
const QString Pendente = QStringLiteral("Pendente");
const QString Realizada = QStringLiteral("Realizada");
// Prepare writes the start and end boxes in this format, and btnSalvarClick parses them back with
// it. Text in any other shape yields an invalid QDateTime.
const QString StampFormat = QStringLiteral("dd/MM/yyyy hh:mm:ss");

} // namespace

std::function<void(ConsultationDocument, const ConsultationDocumentValues&)>& TfRealizarConsulta::OpenDocument()
{
    // One opener for the whole program, empty until assigned. IssueDocument does nothing while it
    // is empty.
    static std::function<void(ConsultationDocument, const ConsultationDocumentValues&)> opener;
    return opener;
}

TfRealizarConsulta::TfRealizarConsulta(QWidget* parent)
    : TfzForm(QStringLiteral("fRealizarConsulta"), parent), m_module(std::make_unique<TfDAC>())
{
    setWindowTitle(QStringLiteral("Realizar Consultas"));
    HelpContext = 220;
    MainFormCenter = true;

    m_dataPanel = new QWidget(this);
    auto* data = new QGridLayout(m_dataPanel);
    m_idAgenda = ReadOnlyBox(m_dataPanel);
    m_idProfissional = ReadOnlyBox(m_dataPanel);
    m_noProfissional = ReadOnlyBox(m_dataPanel);
    m_idPaciente = ReadOnlyBox(m_dataPanel);
    m_noPaciente = ReadOnlyBox(m_dataPanel);
    m_idConvenio = ReadOnlyBox(m_dataPanel);
    m_motivo = ReadOnlyBox(m_dataPanel);
    m_inicio = ReadOnlyBox(m_dataPanel);
    m_fim = ReadOnlyBox(m_dataPanel);
    for (QLineEdit* id : {m_idAgenda, m_idProfissional, m_idPaciente, m_idConvenio})
        id->setMaximumWidth(90);
    m_vrConsulta = new QLineEdit(m_dataPanel);
    // The callback writes a fee value back into the box in the ValueText format.
    PrepareFeeBox(m_vrConsulta, [this](double fee) { m_vrConsulta->setText(ValueText(fee)); });
    m_vrConsulta->setMaximumWidth(120);
    m_vrConsulta->setText(ValueText(0));
    m_anotacao = new QPlainTextEdit(m_dataPanel);
    // Tab moves the focus on instead of inserting a tab character into the notes.
    m_anotacao->setTabChangesFocus(true);
    m_situacao = new QLabel(m_dataPanel);
    QFont bold = m_situacao->font();
    bold.setBold(true);
    m_situacao->setFont(bold);

    // Each post-increment moves to the next grid row. At the end, line is the number of rows used,
    // which the document column spans.
    int line = 0;
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), m_dataPanel); };
    data->addWidget(label("ID Agenda"), line, 0);
    data->addWidget(m_idAgenda, line, 1);
    data->addWidget(m_situacao, line++, 2);
    data->addWidget(label("ID Profissional"), line, 0);
    data->addWidget(m_idProfissional, line, 1);
    data->addWidget(m_noProfissional, line++, 2);
    data->addWidget(label("ID Paciente"), line, 0);
    data->addWidget(m_idPaciente, line, 1);
    data->addWidget(m_noPaciente, line++, 2);
    data->addWidget(label("ID Convênio"), line, 0);
    data->addWidget(m_idConvenio, line++, 1);
    data->addWidget(label("Motivo"), line, 0);
    data->addWidget(m_motivo, line++, 1, 1, 2);
    auto* times = new QHBoxLayout;
    times->addWidget(m_inicio);
    times->addWidget(m_fim);
    data->addWidget(label("Horário"), line, 0);
    data->addLayout(times, line++, 1, 1, 2);
    data->addWidget(label("Valor da Consulta"), line, 0);
    data->addWidget(m_vrConsulta, line++, 1);
    data->addWidget(label("Anotações"), line++, 0, 1, 3);
    data->addWidget(m_anotacao, line++, 0, 1, 3);
    data->setColumnStretch(2, 1);

    auto* documents = new QVBoxLayout;
    const QList<QPair<QString, ConsultationDocument>> documentButtons = {
        {QStringLiteral("Emitir Receita"), ConsultationDocument::Receita},
        {QStringLiteral("Solicitar Exame"), ConsultationDocument::Exame},
        {QStringLiteral("Emitir Atestado"), ConsultationDocument::Atestado},
        {QStringLiteral("Emitir Recibo"), ConsultationDocument::Recibo}};
    for (const auto& [caption, document] : documentButtons) {
        auto* button = new QPushButton(caption, m_dataPanel);
        button->setAutoDefault(false);
        // The init-capture copies the enum, so each button keeps its own document.
        connect(button, &QPushButton::clicked, this, [this, document = document] { IssueDocument(document); });
        documents->addWidget(button);
    }
    documents->addStretch();
    data->addLayout(documents, 0, 3, line, 1);

    m_realizada = new QCheckBox(QStringLiteral("Marcar como Realizada"), this);
    m_salvar = new QPushButton(QStringLiteral("Salvar"), this);
    m_excluir = new QPushButton(QStringLiteral("Excluir"), this);
    m_sair = new QPushButton(QStringLiteral("Sair"), this);
    // Without auto-default, Enter pressed in a box does not trigger any of these buttons.
    for (QPushButton* button : {m_salvar, m_excluir, m_sair})
        button->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_realizada);
    bottom->addStretch();
    bottom->addWidget(m_salvar);
    bottom->addWidget(m_excluir);
    bottom->addWidget(m_sair);

    auto* body = new QVBoxLayout(this);
    body->addWidget(m_dataPanel, 1);
    body->addLayout(bottom);
    body->setSizeConstraint(QLayout::SetFixedSize);
    m_anotacao->setMinimumSize(460, 160);

    connect(m_salvar, &QPushButton::clicked, this, &TfRealizarConsulta::btnSalvarClick);
    connect(m_excluir, &QPushButton::clicked, this, &TfRealizarConsulta::btnExcluirClick);
    // Sair rejects, while a successful save or delete accepts, so the caller can tell the outcomes
    // apart.
    connect(m_sair, &QPushButton::clicked, this, &QDialog::reject);
    // Before any load the label already reads Pendente.
    ShowState(Pendente);
}

TfRealizarConsulta::~TfRealizarConsulta() = default;

// Searches every descendant button for an exact caption match. It returns the first one found, or
// nullptr.
QPushButton* TfRealizarConsulta::button(const QString& caption) const
{
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

void TfRealizarConsulta::Prepare(const QString& idAgenda, const QString& idProfissional,
                                 const QString& noProfissional, const QDateTime& inicio, const QDateTime& fim)
{
    m_idAgenda->setText(idAgenda);
    m_idProfissional->setText(idProfissional);
    m_noProfissional->setText(noProfissional);
    // The patient boxes are emptied here so that only LoadRecord fills them.
    m_idPaciente->clear();
    m_noPaciente->clear();
    m_inicio->setText(inicio.toString(StampFormat));
    m_fim->setText(fim.toString(StampFormat));
}

void TfRealizarConsulta::FormShow()
{
    TfzForm::FormShow();
    try {
        LoadRecord();
    } catch (const std::exception& error) {
        ShowException(error);
    }
    // The fee box gets the focus even after a load error.
    m_vrConsulta->setFocus();
}

void TfRealizarConsulta::LoadRecord()
{
    QString situacao = Pendente;
    if (!m_idAgenda->text().trimmed().isEmpty()) {
        auto query = m_module->InstanciaQuery(QStringLiteral("Default"), true);
        // The where clause is appended to the DSAgenda select, whose text must use the alias A for
        // the agenda table.
        query->prepare(m_module->GetSelectText(QStringLiteral("DSAgenda")) + QStringLiteral("\n where A.ID_AGENDA = ?"));
        // The trimmed ID goes through toInt, so non-numeric text becomes 0.
        query->setParams({m_idAgenda->text().trimmed().toInt()});
        query->open();
        if (query->next()) {
            m_idPaciente->setText(query->value(QStringLiteral("ID_PACIENTE")).toString());
            m_noPaciente->setText(query->value(QStringLiteral("NO_PACIENTE")).toString());
            m_idConvenio->setText(query->value(QStringLiteral("ID_CONVENIO")).toString());
            m_motivo->setText(query->value(QStringLiteral("MOTIVO")).toString());
            // Without a row, situacao stays Pendente.
            situacao = query->value(QStringLiteral("SITUACAO")).toString();
            m_vrConsulta->setText(ValueText(query->value(QStringLiteral("VR_CONSULTA")).toDouble()));
            m_anotacao->setPlainText(query->value(QStringLiteral("ANOTACAO")).toString());
        }
    }
    // The label is set first because EnableByState reads its text.
    ShowState(situacao);
    EnableByState();
}

void TfRealizarConsulta::ShowState(const QString& situacao)
{
    ShowAppointmentState(m_situacao, situacao);
}

void TfRealizarConsulta::EnableByState()
{
    // The appointment counts as done only when the label's text equals Realizada exactly.
    const bool done = m_situacao->text() == Realizada;
    const bool hasId = !m_idAgenda->text().trimmed().isEmpty();
    // The document buttons are children of m_dataPanel, so a done appointment cannot issue
    // documents either.
    m_dataPanel->setEnabled(!done);
    m_realizada->setEnabled(!done);
    // The desk never books: without an appointment there is nothing to save.
    m_salvar->setEnabled(!done && hasId);
    m_excluir->setEnabled(!done && hasId);
    m_sair->setEnabled(true);
}

void TfRealizarConsulta::btnSalvarClick()
{
    if (m_idAgenda->text().trimmed().isEmpty())
        return;
    double fee = 0;
    // A rejected fee returns before the state label is touched.
    if (!ReadFeeBox(m_vrConsulta, &fee))
        return;
    // Kept so the label can be put back if the save throws.
    const QString previousState = m_situacao->text();
    // Ticking sets the label first so record.situacao picks up Realizada. Unticked, the current
    // state is saved unchanged.
    if (m_realizada->isChecked())
        ShowState(Realizada);
    AppointmentRecord record;
    record.idAgenda = m_idAgenda->text().trimmed().toInt();
    record.inicio = QDateTime::fromString(m_inicio->text(), StampFormat);
    record.fim = QDateTime::fromString(m_fim->text(), StampFormat);
    record.motivo = m_motivo->text();
    record.situacao = m_situacao->text();
    record.anotacao = m_anotacao->toPlainText();
    record.vrConsulta = fee;
    record.idProfissional = m_idProfissional->text().trimmed().toInt();
    // An empty patient or plan box becomes 0 through toInt.
    record.idPaciente = m_idPaciente->text().trimmed().toInt();
    record.idConvenio = m_idConvenio->text().trimmed().toInt();
    try {
        SaveAppointment(*m_module, record);
    } catch (const std::exception& error) {
        // Nothing was stored: the record stays open with what was typed.
        ShowState(previousState);
        ShowException(error);
        return;
    }
    accept();
}

void TfRealizarConsulta::btnExcluirClick()
{
    if (m_idAgenda->text().trimmed().isEmpty())
        return;
    // The window closes only when the deletion went through.
    if (AskAndDeleteAppointment(*m_module, m_idAgenda->text().trimmed().toInt()))
        accept();
}

ConsultationDocumentValues TfRealizarConsulta::DocumentValues() const
{
    ConsultationDocumentValues values;
    values.idAgenda = m_idAgenda->text();
    values.data = m_inicio->text();
    values.idProfissional = m_idProfissional->text();
    values.noProfissional = m_noProfissional->text();
    values.idPaciente = m_idPaciente->text();
    values.noPaciente = m_noPaciente->text();
    values.idConvenio = m_idConvenio->text();
    // The fee as it stands in the box, whether saved or not.
    values.valor = FeeInBox(m_vrConsulta);
    return values;
}

void TfRealizarConsulta::IssueDocument(ConsultationDocument document)
{
    if (!OpenDocument())
        return;
    try {
        // An error from the document window is shown, and the record stays open.
        OpenDocument()(document, DocumentValues());
    } catch (const std::exception& error) {
        ShowException(error);
    }
}
