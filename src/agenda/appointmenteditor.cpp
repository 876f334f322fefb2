/*
 * Provides the shared appointment editing window. The constructor lays out the identification
 * group, then BuildGroup adds each patient group and FinishLayout adds the state box and the
 * buttons, in that order, because both append to the same vertical layout. SetRequest fills the
 * identification from the caller before the window is shown, and FormShow then loads the stored
 * appointment by its ID. The ID boxes of each group get lookups that fill in names and the plan,
 * and leaving the reason box recomputes the fee. The state is kept as the label's text, which
 * saving copies into the record, and the Realizada state locks editing.
 */
#include "agenda/appointmenteditor.h"

#include "agenda/feebox.h"
#include "agenda/statelabel.h"
#include "agenda/tfagendar.h"
#include "agenda/tfeditaragenda.h"
#include "agenda/tfeditarencaixe.h"
#include "core/formats.h"
#include "core/messageservice.h"
#include "core/sqlliterals.h"
#include "data/fieldtext.h"
#include "data/tfdac.h"
#include "forms/fieldrules.h"
#include "forms/idlookup.h"
#include "registers/tfpesquisarconvenio.h"
#include "registers/tfpesquisarpaciente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// These are compared with the SITUACAO text read from the database, so they must match its stored
// values exactly. Pendente is also the state of a new appointment.
const QString Pendente = QStringLiteral("Pendente");
const QString SalaDeEspera = QStringLiteral("Sala de Espera");
const QString Realizada = QStringLiteral("Realizada");
// Used only to display the start and end boxes; the exact values are kept in m_inicio and m_fim.
const QString DateTimeFormat = QStringLiteral("dd/MM/yyyy hh:mm:ss");

// Runs the handler whenever the watched control loses the focus to another control.
class LeaveWatcher : public QObject {
public:
    // The watcher is a child of the control, so it is deleted together with it.
    LeaveWatcher(QWidget* control, std::function<void()> handler) : QObject(control), m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Losing focus to a popup (such as the combo's own list), to another window or to the
            // menu bar doesn't count as leaving. The event is passed on in every case.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason
                && reason != Qt::MenuBarFocusReason)
                m_handler();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

QLineEdit* ReadOnlyBox(const QString& name, QWidget* parent, int width = 0)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);   // skipped by Tab
    if (width > 0)
        box->setFixedWidth(width);
    return box;
}

QLineEdit* IdBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFixedWidth(90);
    // Accepts up to nine digits, including none, so an empty box is allowed while typing.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), box));
    return box;
}

QPushButton* CommandButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Not auto-default, so pressing Enter in an edit box doesn't trigger this button in a dialog.
    button->setAutoDefault(false);
    return button;
}

QLabel* Caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

} // namespace

QString AppointmentGroup::motivo() const { return cbMotivo->currentText(); }
// The ID getters trim their text, so a box holding only spaces reads as empty in the lookup
// handlers.
QString AppointmentGroup::idPaciente() const { return edIdPaciente->text().trimmed(); }
QString AppointmentGroup::idConvenio() const { return edIdConvenio->text().trimmed(); }
QString AppointmentGroup::noPaciente() const { return edNoPaciente->text().trimmed(); }

AppointmentEditor::AppointmentEditor(const QString& windowName, const QString& caption, QWidget* parent)
    : TfzForm(windowName, parent), m_dac(std::make_unique<TfDAC>())
{
    setWindowTitle(caption);
    MainFormCenter = true;
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(8, 8, 8, 8);
    m_body->setSpacing(6);
    // Fixed size: the window resizes to fit the layout as groups are added.
    m_body->setSizeConstraint(QLayout::SetFixedSize);

    auto* heading = new QGroupBox(this);
    heading->setObjectName(QStringLiteral("gbIdentificacao"));
    edIdProfissional = ReadOnlyBox(QStringLiteral("edIdProfissional"), heading, 90);
    edNoProfissional = ReadOnlyBox(QStringLiteral("edNoProfissional"), heading);
    edIdAgenda = ReadOnlyBox(QStringLiteral("edIdAgenda"), heading, 90);
    edHhInicial = ReadOnlyBox(QStringLiteral("edHhInicial"), heading, 140);
    edHhFinal = ReadOnlyBox(QStringLiteral("edHhFinal"), heading, 140);
    auto* grid = new QGridLayout(heading);
    grid->addWidget(Caption(QStringLiteral("ID Profissional"), heading), 0, 0, 1, 2);
    grid->addWidget(edIdProfissional, 1, 0);
    grid->addWidget(edNoProfissional, 1, 1, 1, 2);
    grid->addWidget(Caption(QStringLiteral("ID Agenda"), heading), 2, 0);
    grid->addWidget(Caption(QStringLiteral("Horário"), heading), 2, 1, 1, 2);
    grid->addWidget(edIdAgenda, 3, 0);
    grid->addWidget(edHhInicial, 3, 1);
    grid->addWidget(edHhFinal, 3, 2);
    grid->setColumnStretch(2, 1);
    m_body->addWidget(heading);
}

