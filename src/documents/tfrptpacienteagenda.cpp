/*
 * Binds the shared agenda listing to the patient lookup, which fills the name box from NOME, and
 * to the PacienteAgenda report. The period keeps the base default.
 */
#include "documents/tfrptpacienteagenda.h"

#include "data/tfdac.h"
#include "documents/tfreports.h"
#include "forms/idlookup.h"

#include <QLineEdit>
#include "registers/tfpesquisarpaciente.h"

TfRptPacienteAgenda::TfRptPacienteAgenda(QWidget* parent)
    : TfRptAgendaListing(QStringLiteral("fRptPacienteAgenda"), QStringLiteral("Lista Paciente / Agenda"),
                         QStringLiteral("ID Paciente"), parent)
{
    HelpContext = 282;
    setLookup(AttachIdLookup<TfPesquisarPaciente>(edId(), QStringLiteral("NOME"), {edNome()}, module()));
}

QString TfRptPacienteAgenda::Listing(const QString& id, const QString& start, const QString& end, int copies)
{
    // The key, the period and the base form's format, dialog flag and copies pass through
    // unchanged, with an empty fourth argument.
    return Reports().PacienteAgenda(id, start, end, QString(), FFormato, FDialogar, copies);
}
