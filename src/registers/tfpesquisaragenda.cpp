/*
 * Search window over the agenda data set, keyed by ID_AGENDA, with nothing added.
 */
#include "registers/tfpesquisaragenda.h"

#include "data/tfdac.h"

TfPesquisarAgenda::TfPesquisarAgenda(QWidget* parent)
    : TfzPesquisa(QStringLiteral("fPesquisarAgenda"), QStringLiteral("Pesquisar Agenda"), &TfDAC::DSAgenda, KeyColumn,
                  parent)
{
}
