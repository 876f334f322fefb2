#include "documents/tfrptprofissionalagenda.h"

#include "data/tfdac.h"
#include "documents/tfreports.h"
#include "forms/idlookup.h"

#include <QLineEdit>
#include "registers/tfpesquisarprofissional.h"

// Binds the shared agenda listing to the professional lookup, which fills the name box from NOME,
// and to the ProfissionalAgenda report. The period keeps the base default.
TfRptProfissionalAgenda::TfRptProfissionalAgenda(QWidget* parent)
    : TfRptAgendaListing(QStringLiteral("fRptProfissionalAgenda"), QStringLiteral("Lista Profissional / Agenda"),
                         QStringLiteral("ID Profissional"), parent)
{
    // Uses the same help context as the Lista de Ligações window.
    HelpContext = 281;
    setLookup(AttachIdLookup<TfPesquisarProfissional>(edId(), QStringLiteral("NOME"), {edNome()}, module()));
}

QString TfRptProfissionalAgenda::Listing(const QString& id, const QString& start, const QString& end, int copies)
{
    // The base form's format, dialog flag and copies pass through as they were set by the button.
    return Reports().ProfissionalAgenda(id, start, end, QString(), FFormato, FDialogar, copies);
}