AppointmentEditor::~AppointmentEditor()
{
    // The edits still lose their focus while they are being destroyed: nothing
    // may look anything up through the module after this point.
    m_destroying = true;
    // Members are destroyed before QWidget's destructor deletes the children, so m_dac is already
    // gone by then. Deleting the lookups here, while m_dac still exists, keeps them from running
    // during that teardown.
    qDeleteAll(findChildren<IdLookup*>());
}

void AppointmentEditor::BuildGroup(AppointmentGroup& group, const QString& title, const QString& suffix,
                                   const QStringList& reasons, bool reasonFirst, bool wholeFee)
{
    group.wholeFee = wholeFee;
    group.box = new QGroupBox(title, this);
    group.box->setObjectName(QStringLiteral("gb") + suffix);
    QWidget* box = group.box;
    // The group with the "Agenda" suffix keeps plain object names such as edIdPaciente. Any other
    // suffix is appended, so a suffix "2" gives edIdPaciente2.
    const QString names = suffix == QLatin1String("Agenda") ? QString() : suffix;

    group.edIdPaciente = IdBox(QStringLiteral("edIdPaciente") + names, box);
    SetHint(group.edIdPaciente, QStringLiteral("ID Paciente;Obrigatório"));
    group.edNoPaciente = ReadOnlyBox(QStringLiteral("edNoPaciente") + names, box);
    group.edNoPaciente->setMinimumWidth(260);
    group.cbMotivo = new QComboBox(box);
    group.cbMotivo->setObjectName(QStringLiteral("cbMotivo") + names);
    group.cbMotivo->addItems(reasons);
    group.cbMotivo->setCurrentIndex(0);
    group.edIdConvenio = IdBox(QStringLiteral("edIdConvenio") + names, box);
    group.edNoConvenio = ReadOnlyBox(QStringLiteral("edNoConvenio") + names, box);
    group.edVrConsulta = new QLineEdit(box);
    group.edVrConsulta->setObjectName(QStringLiteral("edVrConsulta") + names);
    group.edVrConsulta->setFixedWidth(110);

    auto* grid = new QGridLayout(box);
    // row advances as each piece is added. With reasonFirst, the patient takes rows 0–1, the
    // reason rows 2–3, and the plan with the fee rows 4–5. Otherwise the plan and fee take rows
    // 2–3 and the reason rows 4–5.
    int row = 0;
    auto addPatient = [&] {
        grid->addWidget(Caption(QStringLiteral("ID Paciente"), box), row++, 0, 1, 2);
        grid->addWidget(group.edIdPaciente, row, 0);
        grid->addWidget(group.edNoPaciente, row++, 1, 1, 2);
    };
    auto addReason = [&] {
        grid->addWidget(Caption(QStringLiteral("Motivo"), box), row++, 0, 1, 2);
        grid->addWidget(group.cbMotivo, row++, 0, 1, 2, Qt::AlignLeft);
    };
    auto addPlanAndFee = [&] {
        grid->addWidget(Caption(QStringLiteral("ID Convênio"), box), row, 0, 1, 2);
        grid->addWidget(Caption(QStringLiteral("Valor da Consulta"), box), row++, 2);
        grid->addWidget(group.edIdConvenio, row, 0);
        grid->addWidget(group.edNoConvenio, row, 1);
        grid->addWidget(group.edVrConsulta, row++, 2);
    };
    addPatient();
    if (reasonFirst)
        addReason();
    addPlanAndFee();
    if (!reasonFirst)
        addReason();
    grid->setColumnStretch(1, 1);

    // Tab order follows the layout.
    if (reasonFirst) {
        setTabOrder(group.edIdPaciente, group.cbMotivo);
        setTabOrder(group.cbMotivo, group.edIdConvenio);
        setTabOrder(group.edIdConvenio, group.edVrConsulta);
    } else {
        setTabOrder(group.edIdPaciente, group.edIdConvenio);
        setTabOrder(group.edIdConvenio, group.edVrConsulta);
        setTabOrder(group.edVrConsulta, group.cbMotivo);
    }

    // Starts the fee at 0 in this group's format. AttachLookups needs every box built, so it comes
    // last.
    ShowFee(group, 0);
    m_body->addWidget(group.box);
    AttachLookups(group);
}

