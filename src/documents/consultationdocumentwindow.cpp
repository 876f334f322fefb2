/*
 * Builds the shared window for a consultation's documents. It has a header of key fields wired to
 * lookups, a list of saved document keys, and an action band whose buttons call the derived
 * window's virtual steps. FormShow decides from the appointment id whether the header comes from
 * an appointment. If it does, the keys are locked and the appointment lookup refills them; when
 * that lookup finds the appointment, AgendaLookedUp sets the date and refreshes the saved list.
 * Saving runs CheckSave, SaveDocument and AfterSave in that order and records each new key, which
 * RefreshGenerated uses when there is no appointment to query.
 */
#include "documents/consultationdocumentwindow.h"

#include "core/formats.h"
#include "core/sqlliterals.h"
#include "data/fbquery.h"
#include "data/tfdac.h"
#include "documents/documentfilenames.h"
#include "documents/signeddocuments.h"
#include "forms/fieldrules.h"
#include "forms/idlookup.h"
#include "forms/readonlybox.h"
#include "registers/activecontrol.h"
#include "registers/tfpesquisaragenda.h"
#include "registers/tfpesquisarconvenio.h"
#include "registers/tfpesquisarpaciente.h"
#include "registers/tfpesquisarprofissional.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Each key box gets an object name and a 110-pixel maximum width; its parent is reset when
// addHeaderRow places it.
QLineEdit* IdBox(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaximumWidth(110);
    return edit;
}

} // namespace

