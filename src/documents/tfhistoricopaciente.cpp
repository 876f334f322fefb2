/*
 * Lets the user browse one professional's patient history for a period. btnPesquisarClick loads a
 * PatientHistory through LoadPatientHistory and fills the patient grid with it. Moving the current
 * patient makes ShowPatient rebuild the appointment grid from that history. Moving the current
 * appointment makes ShowDocuments fill three ID lists from AppointmentDocumentReader. The view
 * buttons hand the chosen ID, or the current patient and the period, to ProgramReports for a
 * preview. The window owns a TfDAC for every lookup and query it makes, and that module must
 * outlive the reader built on it.
 */
#include "documents/tfhistoricopaciente.h"

#include "core/formats.h"
#include "data/tfdac.h"
#include "documents/documentfilenames.h"
#include "documents/documenttexts.h"
#include "documents/itemtablemodel.h"
#include "documents/patienthistory.h"
#include "documents/reportmodules.h"
#include "documents/tfreports.h"
#include "forms/fieldrules.h"
#include "forms/idlookup.h"
#include "forms/readonlybox.h"
#include "forms/rememberedprofessional.h"
#include "registers/tfpesquisarpaciente.h"
#include "registers/tfpesquisarprofissional.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QDateEdit* DateBox(QWidget* parent, const QString& hint)
{
    // A date box with a calendar popup and a day/month/year format; the hint is passed on as
    // given, for example "Data Inicial;Obrigatório".
    auto* edit = new QDateEdit(parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    SetHint(edit, hint);
    return edit;
}

QTableView* Grid(QWidget* parent, ItemTableModel* model)
{
    // The grid is read-only, selects one whole row at a time and uses 20-pixel rows;
    // SizeItemColumns sizes its columns from the model.
    auto* grid = new QTableView(parent);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(20);
    SizeItemColumns(grid, *model);
    return grid;
}

// One document list: a caption, the list of IDs and its "Visualizar" button.
QComboBox* DocumentList(QWidget* parent, QHBoxLayout* row, const QString& caption, QPushButton** button)
{
    // The button is returned through the out-parameter so the caller can connect it, and the list
    // is the return value.
    auto* box = new QGroupBox(caption, parent);
    auto* layout = new QHBoxLayout(box);
    auto* list = new QComboBox(box);
    list->setMinimumWidth(90);
    *button = new QPushButton(QStringLiteral("Visualizar"), box);
    (*button)->setAutoDefault(false);
    layout->addWidget(list, 1);
    layout->addWidget(*button);
    row->addWidget(box);
    return list;
}

void SelectFirstRow(QTableView* grid)
{
    // Does nothing on an empty model. setCurrentIndex only emits currentRowChanged when the row
    // really changes, so callers also refresh the dependent grid themselves.
    if (grid->model()->rowCount() > 0)
        grid->setCurrentIndex(grid->model()->index(0, 0));
}

} // namespace

