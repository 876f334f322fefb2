/*
 * Builds the medication-group window on the catalogue register with only a key field and a name,
 * bound to GRUPO_MEDICAMENTO's NOME and set as the first field.
 */
#include "registers/tfcadastrargrupomedicamento.h"

#include <QLineEdit>

TfCadastrarGrupoMedicamento::TfCadastrarGrupoMedicamento(QWidget* parent)
    : CatalogueRegister(QStringLiteral("fCadastrarGrupoMedicamento"), QStringLiteral("Cadastrar Grupos de Medicamentos"),
                        120, &TfDAC::DSGrupoMedicamento, QStringLiteral("GRUPO_MEDICAMENTO"),
                        QStringLiteral("ID_GRUPO_MEDICAMENTO"), parent)
{
    addKeyField(QStringLiteral("ID Grupo Medicamento"));
    setFirstField(addLineEdit(QStringLiteral("Nome"), QStringLiteral("NOME"), -1));
}

