/*
 * Search window over the medication data set, keyed by ID_MEDICAMENTO.
 */
#include "registers/tfpesquisarmedicamento.h"

#include "data/tfdac.h"
#include "registers/includethroughregister.h"
#include "registers/tfcadastrarmedicamento.h"

TfPesquisarMedicamento::TfPesquisarMedicamento(QWidget* parent)
    : TfzPesquisa(QStringLiteral("fPesquisarMedicamento"), QStringLiteral("Pesquisar Medicamentos"), &TfDAC::DSMedicamento, KeyColumn, parent)
{
    // OfferNewRow ties the TfCadastrarMedicamento register into this search window.
    OfferNewRow<TfCadastrarMedicamento>(*this);
}
