/*
 * Sets up the editor with a single fit-in group. Its record takes the loaded reason and fee, or
 * the group's reason and fee when a patient name is filled in.
 */
#include "agenda/tfeditarencaixe.h"

#include <QLineEdit>
#include <QPushButton>

TfEditarEncaixe::TfEditarEncaixe(QWidget* parent)
    : AppointmentEditor(QStringLiteral("fEditarEncaixe"), QStringLiteral("Editar Encaixe"), parent)
{
    BuildGroup(Encaixe, QStringLiteral(" Agenda Encaixe "), QStringLiteral("Encaixe"),
               {QStringLiteral("Encaixe-Consulta"), QStringLiteral("Encaixe-Retorno")}, false, true);
    FinishLayout();
    btnRepetir->hide();   // a fit-in is never repeated
}

TfEditarEncaixe::~TfEditarEncaixe() = default;

bool TfEditarEncaixe::PrepareRecord(AppointmentRecord& record)
{
    if (!ValidateControl(Encaixe.edIdPaciente))
        return false;
    // Without a patient name the row keeps the reason and fee it was loaded with.
    record.motivo = m_loadedMotivo.startsWith(QLatin1String("Encaixe")) ? m_loadedMotivo
                                                                         : QStringLiteral("Encaixe-Consulta");
    record.vrConsulta = m_loadedFee;
    if (!Encaixe.noPaciente().isEmpty()) {
        double fee = 0;
        if (!ReadFee(Encaixe, fee))
            return false;
        record.motivo = Encaixe.motivo();
        record.vrConsulta = fee;
    }
    // An "Encaixe-Retorno" always saves fee 0, whichever path set the reason.
    if (record.motivo == QLatin1String("Encaixe-Retorno"))
        record.vrConsulta = 0;
    record.idPaciente = Encaixe.idPaciente().toInt();
    record.idConvenio = Encaixe.idConvenio().toInt();
    return true;
}
