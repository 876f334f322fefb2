/*
 * Builds the exam-type window on the catalogue register: a key field and a description bound to
 * EXAME's DESCRICAO, set as the first field.
 */
#include "registers/tfcadastrarexame.h"

#include <QLineEdit>

TfCadastrarExame::TfCadastrarExame(QWidget* parent)
    : CatalogueRegister(QStringLiteral("fCadastrarExame"), QStringLiteral("Cadastrar Exames"), 200, &TfDAC::DSExame,
                        QStringLiteral("EXAME"), QStringLiteral("ID_EXAME"), parent)
{
    addKeyField(QStringLiteral("ID Tipo de Exame"));
    setFirstField(addLineEdit(QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), -1));
}

