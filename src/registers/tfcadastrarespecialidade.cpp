/*
 * Builds the specialty window on the catalogue register: a key field and a name of at most 60
 * characters, set as the first field.
 */
#include "registers/tfcadastrarespecialidade.h"

#include <QLineEdit>

TfCadastrarEspecialidade::TfCadastrarEspecialidade(QWidget* parent)
    : CatalogueRegister(QStringLiteral("fCadastrarEspecialidade"), QStringLiteral("Cadastrar Especialidades"), 150,
                        &TfDAC::DSEspecialidade, QStringLiteral("ESPECIALIDADE"), QStringLiteral("ID_ESPECIALIDADE"),
                        parent)
{
    addKeyField(QStringLiteral("ID Especialidade"));
    QLineEdit* name = addLineEdit(QStringLiteral("Nome"), QStringLiteral("NOME"), -1);
    name->setMaxLength(60);
    setFirstField(name);
    setColumnLayout({100, 250});
}

