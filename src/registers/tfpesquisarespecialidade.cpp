/*
 * Search window over the specialties' data set, keyed by ID_ESPECIALIDADE.
 */
#include "registers/tfpesquisarespecialidade.h"

#include "data/tfdac.h"
#include "registers/includethroughregister.h"
#include "registers/tfcadastrarespecialidade.h"

TfPesquisarEspecialidade::TfPesquisarEspecialidade(QWidget* parent)
    : TfzPesquisa(QStringLiteral("fPesquisarEspecialidade"), QStringLiteral("Pesquisar Especialidades"), &TfDAC::DSEspecialidade, KeyColumn, parent)
{
    // OfferNewRow ties the TfCadastrarEspecialidade register into this search window.
    OfferNewRow<TfCadastrarEspecialidade>(*this);
}