// m_documents is built on *m_module, so m_module must stay declared before m_documents in the
// class.
TfHistoricoPaciente::TfHistoricoPaciente(QWidget* parent)
    : TfzForm(QStringLiteral("fHistoricoPaciente"), parent),
      m_module(std::make_unique<TfDAC>()),
      m_documents(std::make_unique<AppointmentDocumentReader>(*m_module)),
      m_history(std::make_unique<PatientHistory>())
{
    setWindowTitle(QStringLiteral("Histórico de Pacientes"));
    HelpContext = 230;

    auto* parameters = new QGroupBox(this);
    auto* form = new QGridLayout(parameters);
    m_noProfissional = ReadOnlyBox(parameters);
    QFont bold = m_noProfissional->font();
    bold.setBold(true);
    m_noProfissional->setFont(bold);
    m_idProfissional = new QLineEdit(parameters);
    m_idProfissional->setObjectName(QStringLiteral("edIdProfissional"));
    m_idProfissional->setMaximumWidth(110);
    SetHint(m_idProfissional, QStringLiteral("ID Profissional;Obrigatório"));
    m_idPaciente = new QLineEdit(parameters);
    m_idPaciente->setObjectName(QStringLiteral("edIdPaciente"));
    m_idPaciente->setMaximumWidth(110);
    // The patient name box is hidden; it only receives the name found by the patient lookup.
    m_noPaciente = new QLineEdit(this);
    m_noPaciente->hide();
    m_start = DateBox(parameters, QStringLiteral("Data Inicial;Obrigatório"));
    m_end = DateBox(parameters, QStringLiteral("Data Final;Obrigatório"));
    auto* search = new QPushButton(QStringLiteral("Pesquisar"), parameters);
    search->setAutoDefault(false);
    form->addWidget(new QLabel(QStringLiteral("ID Profissional"), parameters), 0, 0);
    form->addWidget(m_idProfissional, 0, 1);
    form->addWidget(m_noProfissional, 0, 2, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("ID Paciente"), parameters), 1, 0);
    form->addWidget(m_idPaciente, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Período"), parameters), 1, 2, Qt::AlignRight);
    form->addWidget(m_start, 1, 3);
    form->addWidget(m_end, 1, 4);
    form->addWidget(search, 1, 5);
    form->setColumnStretch(2, 1);

    // ID_PACIENTE is a field of the patient model but not a shown column; CurrentPatient reads it
    // by row.
    m_patients = new ItemTableModel({QStringLiteral("ID_PACIENTE"), QStringLiteral("NOME"), QStringLiteral("CPF")},
                                    {{QStringLiteral("NOME"), QStringLiteral("Nome"), 190, true},
                                     {QStringLiteral("CPF"), QStringLiteral("CPF"), 110}},
                                    this);
    m_appointments = new ItemTableModel(
        {QStringLiteral("ID_AGENDA"), QStringLiteral("INICIO"), QStringLiteral("CONTEXTO"), QStringLiteral("ANOTACAO"),
         QStringLiteral("VALOR")},
        {{QStringLiteral("ID_AGENDA"), QStringLiteral("ID Agenda"), 72},
         {QStringLiteral("INICIO"), QStringLiteral("Início"), 120},
         {QStringLiteral("CONTEXTO"), QStringLiteral("Contexto"), 130},
         {QStringLiteral("ANOTACAO"), QStringLiteral("Anotações"), 110, true},
         {QStringLiteral("VALOR"), QStringLiteral("Valor da Consulta"), 100}},
        this);

    auto* splitter = new QSplitter(this);
    auto* patientsBox = new QGroupBox(QStringLiteral("Pacientes"), splitter);
    patientsBox->setMaximumWidth(450);
    auto* patientsLayout = new QVBoxLayout(patientsBox);
    m_patientGrid = Grid(patientsBox, m_patients);
    m_patientGrid->setObjectName(QStringLiteral("grdPacientes"));
    patientsLayout->addWidget(m_patientGrid);
    auto* historyBox = new QGroupBox(QStringLiteral("Histórico"), splitter);
    auto* historyLayout = new QVBoxLayout(historyBox);
    m_appointmentGrid = Grid(historyBox, m_appointments);
    m_appointmentGrid->setObjectName(QStringLiteral("grdHistorico"));
    m_appointmentGrid->setAlternatingRowColors(false);
    // Appointment rows can be resized by the user, so long notes can be read.
    m_appointmentGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    historyLayout->addWidget(m_appointmentGrid);
    splitter->addWidget(patientsBox);
    splitter->addWidget(historyBox);
    splitter->setStretchFactor(1, 1);
    // The splitter starts at 280 pixels for patients and 680 for history, and only the history
    // side takes extra width.
    splitter->setSizes({280, 680});

    auto* bottom = new QHBoxLayout;
    QPushButton* viewReceita = nullptr;
    QPushButton* viewAtestado = nullptr;
    QPushButton* viewPedido = nullptr;
    m_receitas = DocumentList(this, bottom, QStringLiteral("Receitas"), &viewReceita);
    m_atestados = DocumentList(this, bottom, QStringLiteral("Atestados"), &viewAtestado);
    m_pedidos = DocumentList(this, bottom, QStringLiteral("Pedidos de Exame"), &viewPedido);
    auto* notes = new QPushButton(QStringLiteral("Visualizar Anotações Gerais"), this);
    notes->setAutoDefault(false);
    bottom->addWidget(notes, 0, Qt::AlignBottom);

    auto* body = new QVBoxLayout(this);
    body->addWidget(parameters);
    body->addWidget(splitter, 1);
    body->addLayout(bottom);
    resize(1080, 600);

    // A looked-up professional's NOME is written into the bold read-only name box.
    AttachIdLookup<TfPesquisarProfissional>(m_idProfissional, QStringLiteral("NOME"), {m_noProfissional},
                                            m_module.get());
    auto* patient =
        AttachIdLookup<TfPesquisarPaciente>(m_idPaciente, QStringLiteral("NOME"), {m_noPaciente}, m_module.get());
    // Only a lookup that finds the patient triggers PatientLeft; an unknown ID leaves the period
    // and lists as they are.
    connect(patient, &IdLookup::lookedUp, this, [this](bool found) {
        if (found)
            PatientLeft();
    });
    connect(search, &QPushButton::clicked, this, &TfHistoricoPaciente::btnPesquisarClick);
    connect(viewReceita, &QPushButton::clicked, this, &TfHistoricoPaciente::btnVisualizarReceitaClick);
    connect(viewAtestado, &QPushButton::clicked, this, &TfHistoricoPaciente::btnVisualizarAtestadoClick);
    connect(viewPedido, &QPushButton::clicked, this, &TfHistoricoPaciente::btnVisualizarPedidoExameClick);
    connect(notes, &QPushButton::clicked, this, &TfHistoricoPaciente::btnVisualizarAnotacoesClick);
    connect(m_patientGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfHistoricoPaciente::ShowPatient);
    connect(m_appointmentGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfHistoricoPaciente::ShowDocuments);
}

