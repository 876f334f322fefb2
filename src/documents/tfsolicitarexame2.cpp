/*
 * Fills the generic issuing window with what is specific to exam requests: the validity spin box
 * in the header, the exam ID, description and recommendation fields for one item, and two grid
 * columns. IssuingWindow calls the overrides to check fields, move an item between the fields and
 * a map, list preview lines, and get the SQL and values to save. A save writes one PEDIDO_EXAME
 * row and one ITEM_PEDIDO_EXAME row per grid row, and printing goes through PedidoExame.
 */
#include "documents/tfsolicitarexame2.h"

#include "documents/reportmodules.h"
#include "documents/tfreports.h"
#include "forms/fieldrules.h"
#include "forms/idlookup.h"
#include "forms/readonlybox.h"
#include "registers/tfpesquisarexame.h"

#include <QDate>
#include "data/tfdac.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// The columns each item row can carry: the request's own header columns as well as the exam's ID,
// description and recommendation.
const QStringList ItemFields{QStringLiteral("ID_PEDIDO_EXAME"), QStringLiteral("ID_EXAME"),
                             QStringLiteral("DATA"),            QStringLiteral("DESCRICAO"),
                             QStringLiteral("RECOMENDACAO"),    QStringLiteral("VALIDADE"),
                             QStringLiteral("ID_PROFISSIONAL"), QStringLiteral("ID_PACIENTE"),
                             QStringLiteral("ID_AGENDA")};

// Only the description and recommendation show in the grid, at widths of 146 and 427.
const QList<ItemColumn> GridColumns{{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 146},
                                    {QStringLiteral("RECOMENDACAO"), QStringLiteral("Recomendação"), 427}};

// The captions, messages and names the generic window uses. duplicateMessage takes the exam ID as
// %1, and basePrefix starts each file base name.
IssuingWindow::Texts ExamRequestTexts()
{
    IssuingWindow::Texts texts;
    texts.windowName = QStringLiteral("fSolicitarExame2");
    texts.caption = QStringLiteral("Solicitar Exames");
    texts.helpContext = 222;
    texts.firstPage = QStringLiteral("Solicitação");
    texts.previewPage = QStringLiteral("Visão Prévia da Solicitação");
    texts.generatedLabel = QStringLiteral("Solicitações Geradas");
    texts.currentButton = QStringLiteral("Visualizar Solicitação Corrente");
    texts.generatedButton = QStringLiteral("Visualizar Solicitação Gerada");
    texts.includeButton = QStringLiteral("Incluir Exame");
    texts.itemKeyField = QStringLiteral("ID_EXAME");
    texts.duplicateMessage = QStringLiteral("Exame %1 já está na lista!");
    texts.emptyGridMessage = QStringLiteral("A solicitação não tem exames: inclua ao menos um antes de salvar.");
    texts.dataSetName = QStringLiteral("DSPedidoExame");
    texts.keyColumn = QStringLiteral("ID_PEDIDO_EXAME");
    texts.basePrefix = QStringLiteral("Pedido_Exame_");
    return texts;
}

} // namespace

TfSolicitarExame2::TfSolicitarExame2(QWidget* parent)
    : IssuingWindow(ExamRequestTexts(), ItemFields, GridColumns, parent)
{
    m_validade = new QSpinBox(this);
    m_validade->setObjectName(QStringLiteral("edValidade"));
    // Validity runs from 0 to 32767 days and starts at 60.
    m_validade->setRange(0, 32767);
    m_validade->setGroupSeparatorShown(true);
    m_validade->setValue(60);
    addHeaderRow(QStringLiteral("Validade (dias)"), {m_validade});

    QGridLayout* items = itemLayout();
    QWidget* panel = items->parentWidget();
    m_idExame = new QLineEdit(panel);
    m_idExame->setObjectName(QStringLiteral("edIdExame"));
    m_idExame->setMaximumWidth(110);
    SetHint(m_idExame, QStringLiteral("ID Exame;Obrigatório"));
    m_descricao = ReadOnlyBox(panel);
    m_recomendacao = new QLineEdit(panel);
    m_recomendacao->setObjectName(QStringLiteral("edRecomendacao"));
    m_recomendacao->setMaxLength(100);
    items->addWidget(new QLabel(QStringLiteral("ID Exame"), panel), 0, 0);
    items->addWidget(m_idExame, 0, 1);
    items->addWidget(m_descricao, 0, 2);
    items->addWidget(new QLabel(QStringLiteral("Recomendação"), panel), 1, 0);
    items->addWidget(m_recomendacao, 1, 1, 1, 2);
    // Choosing an exam fills the read-only description from DESCRICAO, using the base window's
    // module.
    AttachIdLookup<TfPesquisarExame>(m_idExame, QStringLiteral("DESCRICAO"), {m_descricao}, &module());
}

