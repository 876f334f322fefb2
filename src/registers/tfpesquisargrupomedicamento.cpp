#include "registers/tfpesquisargrupomedicamento.h"

#include "data/tfdac.h"

TfPesquisarGrupoMedicamento::TfPesquisarGrupoMedicamento(QWidget* parent)
    : TfzPesquisa(QStringLiteral("fPesquisarGrupoMedicamento"), QStringLiteral("Pesquisar Grupo de Medicamentos"), &TfDAC::DSGrupoMedicamento, KeyColumn, parent)
{
}
