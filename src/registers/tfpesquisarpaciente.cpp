#include "registers/tfpesquisarpaciente.h"

#include "data/tfdac.h"
#include "forms/tbzdbgrid.h"

TfPesquisarPaciente::TfPesquisarPaciente(QWidget* parent)
    : TfzPesquisa(QStringLiteral("fPesquisarPaciente"), QStringLiteral("Pesquisar Pacientes"), &TfDAC::DSPaciente, KeyColumn, parent)
{
    // Every field of the patient at its natural width, but the notices' opt-out, which
    // belongs to the register.
    QList<int> widths(20, 0);
    widths << -1;   // NAO_AVISAR
    grid()->setColumnLayout(widths);
}