// With autoDefault off, Enter in a field does not press the button. With Tab-only focus, a mouse
// click does not move the focus off the field being edited.
QPushButton* ConsultationDocumentWindow::Button(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// m_texts and m_module are set in the initializer list before buildHeader and buildActions run.
// The lookups are given m_module.get(), and the buttons read m_texts.
ConsultationDocumentWindow::ConsultationDocumentWindow(const Texts& texts, QWidget* parent)
    : TfzFormBar(texts.windowName, parent), m_texts(texts), m_module(std::make_unique<TfDAC>())
{
    setWindowTitle(texts.caption);
    HelpContext = texts.helpContext;
    // Opened over the desk or a list: centred on the main window, so it fits its screen.
    MainFormCenter = true;
    closeAction()->setToolTip(QStringLiteral("Sair"));

    // The pages and the action band keep a margin from the window's edges.
    auto* content = new QWidget(this);
    auto* contentLayout = new QVBoxLayout(content);
    bodyLayout()->addWidget(content, 1);
    m_pages = new QTabWidget(content);
    auto* first = new QWidget(m_pages);
    m_firstPage = new QVBoxLayout(first);
    auto* header = new QGroupBox(first);
    m_headerLayout = new QGridLayout(header);
    // Column 0 holds the labels and column 1 the id boxes; column 2, the name boxes, takes the
    // spare width.
    m_headerLayout->setColumnStretch(2, 1);
    m_firstPage->addWidget(header);
    // buildHeader reads m_headerLayout and its parent widget, so it must run after both exist.
    buildHeader();
    m_pages->addTab(first, texts.firstPage);
    contentLayout->addWidget(m_pages, 1);
    contentLayout->addLayout(buildActions());
}

ConsultationDocumentWindow::~ConsultationDocumentWindow() = default;

void ConsultationDocumentWindow::buildHeader()
{
    QWidget* panel = m_headerLayout->parentWidget();
    m_idAgenda = IdBox(panel, QStringLiteral("edIdAgenda"));
    // This box stays hidden and receives the appointment's HH_INICIAL; AgendaLookedUp takes the
    // date from it.
    m_agendaStart = new QLineEdit(panel);
    m_agendaStart->hide();
    m_data = ReadOnlyBox(panel);
    m_data->setObjectName(QStringLiteral("edData"));
    m_data->setMaximumWidth(110);
    m_idProfissional = IdBox(panel, QStringLiteral("edIdProfissional"));
    m_noProfissional = ReadOnlyBox(panel);
    m_idPaciente = IdBox(panel, QStringLiteral("edIdPaciente"));
    m_noPaciente = ReadOnlyBox(panel);
    m_idConvenio = IdBox(panel, QStringLiteral("edIdConvenio"));
    m_noConvenio = ReadOnlyBox(panel);
    SetHint(m_idProfissional, QStringLiteral("ID Profissional;Obrigatório"));
    SetHint(m_idPaciente, QStringLiteral("ID Paciente;Obrigatório"));
    SetHint(m_idConvenio, QStringLiteral("ID Convênio;Obrigatório"));

    // Each call adds the next grid row, so these four rows appear in this order.
    addHeaderRow(QStringLiteral("ID Agenda"), {m_idAgenda, m_data});
    addHeaderRow(QStringLiteral("ID Profissional"), {m_idProfissional, m_noProfissional});
    addHeaderRow(QStringLiteral("ID Paciente"), {m_idPaciente, m_noPaciente});
    addHeaderRow(QStringLiteral("ID Convênio"), {m_idConvenio, m_noConvenio});

    // Looking the appointment up fills the three keys, whose own lookups follow.
    auto* agenda = AttachIdLookup<TfPesquisarAgenda>(
        m_idAgenda, QStringLiteral("HH_INICIAL;ID_PROFISSIONAL;ID_PACIENTE;ID_CONVENIO"),
        {m_agendaStart, m_idProfissional, m_idPaciente, m_idConvenio}, m_module.get());
    // In each lookup the column list and the target boxes are written in matching order; the
    // agenda's four columns go to the start box and the three key boxes.
    AttachIdLookup<TfPesquisarProfissional>(m_idProfissional, QStringLiteral("NOME"), {m_noProfissional},
                                            m_module.get());
    // The patient's documents come with the name, for the windows that print them.
    m_patientCpf = new QLineEdit(panel);
    m_patientRg = new QLineEdit(panel);
    m_patientCpf->hide();
    m_patientRg->hide();
    AttachIdLookup<TfPesquisarPaciente>(m_idPaciente, QStringLiteral("NOME;ID_CONVENIO;CPF;RG"),
                                        {m_noPaciente, m_idConvenio, m_patientCpf, m_patientRg}, m_module.get());
    AttachIdLookup<TfPesquisarConvenio>(m_idConvenio, QStringLiteral("NOME_CURTO"), {m_noConvenio},
                                        m_module.get());
    // Only a found appointment triggers AgendaLookedUp; when the lookup finds nothing, this
    // handler does nothing.
    connect(agenda, &IdLookup::lookedUp, this, [this](bool found) {
        if (found)
            AgendaLookedUp();
    });
}

QHBoxLayout* ConsultationDocumentWindow::buildActions()
{
    auto* band = new QHBoxLayout;
    // The list holds saved document keys; RefreshGenerated fills it and selects the last entry.
    m_generated = new QComboBox(this);
    m_generated->setObjectName(QStringLiteral("cbGeradas"));
    m_generated->setMinimumWidth(90);
    m_viewCurrent = Button(m_texts.currentButton, this);
    m_viewGenerated = Button(m_texts.generatedButton, this);
    m_save = Button(QStringLiteral("Salvar"), this);
    m_saveSigned = Button(QStringLiteral("Salvar PDF assinado"), this);
    m_saveSigned->setObjectName(QStringLiteral("btnSalvarPdfAssinado"));
    m_leave = Button(QStringLiteral("Sair"), this);
    band->addWidget(new QLabel(m_texts.generatedLabel, this));
    band->addWidget(m_generated);
    band->addStretch();
    band->addWidget(m_viewCurrent);
    band->addWidget(m_viewGenerated);
    band->addWidget(m_save);
    band->addWidget(m_saveSigned);
    band->addWidget(m_leave);
    connect(m_saveSigned, &QPushButton::clicked, this, &ConsultationDocumentWindow::btnSalvarPdfAssinadoClick);
    connect(m_viewCurrent, &QPushButton::clicked, this, &ConsultationDocumentWindow::btnVisualizarCorrenteClick);
    connect(m_viewGenerated, &QPushButton::clicked, this, &ConsultationDocumentWindow::btnVisualizarGeradaClick);
    connect(m_save, &QPushButton::clicked, this, &ConsultationDocumentWindow::btnSalvarClick);
    connect(m_leave, &QPushButton::clicked, this, &ConsultationDocumentWindow::btnCloseClick);
    return band;
}

// Each control is reparented to the header panel and placed from column 1 onward, after the label
// in column 0. m_headerRows advances once per call, so a third call fills row 2.
void ConsultationDocumentWindow::addHeaderRow(const QString& label, const QList<QWidget*>& controls)
{
    QWidget* panel = m_headerLayout->parentWidget();
    m_headerLayout->addWidget(new QLabel(label, panel), m_headerRows, 0);
    for (int i = 0; i < controls.size(); ++i) {
        controls.at(i)->setParent(panel);
        m_headerLayout->addWidget(controls.at(i), m_headerRows, i + 1);
    }
    ++m_headerRows;
}

// Only the header texts are set here; FormShow later decides whether they get locked and looked up
// again. The convenio name is not handed over, so its box is left as it was.
void ConsultationDocumentWindow::SetConsultation(const QString& idAgenda, const QString& data,
                                                 const QString& idProfissional, const QString& noProfissional,
                                                 const QString& idPaciente, const QString& noPaciente,
                                                 const QString& idConvenio)
{
    m_idAgenda->setText(idAgenda);
    // left(10) keeps the "dd/MM/yyyy" part of a "dd/MM/yyyy HH:mm" start.
    m_data->setText(data.left(10));
    m_idProfissional->setText(idProfissional);
    m_noProfissional->setText(noProfissional);
    m_idPaciente->setText(idPaciente);
    m_noPaciente->setText(noPaciente);
    m_idConvenio->setText(idConvenio);
}

void ConsultationDocumentWindow::FormShow()
{
    TfzFormBar::FormShow();
    m_pages->setCurrentIndex(0);
    // An appointment id handed over by SetConsultation means the header is locked and reloaded
    // from that appointment.
    const bool fromAppointment = !m_idAgenda->text().trimmed().isEmpty();
    EnableConsultationFields(!fromAppointment);
    if (fromAppointment)
        IdLookup::of(m_idAgenda)->Lookup();
    else
        RefreshGenerated();
    // A document is never saved without a date: without an appointment it is issued today.
    if (m_data->text().trimmed().isEmpty())
        m_data->setText(TodayText());
    // The agenda box is disabled only when the header came from an appointment; in that case the
    // focus moves to the derived window's first field.
    if (!m_idAgenda->isEnabled())
        HeaderFocus()->setFocus(Qt::OtherFocusReason);
}

// Called only for a found appointment. If the agenda id has been emptied, the keys are unlocked
// and the people fields cleared for manual entry.
void ConsultationDocumentWindow::AgendaLookedUp()
{
    if (m_idAgenda->text().trimmed().isEmpty()) {
        EnableConsultationFields(true);
        for (QLineEdit* edit : {m_idProfissional, m_noProfissional, m_idPaciente, m_noPaciente, m_idConvenio,
                                m_noConvenio})
            edit->clear();
        return;
    }
    // The lookup's start value is "dd/MM/yyyy" possibly followed by a time, so left(10) keeps the
    // date alone.
    m_data->setText(m_agendaStart->text().left(10));
    EnableConsultationFields(false);
    RefreshGenerated();
    HeaderFocus()->setFocus(Qt::OtherFocusReason);
}

// Only the four key boxes change state; the date and the name boxes are read-only boxes.
void ConsultationDocumentWindow::EnableConsultationFields(bool enabled)
{
    for (QLineEdit* edit : {m_idAgenda, m_idProfissional, m_idPaciente, m_idConvenio})
        edit->setEnabled(enabled);
}

// The list has two sources. With professional, patient and appointment all filled, the saved
// documents of that appointment are queried. Otherwise, the keys this window saved during the
// session are listed.
void ConsultationDocumentWindow::RefreshGenerated()
{
    const QString professional = m_idProfissional->text().trimmed();
    const QString patient = m_idPaciente->text().trimmed();
    const QString appointment = m_idAgenda->text().trimmed();
    QStringList keys;
    if (!professional.isEmpty() && !patient.isEmpty() && !appointment.isEmpty()) {
        // The key column is qualified with "A." like the filter's other columns.
        const QString key = QStringLiteral("A.") + m_texts.keyColumn;
        // The results are ordered by key, so the last entry, which gets selected below, is the
        // highest key.
        const QString sql = m_module->GetSelectText(m_texts.dataSetName) + QStringLiteral("\n where ") + key
                            + QStringLiteral(" is not null ") + QStringLiteral("   and A.ID_PROFISSIONAL = ")
                            + SqlIntegerOrNull(professional) + QStringLiteral("   and A.ID_PACIENTE     = ")
                            + SqlIntegerOrNull(patient) + QStringLiteral("   and A.ID_AGENDA       = ")
                            + SqlIntegerOrNull(appointment) + QStringLiteral(" order by ") + key + u' ';
        std::unique_ptr<FbQuery> query = m_module->GetSelectDataSet(sql, QStringLiteral("Default"));
        while (query->next())
            keys << query->value(m_texts.keyColumn).toString();
    } else {
        // Without an appointment the consultation has no saved list: what this window saved stands for it.
        for (int key : std::as_const(m_savedHere))
            keys << QString::number(key);
    }
    // The list is replaced only when keys were found or all three ids are empty; otherwise the
    // previous entries stay. An empty list gets index -1, which leaves no current item.
    if (!keys.isEmpty() || (professional.isEmpty() && patient.isEmpty() && appointment.isEmpty())) {
        m_generated->clear();
        m_generated->addItems(keys);
        m_generated->setCurrentIndex(int(keys.size()) - 1);
    }
    // Viewing a saved document is possible only while the list has at least one key.
    m_viewGenerated->setEnabled(m_generated->count() > 0);
}

QString ConsultationDocumentWindow::patientCpf() const
{
    return m_patientCpf->text();
}

QString ConsultationDocumentWindow::patientRg() const
{
    return m_patientRg->text();
}

// The text must match "dd/MM/yyyy" exactly after trimming; anything else gives an invalid QDate.
QDate ConsultationDocumentWindow::WindowDate() const
{
    return QDate::fromString(m_data->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// For example, " 42 " gives the integer 42, while "" or "abc" gives a null QVariant.
QVariant ConsultationDocumentWindow::KeyValue(const QLineEdit* edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? QVariant(value) : QVariant();
}

bool ConsultationDocumentWindow::ValidateEach(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls)
        if (!ValidateControl(control))
            return false;
    return true;
}

// DraftBaseName stamps the name with the current time to the second.
void ConsultationDocumentWindow::btnVisualizarCorrenteClick()
{
    // Not saved yet: its file is never named after a saved document.
    PrintCurrent(DraftBaseName(m_texts.basePrefix, QDateTime::currentDateTime()));
}

void ConsultationDocumentWindow::btnVisualizarGeradaClick()
{
    // With no selected key the click does nothing.
    const QString key = m_generated->currentText().trimmed();
    if (!key.isEmpty())
        PrintSaved(key, DocumentBaseName(m_texts.basePrefix, key));
}

void ConsultationDocumentWindow::btnSalvarPdfAssinadoClick()
{
    // Only a prefix that SignedDocumentKindOf recognises leads to saving; for any other prefix the
    // click does nothing.
    SignedDocumentKind kind;
    if (SignedDocumentKindOf(m_texts.basePrefix, &kind))
        SaveSignedPdf(*m_module, kind, m_generated->currentText().trimmed(), this);
}

// The steps stop at the first refusal: first ClearActiveControl, then the derived CheckSave. The
// new key is recorded before RefreshGenerated, so a consultation without an appointment lists it
// at once.
void ConsultationDocumentWindow::btnSalvarClick()
{
    if (!ClearActiveControl(this))
        return;
    if (!CheckSave())
        return;
    const int key = SaveDocument();
    m_lastSaved = key;
    m_savedHere << key;
    RefreshGenerated();
    AfterSave();
    AfterSaveFocus()->setFocus(Qt::OtherFocusReason);
}