TfHistoricoPaciente::~TfHistoricoPaciente() = default;

void TfHistoricoPaciente::FormShow()
{
    TfzForm::FormShow();
    const QDate today = QDate::currentDate();
    // The default period runs from the first day of the current year to the last day of the
    // current month.
    m_start->setDate(QDate(today.year(), 1, 1));
    m_end->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
    // When no professional can be recalled, the box is emptied instead of keeping an old value.
    if (!RecallProfessional(m_idProfissional))
        m_idProfissional->clear();
    m_idProfissional->setFocus(Qt::OtherFocusReason);
}

void TfHistoricoPaciente::FormClose()
{
    // The professional is remembered, and both grids are emptied, before the base close runs.
    RememberProfessional(m_idProfissional, m_noProfissional);
    m_appointments->clear();
    m_patients->clear();
    TfzForm::FormClose();
}

void TfHistoricoPaciente::PatientLeft()
{
    // An empty patient ID does nothing.
    const QString patient = m_idPaciente->text().trimmed();
    if (patient.isEmpty())
        return;
    const QDate first = FirstAppointmentDate(*m_module, patient);
    // When the patient has a first appointment, the start date moves back to it so the whole
    // history falls in the period; the end date is kept.
    if (first.isValid())
        m_start->setDate(first);
    // The search only runs automatically when a professional is already given, since
    // btnPesquisarClick would reject an empty one.
    if (!m_idProfissional->text().trimmed().isEmpty())
        btnPesquisarClick();
}

void TfHistoricoPaciente::btnPesquisarClick()
{
    // The checks stop at the first control that fails, and in that case the previous history and
    // grids stay.
    if (!ValidateControl(m_idProfissional) || !ValidateControl(m_start) || !ValidateControl(m_end))
        return;
    *m_history = LoadPatientHistory(*m_module, m_idProfissional->text().trimmed(), m_idPaciente->text().trimmed(),
                                    m_start->date(), m_end->date());
    // CPFs are formatted in a copy, so m_history keeps the raw values and only the grid shows the
    // formatted ones; blank CPFs are left untouched.
    QList<QVariantMap> patients = m_history->patients;
    // CPFs in their shape, as every grid shows them.
    for (QVariantMap& patient : patients)
        if (const QString cpf = patient.value(QStringLiteral("CPF")).toString(); !cpf.trimmed().isEmpty())
            patient.insert(QStringLiteral("CPF"), FormatCpf(cpf));
    m_patients->setRows(patients);
    SelectFirstRow(m_patientGrid);
    // Called directly because SelectFirstRow emits no signal when the list is empty or the current
    // row does not change.
    ShowPatient();
}