void AppointmentEditor::FinishLayout()
{
    gbSituacao = new QGroupBox(QStringLiteral(" Situação "), this);
    gbSituacao->setObjectName(QStringLiteral("gbSituacao"));
    lbSituacao = new QLabel(Pendente, gbSituacao);
    lbSituacao->setObjectName(QStringLiteral("lbSituacao"));
    QFont bold = lbSituacao->font();
    bold.setBold(true);
    lbSituacao->setFont(bold);
    lbSituacao->setMinimumWidth(140);
    chkSalaEspera = new QCheckBox(QStringLiteral("Paciente na Sala de Espera"), gbSituacao);
    chkSalaEspera->setObjectName(QStringLiteral("chkSalaEspera"));
    connect(chkSalaEspera, &QCheckBox::toggled, this, &AppointmentEditor::chkSalaEsperaClick);
    auto* state = new QHBoxLayout(gbSituacao);
    state->addWidget(lbSituacao);
    state->addWidget(chkSalaEspera);
    state->addStretch(1);
    m_body->addWidget(gbSituacao);
    // The label starts as Pendente, and State() reads it back as the appointment's state.
    ShowState(Pendente);

    btnSalvar = CommandButton(QStringLiteral("Salvar"), QStringLiteral("btnSalvar"), this);
    btnExcluir = CommandButton(QStringLiteral("Excluir"), QStringLiteral("btnExcluir"), this);
    btnSair = CommandButton(QStringLiteral("Sair"), QStringLiteral("btnSair"), this);
    connect(btnSalvar, &QPushButton::clicked, this, &AppointmentEditor::btnSalvarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &AppointmentEditor::btnExcluirClick);
    connect(btnSair, &QPushButton::clicked, this, &AppointmentEditor::close);
    auto* buttons = new QHBoxLayout;
    // The extra buttons go left of the stretch; save, delete and exit go to its right.
    AddSeriesButtons(buttons);
    buttons->addStretch(1);
    buttons->addWidget(btnSalvar);
    buttons->addWidget(btnExcluir);
    buttons->addWidget(btnSair);
    m_body->addLayout(buttons);
}

void AppointmentEditor::AttachLookups(AppointmentGroup& group)
{
    // The plan lookup fills the plan name from NOME_CURTO. The handlers below capture group by
    // reference, so group must live as long as the editor.
    IdLookup* plan = AttachIdLookup<TfPesquisarConvenio>(group.edIdConvenio, QStringLiteral("NOME_CURTO"),
                                                         {group.edNoConvenio}, m_dac.get());
    // A known plan other than the private one ("1") charges nothing here: its fee starts at 0.
    connect(plan, &IdLookup::lookedUp, this, [this, &group](bool found) {
        const QString id = group.idConvenio();
        if (found && !id.isEmpty() && id != QLatin1String("1"))
            ShowFee(group, 0);
    });

    IdLookup* patient = AttachIdLookup<TfPesquisarPaciente>(group.edIdPaciente, QStringLiteral("NOME;ID_CONVENIO"),
                                                            {group.edNoPaciente, group.edIdConvenio}, m_dac.get());
    // The patient's plan is looked up by the plan box's own lookup (chained by IdLookup).
    connect(patient, &IdLookup::lookedUp, this, [this, &group](bool found) {
        if (group.idPaciente().isEmpty())
            return;
        // Only a patient found by lookup makes the editor close after a successful save. An empty
        // ID leaves the flag unchanged, and LoadAppointment resets it to false.
        m_closeOnSave = found;
    });

    // Leaving the reason box reapplies the reason rule, which replaces the fee shown. The flag
    // stops this during destruction.
    new LeaveWatcher(group.cbMotivo, [this, &group] {
        if (!m_destroying)
            ApplyReasonRule(group);
    });
    // The fee box's callback shows its value through ShowFee, so whole-fee groups get it rounded.
    PrepareFeeBox(group.edVrConsulta, [this, &group](double fee) { ShowFee(group, fee); });
}