QWidget* TfSolicitarExame2::HeaderFocus() const
{
    return m_validade;
}

QWidget* TfSolicitarExame2::AfterSaveFocus() const
{
    return m_idExame;
}

bool TfSolicitarExame2::CheckInclude()
{
    // All four fields must pass before an exam is added; the exam ID carries the "Obrigatório"
    // hint.
    return ValidateEach({edIdProfissional(), edIdPaciente(), edIdConvenio(), m_idExame});
}

QVariantMap TfSolicitarExame2::ItemFromFields() const
{
    // The exam ID goes in as its KeyValue, and the description and recommendation go in as the
    // text shown.
    return {{QStringLiteral("ID_EXAME"), KeyValue(m_idExame)},
            {QStringLiteral("DESCRICAO"), m_descricao->text()},
            {QStringLiteral("RECOMENDACAO"), m_recomendacao->text()}};
}

void TfSolicitarExame2::ItemToFields(const QVariantMap& row)
{
    m_idExame->setText(row.value(QStringLiteral("ID_EXAME")).toString());
    m_descricao->setText(row.value(QStringLiteral("DESCRICAO")).toString());
    m_recomendacao->setText(row.value(QStringLiteral("RECOMENDACAO")).toString());
}

QVariantMap TfSolicitarExame2::HeaderValues() const
{
    // The date here is the header box's trimmed text. The saved document uses the current date
    // instead.
    return {{QStringLiteral("DATA"), edData()->text().trimmed()},
            {QStringLiteral("VALIDADE"), m_validade->value()},
            {QStringLiteral("ID_PROFISSIONAL"), KeyValue(edIdProfissional())},
            {QStringLiteral("ID_PACIENTE"), KeyValue(edIdPaciente())},
            {QStringLiteral("ID_AGENDA"), KeyValue(edIdAgenda())}};
}

QStringList TfSolicitarExame2::PreviewLines(const QVariantMap& row) const
{
    // The description always gives one line. The recommendation adds a second line only when it is
    // not empty.
    QStringList lines{row.value(QStringLiteral("DESCRICAO")).toString()};
    const QString recommendation = row.value(QStringLiteral("RECOMENDACAO")).toString();
    if (!recommendation.isEmpty())
        lines << recommendation;
    return lines;
}

// Only professional and patient are checked here, not the agreement and exam fields that
// CheckInclude also needs.
bool TfSolicitarExame2::CheckHeader()
{
    // A request is stored with its professional and patient, whatever was changed after the exams were included.
    return ValidateEach({edIdProfissional(), edIdPaciente()});
}

IssuedDocumentStatements TfSolicitarExame2::SaveStatements() const
{
    // The max query, then a header insert with 6 placeholders and an item insert with 5.
    return {QStringLiteral(" select max(ID_PEDIDO_EXAME) from PEDIDO_EXAME "),
            QStringLiteral("insert into PEDIDO_EXAME (ID_PEDIDO_EXAME, DATA, VALIDADE, ID_PROFISSIONAL, ID_PACIENTE, "
                           "ID_AGENDA) values (?, ?, ?, ?, ?, ?)"),
            QStringLiteral("insert into ITEM_PEDIDO_EXAME (ID_PEDIDO_EXAME, ID_ITEM_PEDIDO_EXAME, ID_EXAME, DESCRICAO, "
                           "RECOMENDACAO) values (?, ?, ?, ?, ?)")};
}

IssuedDocument TfSolicitarExame2::DocumentToSave() const
{
    IssuedDocument document;
    // The header values follow the insert's columns after the key: current date, validity,
    // professional, patient and agenda.
    document.patientId = KeyValue(edIdPaciente()).toString();
    // A request carries the day it was saved.
    document.header = {QDate::currentDate(), m_validade->value(), KeyValue(edIdProfissional()),
                       KeyValue(edIdPaciente()), KeyValue(edIdAgenda())};
    // Each grid row supplies the exam ID, description and recommendation, which fill the item
    // insert after its two ID columns.
    for (int row = 0; row < items().rowCount(); ++row) {
        const QVariantMap item = items().rowValues(row);
        document.items << QVariantList{item.value(QStringLiteral("ID_EXAME")), item.value(QStringLiteral("DESCRICAO")),
                                       item.value(QStringLiteral("RECOMENDACAO"))};
    }
    return document;
}

void TfSolicitarExame2::PrintDocument(const ReportDataSet* rows, const QString& key, const QString& baseName)
{
    // Opens in the on-screen preview with the dialog flag on and 0 copies.
    ProgramReports().PedidoExame(rows, key, QString(), baseName, QStringLiteral("frx"), true, 0);
}
