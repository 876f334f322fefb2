/*
 * Sets up the appointment editor with two groups, the slot's principal appointment and a fit-in,
 * and adapts loading and saving between them. PrepareRecord fills the record from the fit-in group
 * when its patient name is filled in, and otherwise from the principal group.
 */
#include "agenda/tfeditaragenda.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

TfEditarAgenda::TfEditarAgenda(QWidget* parent)
    : AppointmentEditor(QStringLiteral("fEditarAgenda"), QStringLiteral("Editar Agenda"), parent)
{
    BuildGroup(Principal, QStringLiteral(" Agenda Principal "), QStringLiteral("Agenda"),
               {QStringLiteral("Consulta"), QStringLiteral("Retorno")}, true, false);
    BuildGroup(Encaixe, QStringLiteral(" Agenda Encaixe "), QStringLiteral("Encaixe"),
               {QStringLiteral("Encaixe-Consulta"), QStringLiteral("Encaixe-Retorno")}, false, false);
    FinishLayout();
}

TfEditarAgenda::~TfEditarAgenda() = default;

void TfEditarAgenda::AfterLoad()
{
    // An empty appointment id means a free slot: the fit-in group is hidden and the state is set
    // to Pendente.
    if (edIdAgenda->text().trimmed().isEmpty()) {
        Encaixe.box->hide();
        ShowState(QStringLiteral("Pendente"));
        return;
    }
    Encaixe.box->show();
    // The fee shown is the rule's, not the stored one.
    ApplyReasonRule(Principal);
}

bool TfEditarAgenda::PrepareRecord(AppointmentRecord& record)
{
    const bool fitIn = !Encaixe.noPaciente().isEmpty();
    // The slot's own appointment must name its patient, also when only a fit-in is added.
    if (!ValidateControl(Principal.edIdPaciente))
        return false;
    const AppointmentGroup& group = fitIn ? Encaixe : Principal;
    double fee = 0;
    if (!ReadFee(group, fee))
        return false;
    // A fit-in is saved as a new record, with idAgenda 0 and the state just set to Pendente.
    if (fitIn) {
        ShowState(QStringLiteral("Pendente"));
        record.idAgenda = 0;
        record.situacao = State();
    }
    record.motivo = group.motivo();
    record.idPaciente = group.idPaciente().toInt();
    record.idConvenio = group.idConvenio().toInt();
    // Only convenio id "1" carries the fee; any other convenio saves 0.
    record.vrConsulta = group.idConvenio() == QLatin1String("1") ? fee : 0;
    return true;
}

void TfEditarAgenda::AfterSave(const AppointmentRecord& record)
{
    // Only the principal appointment's id is written back, so a saved fit-in leaves the slot's id
    // in the form.
    if (!record.isFitIn())
        edIdAgenda->setText(QString::number(record.idAgenda));
}
