#include "registers/tfpesquisarmedicamento.h"

#include "data/tfdac.h"

TfPesquisarMedicamento::TfPesquisarMedicamento(QWidget* parent)
    : TfzPesquisa(QStringLiteral("fPesquisarMedicamento"), QStringLiteral("Pesquisar Medicamentos"), &TfDAC::DSMedicamento, KeyColumn, parent)
{
}
