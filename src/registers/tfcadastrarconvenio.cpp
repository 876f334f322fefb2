/*
 * Builds the insurance-plan window on the catalogue register: a key field, the ANS registry, short
 * and long names, and a situation bound to CONVENIO's SITUACAO. The two refusal overrides single
 * out plan 1, returning a message only when the current key is exactly "1" and an empty string
 * otherwise.
 */
#include "registers/tfcadastrarconvenio.h"

#include <QComboBox>
#include <QLineEdit>

TfCadastrarConvenio::TfCadastrarConvenio(QWidget* parent)
    : CatalogueRegister(QStringLiteral("fCadastrarConvenio"), QStringLiteral("Cadastrar Convênios"), 140,
                        &TfDAC::DSConvenio, QStringLiteral("CONVENIO"), QStringLiteral("ID_CONVENIO"), parent)
{
    addKeyField(QStringLiteral("ID Convênio"));
    setFirstField(addLineEdit(QStringLiteral("Registro ANS"), QStringLiteral("ANS")));
    addLineEdit(QStringLiteral("Nome Curto"), QStringLiteral("NOME_CURTO"));
    addLineEdit(QStringLiteral("Nome Longo"), QStringLiteral("NOME_LONGO"));
    // The combo is editable, so a situation other than the three offered can be typed, up to 10
    // characters.
    auto* situation = new QComboBox;
    situation->setEditable(true);
    situation->addItems({QStringLiteral("Ativo"), QStringLiteral("Suspenso"), QStringLiteral("Cancelado")});
    situation->lineEdit()->setMaxLength(10);
    addField(QStringLiteral("Situação"), QStringLiteral("SITUACAO"), situation);
    setColumnLayout({80, 80, 80, 80, 80});
}

QString TfCadastrarConvenio::AlterRefusal() const
{
    // The key is compared as text: "1" gets the message, while " 1" or "01" gets the empty string.
    return currentKey() == u"1" ? QStringLiteral("O convênio \"1\" não pode ser alterado!") : QString();
}

QString TfCadastrarConvenio::DeleteRefusal() const
{
    return currentKey() == u"1" ? QStringLiteral("O convênio \"1\" não pode ser excluído!") : QString();
}
