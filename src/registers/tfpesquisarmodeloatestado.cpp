#include "registers/tfpesquisarmodeloatestado.h"

#include "data/tfdac.h"

TfPesquisarModeloAtestado::TfPesquisarModeloAtestado(QWidget* parent)
    : TfzPesquisa(QStringLiteral("fPesquisarModeloAtestado"), QStringLiteral("Pesquisar Modelos de Atestado"), &TfDAC::DSModeloAtestado, KeyColumn, parent)
{
}
