/*
 * Search window over the medication-group data set, keyed by ID_GRUPO_MEDICAMENTO.
 */
#include "registers/tfpesquisargrupomedicamento.h"

#include "data/tfdac.h"
#include "registers/includethroughregister.h"
#include "registers/tfcadastrargrupomedicamento.h"

TfPesquisarGrupoMedicamento::TfPesquisarGrupoMedicamento(QWidget* parent)
    : TfzPesquisa(QStringLiteral("fPesquisarGrupoMedicamento"), QStringLiteral("Pesquisar Grupo de Medicamentos"), &TfDAC::DSGrupoMedicamento, KeyColumn, parent)
{
    // OfferNewRow ties the TfCadastrarGrupoMedicamento register into this search window.
    OfferNewRow<TfCadastrarGrupoMedicamento>(*this);
}
