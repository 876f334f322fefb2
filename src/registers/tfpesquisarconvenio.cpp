/*
 * Search window over the insurance-plan data set, keyed by ID_CONVENIO.
 */
#include "registers/tfpesquisarconvenio.h"

#include "data/tfdac.h"
#include "registers/includethroughregister.h"
#include "registers/tfcadastrarconvenio.h"

TfPesquisarConvenio::TfPesquisarConvenio(QWidget* parent)
    : TfzPesquisa(QStringLiteral("fPesquisarConvenio"), QStringLiteral("Pesquisar Convênios"), &TfDAC::DSConvenio, KeyColumn, parent)
{
    // OfferNewRow ties the TfCadastrarConvenio register into this search.
    OfferNewRow<TfCadastrarConvenio>(*this);
}
