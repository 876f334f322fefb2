#include "registers/tfpesquisarespecialidade.h"

#include "data/tfdac.h"

TfPesquisarEspecialidade::TfPesquisarEspecialidade(QWidget* parent)
    : TfzPesquisa(QStringLiteral("fPesquisarEspecialidade"), QStringLiteral("Pesquisar Especialidades"), &TfDAC::DSEspecialidade, KeyColumn, parent)
{
}
