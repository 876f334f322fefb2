/*
 * Builds the location window on the catalogue register: name, CNPJ, street, district, city, a
 * state list, CEP, e-mail, site, two phones and fax. The CNPJ, CEP and phone edits get masks
 * through ApplyEditMask. The constructor sets tags on Incluir and Excluir. The delete refusal
 * returns a message only for key "1".
 */
#include "registers/tfcadastrarlocal.h"

#include "forms/picklists.h"

#include <QComboBox>
#include <QLineEdit>

TfCadastrarLocal::TfCadastrarLocal(QWidget* parent)
    : CatalogueRegister(QStringLiteral("fCadastrarLocal"), QStringLiteral("Cadastrar Local"), 110, &TfDAC::DSLocal,
                        QStringLiteral("LOCAL"), QStringLiteral("ID_LOCAL"), parent)
{
    // Keeps the current width and sets the height to 550 to fit the long form.
    resize(width(), 550);
    addKeyField(QStringLiteral("ID Local"));
    setFirstField(addLineEdit(QStringLiteral("Nome"), QStringLiteral("NOME"), -1));
    ApplyEditMask(addLineEdit(QStringLiteral("CNPJ"), QStringLiteral("CNPJ")), QStringLiteral("CNPJ"));
    addLineEdit(QStringLiteral("Logradouro"), QStringLiteral("LOGRADOURO"));
    addLineEdit(QStringLiteral("Bairro"), QStringLiteral("BAIRRO"));
    addLineEdit(QStringLiteral("Cidade"), QStringLiteral("CIDADE"));
    auto* uf = new QComboBox;
    uf->setEditable(true);
    // The state list is editable but capped at 2 characters, the length of a state code.
    FillStates(uf, true);
    uf->lineEdit()->setMaxLength(2);
    uf->setMaximumWidth(80);
    addField(QStringLiteral("UF"), QStringLiteral("UF"), uf);
    ApplyEditMask(addLineEdit(QStringLiteral("CEP"), QStringLiteral("CEP")), QStringLiteral("CEP"));
    addLineEdit(QStringLiteral("Email"), QStringLiteral("EMAIL"));
    addLineEdit(QStringLiteral("Site"), QStringLiteral("SITE"));
    ApplyEditMask(addLineEdit(QStringLiteral("Telefone 1"), QStringLiteral("TELEFONE_1")), QStringLiteral("FONE"));
    ApplyEditMask(addLineEdit(QStringLiteral("Telefone 2"), QStringLiteral("TELEFONE_2")), QStringLiteral("FONE"));
    ApplyEditMask(addLineEdit(QStringLiteral("FAX"), QStringLiteral("FAX")), QStringLiteral("FONE"));
    setColumnLayout({80, 200, 100, 0, 0, 0, 0, 0, 0, -1, 80, 80, 80});
    setCommandTag(Incluir, -9);
    setCommandTag(Excluir, -9);
}

QString TfCadastrarLocal::DeleteRefusal() const
{
    // The comparison is on text: only a key of exactly "1" is refused, and any other key gets an
    // empty string.
    return currentKey() == u"1" ? QStringLiteral("O local \"1\" não pode ser excluído!") : QString();
}
