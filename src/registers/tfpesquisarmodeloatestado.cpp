/*
 * Search window over the certificate-template data set, keyed by ID_MODELO_ATESTADO.
 */
#include "registers/tfpesquisarmodeloatestado.h"

#include "data/tfdac.h"
#include "registers/includethroughregister.h"
#include "registers/tfcadastrarmodeloatestado.h"

TfPesquisarModeloAtestado::TfPesquisarModeloAtestado(QWidget* parent)
    : TfzPesquisa(QStringLiteral("fPesquisarModeloAtestado"), QStringLiteral("Pesquisar Modelos de Atestado"), &TfDAC::DSModeloAtestado, KeyColumn, parent)
{
    // OfferNewRow ties the TfCadastrarModeloAtestado register into this search.
    OfferNewRow<TfCadastrarModeloAtestado>(*this);
}
