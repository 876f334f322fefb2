#include "registers/tfpesquisarconvenio.h"

#include "data/tfdac.h"

TfPesquisarConvenio::TfPesquisarConvenio(QWidget* parent)
    : TfzPesquisa(QStringLiteral("fPesquisarConvenio"), QStringLiteral("Pesquisar Convênios"), &TfDAC::DSConvenio, KeyColumn, parent)
{
}
