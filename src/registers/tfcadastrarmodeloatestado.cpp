/*
 * Builds the certificate-template window: author, purpose and a multi-line text bound to
 * MODELO_ATESTADO, plus a read-only list of the placeholders a text may use. Include and alter
 * both set the author edit's keyEdit property and the first field before calling the base, so the
 * base sees them as it opens the record. Alter resets the property after the base returns. The
 * alter branch and the delete refusal both single out key "1".
 */
#include "registers/tfcadastrarmodeloatestado.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

TfCadastrarModeloAtestado::TfCadastrarModeloAtestado(QWidget* parent)
    : CatalogueRegister(QStringLiteral("fCadastrarModeloAtestado"), QStringLiteral("Cadastrar Modelos de Atestado"), 190,
                        &TfDAC::DSModeloAtestado, QStringLiteral("MODELO_ATESTADO"), QStringLiteral("ID_MODELO_ATESTADO"),
                        parent)
{
    // Keeps the width and makes the window taller to fit the text box and the placeholder list.
    resize(width(), 640);
    addKeyField(QStringLiteral("ID Modelo Atestado"));
    m_author = addLineEdit(QStringLiteral("Autor"), QStringLiteral("AUTOR"), -1);
    m_purpose = addLineEdit(QStringLiteral("Finalidade"), QStringLiteral("FINALIDADE"));
    auto* text = new QPlainTextEdit;
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    addField(QStringLiteral("Texto"), QStringLiteral("TEXTO"), text);
    setFirstField(m_author);

    // The placeholders a template text may hold.
    m_keywords = new QListWidget;
    m_keywords->setObjectName(QStringLiteral("lstPalavrasChave"));
    m_keywords->addItems({
        QStringLiteral("<cpf> (Número do CPF do paciente)"),
        QStringLiteral("<cpf-ou-rg> (Número do CPF ou do RG do paciente, o que existir, nessa ordem)"),
        QStringLiteral("<rg> (Número do RG do paciente)"),
        QStringLiteral("<rg-ou-cpf> (Número do RG ou do CPF do paciente, o que existir, nessa ordem)"),
        QStringLiteral("<finalidade> (Finalidade do atestado)"),
        QStringLiteral("<profissional> (Nome do profissional)"),
        QStringLiteral("<paciente> (Nome do paciente)"),
        QStringLiteral("<quantidade-dias> (Quantidade de dias de atestado)"),
        QStringLiteral("<data-inicial> (Data inicial do repouso)"),
    });
    // With no focus and no selection, the list can only be read, never used to enter data.
    m_keywords->setFocusPolicy(Qt::NoFocus);
    m_keywords->setSelectionMode(QAbstractItemView::NoSelection);
    // Takes the tooltip background and text colours, so the list looks like a hint rather than an
    // input.
    QPalette colors = m_keywords->palette();
    colors.setColor(QPalette::Base, colors.color(QPalette::ToolTipBase));
    colors.setColor(QPalette::Text, colors.color(QPalette::ToolTipText));
    m_keywords->setPalette(colors);
    addRow(QStringLiteral("Palavras-chave"), m_keywords);

    setColumnLayout({80, 250, 150, -1});
}

void TfCadastrarModeloAtestado::btnIncluirClick()
{
    // Clears any keyEdit left from an earlier alteration, so the new template's author can be
    // typed.
    m_author->setProperty("keyEdit", false);
    setFirstField(m_author);
    CatalogueRegister::btnIncluirClick();
}

void TfCadastrarModeloAtestado::btnAlterarClick()
{
    // The seed template keeps its author: "Autor" is read-only exactly while it is altered.
    const bool seed = currentKey() == u"1";
    // Example: key "1" sets keyEdit to true and starts at "Finalidade"; key "7" leaves keyEdit
    // false and starts at "Autor".
    m_author->setProperty("keyEdit", seed);
    setFirstField(seed ? m_purpose : m_author);
    CatalogueRegister::btnAlterarClick();
    // Reset once the base call returns, so keyEdit is true only while the base handles the seed
    // template's alteration.
    m_author->setProperty("keyEdit", false);
}

QString TfCadastrarModeloAtestado::DeleteRefusal() const
{
    // The comparison is on text: only exactly "1" gets the refusal message.
    return currentKey() == u"1" ? QStringLiteral("O modelo \"1\" não pode ser excluído!") : QString();
}
