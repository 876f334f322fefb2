/*
 * Search window over the professionals' data set, keyed by ID_PROFISSIONAL, with no register tied
 * in.
 */
#include "registers/tfpesquisarprofissional.h"

#include "data/tfdac.h"

TfPesquisarProfissional::TfPesquisarProfissional(QWidget* parent)
    : TfzPesquisa(QStringLiteral("fPesquisarProfissional"), QStringLiteral("Pesquisar Profissionais"), &TfDAC::DSProfissional, KeyColumn, parent)
{
}