void AppointmentEditor::SetRequest(const AgendaEditorRequest& request)
{
    edIdAgenda->setText(request.idAgenda.trimmed());
    edIdProfissional->setText(request.idProfissional.trimmed());
    edNoProfissional->setText(request.noProfissional);
    // The exact start and end go into members; the boxes get only their formatted text.
    m_inicio = request.inicio;
    m_fim = request.fim;
    edHhInicial->setText(request.inicio.toString(DateTimeFormat));
    edHhFinal->setText(request.fim.toString(DateTimeFormat));
}

void AppointmentEditor::FormShow()
{
    TfzForm::FormShow();
    // Load errors are shown to the user instead of propagating out of FormShow.
    try {
        LoadAppointment();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

void AppointmentEditor::LoadAppointment()
{
    m_closeOnSave = false;
    const QString id = edIdAgenda->text().trimmed();
    AppointmentGroup& group = DataGroup();
    QString situacao = Pendente;
    // An empty ID means a new appointment: the fields keep their defaults and the state stays
    // Pendente.
    if (!id.isEmpty()) {
        std::unique_ptr<FbQuery> query = m_dac->InstanciaQuery(QStringLiteral("Default"), true);
        // The ID text goes into the statement through SqlIntegerOrNull rather than as a bound
        // parameter.
        query->prepare(m_dac->GetSelectText(QStringLiteral("DSAgenda")) + QStringLiteral(" where A.ID_AGENDA = ")
                       + SqlIntegerOrNull(id));
        query->open();
        if (query->next()) {
            group.edIdPaciente->setText(FieldText(query->value(QStringLiteral("ID_PACIENTE"))));
            group.edNoPaciente->setText(FieldText(query->value(QStringLiteral("NO_PACIENTE"))));
            group.edIdConvenio->setText(FieldText(query->value(QStringLiteral("ID_CONVENIO"))));
            group.edNoConvenio->setText(FieldText(query->value(QStringLiteral("NO_CONVENIO"))));
            m_loadedMotivo = FieldText(query->value(QStringLiteral("MOTIVO")));
            // A stored reason that isn't in the list leaves the combo's current choice as it is,
            // but m_loadedMotivo still keeps the stored text.
            const int reason = group.cbMotivo->findText(m_loadedMotivo);
            if (reason >= 0)
                group.cbMotivo->setCurrentIndex(reason);
            m_loadedFee = query->value(QStringLiteral("VR_CONSULTA")).toDouble();
            ShowFee(group, m_loadedFee);
            situacao = FieldText(query->value(QStringLiteral("SITUACAO")));
            m_anotacao = FieldText(query->value(QStringLiteral("ANOTACAO")));
        }
        query->close();
        // The plan lookup runs once after loading, with the loaded plan ID already in its box.
        if (IdLookup* plan = IdLookup::of(group.edIdConvenio))
            plan->Lookup();
    }
    // Signals are blocked so that setChecked doesn't call chkSalaEsperaClick. That call would
    // replace a stored state such as Realizada with Pendente.
    chkSalaEspera->blockSignals(true);
    chkSalaEspera->setChecked(situacao == SalaDeEspera);
    chkSalaEspera->blockSignals(false);
    ShowState(situacao);
    AfterLoad();

    // A done appointment can only be viewed: the patient group, the save button and the
    // waiting-room box are disabled.
    const bool done = situacao == Realizada;
    group.box->setEnabled(!done);
    btnSalvar->setEnabled(!done);
    chkSalaEspera->setEnabled(!done);
    UpdateButtons();
}

void AppointmentEditor::UpdateButtons()
{
    // Delete and move need a saved appointment (a non-empty ID) that isn't Realizada. Repeat
    // depends only on the state.
    btnExcluir->setEnabled(!edIdAgenda->text().trimmed().isEmpty() && State() != Realizada);
    btnMover->setEnabled(btnExcluir->isEnabled());
    btnRepetir->setEnabled(State() != Realizada);
}

double AppointmentEditor::StandardFee() const
{
    const QString values = m_dac->GetTableValue(QStringLiteral("PARAMETRO"), QStringLiteral("ID_PROFISSIONAL"),
                                                SqlIntegerOrNull(edIdProfissional->text()),
                                                QStringLiteral("VR_CONSULTA"), QStringLiteral("Default"));
    try {
        return SqlNumberFromText(values, 2).toDouble();
    } catch (const std::invalid_argument&) {
        return values.toDouble();   // the engine's own number text ("150.5")
    }
}

void AppointmentEditor::ApplyReasonRule(AppointmentGroup& group)
{
    // The proposed fee depends on the reason, the plan ID and the professional's standard fee,
    // which is read again from PARAMETRO on each call.
    ShowFee(group, ProposedFee(group.motivo(), group.idConvenio(), StandardFee()));
}

bool AppointmentEditor::ReadFee(const AppointmentGroup& group, double& fee)
{
    return ReadFeeBox(group.edVrConsulta, &fee);
}

void AppointmentEditor::ShowFee(AppointmentGroup& group, double value)
{
    if (!group.wholeFee) {
        // Groups without wholeFee show the value through ValueText, with no rounding done here.
        group.edVrConsulta->setText(ValueText(value));
        return;
    }
    // Whole fees are rounded to an integer and written with the Brazilian locale, with negatives
    // in parentheses. For example, -1234.6 rounds to -1235 and shows as that locale's text for
    // 1235 inside parentheses.
    const QString whole = BrazilianLocale().toString(qAbs(qRound64(value)));
    group.edVrConsulta->setText(qRound64(value) < 0 ? QLatin1Char('(') + whole + QLatin1Char(')') : whole);
}

void AppointmentEditor::ShowState(const QString& situacao)
{
    ShowAppointmentState(lbSituacao, situacao);
}

QString AppointmentEditor::State() const { return lbSituacao->text(); }

int AppointmentEditor::IdAgenda() const { return edIdAgenda->text().trimmed().toInt(); }

// The checkbox only switches between Sala de Espera and Pendente; any other state comes from
// loading.
void AppointmentEditor::chkSalaEsperaClick() { ShowState(chkSalaEspera->isChecked() ? SalaDeEspera : Pendente); }

AppointmentRecord AppointmentEditor::BaseRecord() const
{
    AppointmentRecord record;
    // IdAgenda is 0 for an empty ID, because toInt gives 0 for empty text.
    record.idAgenda = IdAgenda();
    record.inicio = m_inicio;
    record.fim = m_fim;
    record.anotacao = m_anotacao;
    record.situacao = State();
    record.idProfissional = edIdProfissional->text().trimmed().toInt();
    return record;
}

void AppointmentEditor::btnSalvarClick()
{
    // BaseRecord carries the common fields. PrepareRecord completes the record, and when it
    // returns false the save is cancelled with nothing written.
    AppointmentRecord record = BaseRecord();
    if (!PrepareRecord(record))
        return;
    try {
        SaveAppointment(*m_dac, record);
    } catch (const SlotTakenError& error) {
        // The day must be rebuilt before another try: back to the agenda.
        ShowException(error);
        close();
        return;
    } catch (const std::exception& error) {
        // Any other error keeps the editor open so the entry can be corrected.
        ShowException(error);
        return;
    }
    // After a save the buttons are updated again, and the editor closes only when m_closeOnSave
    // was set by a found patient.
    AfterSave(record);
    UpdateButtons();
    if (m_closeOnSave)
        close();
}

void AppointmentEditor::btnExcluirClick()
{
    try {
        // When DeleteFromSeries returns true the editor simply stays open. Otherwise a single
        // appointment is deleted after asking, and the editor closes only if the deletion
        // happened.
        if (DeleteFromSeries())
            return;
    } catch (const std::exception& error) {
        ShowException(error);
        return;
    }
    if (AskAndDeleteAppointment(*m_dac, IdAgenda()))
        close();
}

void OpenAgendaEditor(const AgendaEditorRequest& request)
{
    std::unique_ptr<AppointmentEditor> editor;
    // fitIn chooses the fit-in editor class, otherwise the regular one is used. exec runs the
    // editor, and the unique_ptr deletes it when this function returns.
    if (request.fitIn)
        editor = std::make_unique<TfEditarEncaixe>();
    else
        editor = std::make_unique<TfEditarAgenda>();
    editor->SetRequest(request);
    editor->exec();
}