QString TfHistoricoPaciente::CurrentPatient() const
{
    const QModelIndex current = m_patientGrid->currentIndex();
    return current.isValid() ? m_patients->value(current.row(), QStringLiteral("ID_PACIENTE")).toString() : QString();
}

void TfHistoricoPaciente::ShowPatient()
{
    QList<QVariantMap> rows;
    const QString patient = CurrentPatient();
    if (!patient.isEmpty()) {
        // Appointments are keyed by the integer patient ID, so the ID text goes through toInt; a
        // patient with no entry gets an empty grid.
        for (const QVariantMap& appointment : m_history->appointments.value(patient.toInt())) {
            // Each map uses the appointment model's field names: the start time becomes display
            // text, and the fee goes through ValueText.
            rows << QVariantMap{
                {QStringLiteral("ID_AGENDA"), appointment.value(QStringLiteral("ID_AGENDA"))},
                {QStringLiteral("INICIO"),
                 appointment.value(QStringLiteral("HH_INICIAL")).toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"))},
                {QStringLiteral("CONTEXTO"), appointment.value(QStringLiteral("CONTEXTO"))},
                {QStringLiteral("ANOTACAO"), appointment.value(QStringLiteral("ANOTACAO"))},
                {QStringLiteral("VALOR"), ValueText(appointment.value(QStringLiteral("VR_CONSULTA")).toDouble())}};
        }
    }
    m_appointments->setRows(rows);
    SelectFirstRow(m_appointmentGrid);
    // Called directly for the same reason as in btnPesquisarClick: an empty grid or an unchanged
    // row emits no currentRowChanged.
    ShowDocuments();
}

void TfHistoricoPaciente::ShowDocuments()
{
    AppointmentDocuments documents;
    const QModelIndex current = m_appointmentGrid->currentIndex();
    // Without a current appointment, the default AppointmentDocuments is used, so all three lists
    // get whatever IDs it holds by default.
    if (current.isValid())
        documents = m_documents->read(m_appointments->value(current.row(), QStringLiteral("ID_AGENDA")).toInt());
    const auto fill = [](QComboBox* list, const QStringList& ids) {
        list->clear();
        list->addItems(ids);
        // An empty list gets no current item, so its currentText is empty and its view button does
        // nothing.
        list->setCurrentIndex(ids.isEmpty() ? -1 : 0);
    };
    fill(m_receitas, documents.receitas);
    fill(m_atestados, documents.atestados);
    fill(m_pedidos, documents.pedidosExame);
}

void TfHistoricoPaciente::btnVisualizarReceitaClick()
{
    const QString id = m_receitas->currentText().trimmed();
    // A null data set makes TfReports read the prescription from the database by ID. The file base
    // name is built from "Receita_" and the ID, with format "frx", the dialog on and 0 copies.
    if (!id.isEmpty())
        ProgramReports().Receita(nullptr, id, QString(), DocumentBaseName(QStringLiteral("Receita_"), id),
                               QStringLiteral("frx"), true, 0);
}

void TfHistoricoPaciente::btnVisualizarAtestadoClick()
{
    const QString id = m_atestados->currentText().trimmed();
    if (!id.isEmpty())
        ProgramReports().Atestado(nullptr, id, QString(), DocumentBaseName(QStringLiteral("Atestado_"), id),
                                QStringLiteral("frx"), true, 0);
}

void TfHistoricoPaciente::btnVisualizarPedidoExameClick()
{
    const QString id = m_pedidos->currentText().trimmed();
    if (!id.isEmpty())
        ProgramReports().PedidoExame(nullptr, id, QString(), DocumentBaseName(QStringLiteral("Pedido_Exame_"), id),
                                   QStringLiteral("frx"), true, 0);
}

void TfHistoricoPaciente::btnVisualizarAnotacoesClick()
{
    const QString patient = CurrentPatient();
    if (patient.isEmpty())
        return;
    // The period goes as the text shown in the date boxes. The file name is empty, so TfReports
    // falls back to its own base name.
    ProgramReports().HistoricoPaciente(patient, m_start->text(), m_end->text(), QString(), QStringLiteral("frx"), true,
                                     0);
}
