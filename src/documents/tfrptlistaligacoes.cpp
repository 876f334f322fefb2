/*
 * Binds the shared agenda listing to the professional lookup and to the ListaLigacoes report, and
 * on each show sets the period to the next day.
 */
#include "documents/tfrptlistaligacoes.h"

#include "core/formats.h"
#include "data/tfdac.h"
#include "documents/tfreports.h"
#include "forms/idlookup.h"
#include "registers/tfpesquisarprofissional.h"

#include <QLineEdit>

TfRptListaLigacoes::TfRptListaLigacoes(QWidget* parent)
    : TfRptAgendaListing(QStringLiteral("fRptListaLigacoes"), QStringLiteral("Lista de Ligações"),
                         QStringLiteral("ID Profissional"), parent)
{
    HelpContext = 281;
    setLookup(AttachIdLookup<TfPesquisarProfissional>(edId(), QStringLiteral("NOME"), {edNome()}, module()));
}

void TfRptListaLigacoes::FormShow()
{
    // The base runs first, so the dates written below come last and replace its default period.
    TfRptAgendaListing::FormShow();
    // Start and end are the same day, which makes a one-day period.
    const QString tomorrow = DateText(QDate::currentDate().addDays(1));
    edDtInicial()->setText(tomorrow);
    edDtFinal()->setText(tomorrow);
}

QString TfRptListaLigacoes::Listing(const QString& id, const QString& start, const QString& end, int copies)
{
    return Reports().ListaLigacoes(id, start, end, QString(), FFormato, FDialogar, copies);
}
