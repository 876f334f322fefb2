#include "registers/tfpesquisarpaciente.h"

#include "data/tfdac.h"

TfPesquisarPaciente::TfPesquisarPaciente(QWidget* parent)
    : TfzPesquisa(QStringLiteral("fPesquisarPaciente"), QStringLiteral("Pesquisar Pacientes"), &TfDAC::DSPaciente, KeyColumn, parent)
{
}
