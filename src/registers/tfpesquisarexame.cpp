/*
 * Search window over the exam data set, keyed by ID_EXAME.
 */
#include "registers/tfpesquisarexame.h"

#include "data/tfdac.h"
#include "registers/includethroughregister.h"
#include "registers/tfcadastrarexame.h"

TfPesquisarExame::TfPesquisarExame(QWidget* parent)
    : TfzPesquisa(QStringLiteral("fPesquisarExame"), QStringLiteral("Pesquisar Exames"), &TfDAC::DSExame, KeyColumn, parent)
{
    // OfferNewRow ties the TfCadastrarExame register into this search.
    OfferNewRow<TfCadastrarExame>(*this);
}
