#include "registers/tfpesquisarexame.h"

#include "data/tfdac.h"

TfPesquisarExame::TfPesquisarExame(QWidget* parent)
    : TfzPesquisa(QStringLiteral("fPesquisarExame"), QStringLiteral("Pesquisar Exames"), &TfDAC::DSExame, KeyColumn, parent)
{
}
