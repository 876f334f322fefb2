/*
 * The issuing window for prescriptions. Its header holds the type, the validity in days and the
 * base window's professional, patient, agenda and date. Its item panel holds one medication at a
 * time: the ID lookup fills the name, presentation, use, form and both dosages, and the user adds
 * quantity, duration and recommendation. ItemFromFields and ItemToFields carry an item between
 * these fields and a grid row, and PreviewLines renders each row for the preview. Saving builds
 * one header and one value list per grid row, in the placeholder order of SaveStatements.
 */
#include "documents/tfemitirreceita2.h"

#include "documents/documenttexts.h"
#include "documents/reportmodules.h"
#include "documents/tfreports.h"
#include "forms/fieldrules.h"
#include "forms/idlookup.h"
#include "forms/readonlybox.h"
#include "registers/tfpesquisarmedicamento.h"

#include "data/tfdac.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Columns of the item rows. They include the prescription's own columns (TIPO, DATA, VALIDADE and
// the keys) besides the medication's.
const QStringList ItemFields{
    QStringLiteral("ID_RECEITA"),     QStringLiteral("USO"),         QStringLiteral("APRESENTACAO"),
    QStringLiteral("NO_MEDICAMENTO"), QStringLiteral("POSOLOGIA"),   QStringLiteral("DURACAO"),
    QStringLiteral("RECOMENDACAO"),   QStringLiteral("FORMA"),       QStringLiteral("TIPO"),
    QStringLiteral("DATA"),           QStringLiteral("VALIDADE"),    QStringLiteral("ID_PROFISSIONAL"),
    QStringLiteral("ID_PACIENTE"),    QStringLiteral("ID_MEDICAMENTO"), QStringLiteral("ID_AGENDA"),
    QStringLiteral("QUANTIDADE")};

// Only four item columns are shown in the grid, each 150 wide.
const QList<ItemColumn> GridColumns{{QStringLiteral("NO_MEDICAMENTO"), QStringLiteral("Nome"), 150},
                                    {QStringLiteral("POSOLOGIA"), QStringLiteral("Posologia"), 150},
                                    {QStringLiteral("DURACAO"), QStringLiteral("Duração"), 150},
                                    {QStringLiteral("RECOMENDACAO"), QStringLiteral("Recomendação"), 150}};

// ID_MEDICAMENTO is the item key given to the base window, along with the message used for a
// medication already in the list.
IssuingWindow::Texts PrescriptionTexts()
{
    IssuingWindow::Texts texts;
    texts.windowName = QStringLiteral("fEmitirReceita2");
    texts.caption = QStringLiteral("Emitir Receitas");
    texts.helpContext = 221;
    texts.firstPage = QStringLiteral("Prescrição");
    texts.previewPage = QStringLiteral("Visão Prévia da Receita");
    texts.generatedLabel = QStringLiteral("Receitas Geradas");
    texts.currentButton = QStringLiteral("Visualizar Receita Corrente");
    texts.generatedButton = QStringLiteral("Visualizar Receita Gerada");
    texts.includeButton = QStringLiteral("Incluir Medicamento");
    texts.itemKeyField = QStringLiteral("ID_MEDICAMENTO");
    texts.duplicateMessage = QStringLiteral("Medicamento %1 já está na lista!");
    texts.emptyGridMessage = QStringLiteral("A receita não tem medicamentos: inclua ao menos um antes de salvar.");
    texts.dataSetName = QStringLiteral("DSReceita");
    texts.keyColumn = QStringLiteral("ID_RECEITA");
    texts.basePrefix = QStringLiteral("Receita_");
    return texts;
}

QLineEdit* TextBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QString Text(const QVariantMap& row, const char* field)
{
    // A missing or null field gives an empty string.
    return row.value(QString::fromLatin1(field)).toString();
}

} // namespace

TfEmitirReceita2::TfEmitirReceita2(QWidget* parent) : IssuingWindow(PrescriptionTexts(), ItemFields, GridColumns, parent)
{
    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(QStringLiteral("cbTipo"));
    // Editable, so a type other than Normal or Especial can be typed.
    m_tipo->setEditable(true);
    m_tipo->addItems({QStringLiteral("Normal"), QStringLiteral("Especial")});
    m_tipo->setCurrentIndex(0);
    SetHint(m_tipo, QStringLiteral("ID Tipo;Obrigatório"));
    m_validade = new QSpinBox(this);
    m_validade->setObjectName(QStringLiteral("edValidade"));
    m_validade->setRange(0, 32767);
    m_validade->setGroupSeparatorShown(true);
    // New prescriptions start with a validity of 30 days.
    m_validade->setValue(30);
    SetHint(m_validade, QStringLiteral("Validade (dias);Obrigatório"));
    addHeaderRow(QStringLiteral("Tipo de Receita"), {m_tipo});
    addHeaderRow(QStringLiteral("Validade (dias)"), {m_validade});

    QGridLayout* items = itemLayout();
    QWidget* panel = items->parentWidget();
    m_idMedicamento = TextBox(panel, QStringLiteral("edIdMedicamento"), 10);
    m_idMedicamento->setMaximumWidth(110);
    SetHint(m_idMedicamento, QStringLiteral("ID Medicamento"));
    m_noMedicamento = ReadOnlyBox(panel);
    m_apresentacao = ReadOnlyBox(panel);
    m_uso = TextBox(panel, QStringLiteral("edUso"), 80);
    m_forma = TextBox(panel, QStringLiteral("edForma"), 80);
    // What the pharmacy hands over, in figures (printed in words as well); 0: not said.
    m_quantidade = new QSpinBox(panel);
    m_quantidade->setObjectName(QStringLiteral("edQuantidade"));
    m_quantidade->setRange(0, 9999);
    // A single space is shown for 0, so an unset quantity appears blank.
    m_quantidade->setSpecialValueText(QStringLiteral(" "));
    m_quantidade->setMaximumWidth(110);
    m_posologia = new QComboBox(panel);
    m_posologia->setObjectName(QStringLiteral("cbPosologia"));
    m_posologia->setEditable(true);
    m_duracao = TextBox(panel, QStringLiteral("edDuracao"), 80);
    m_recomendacao = TextBox(panel, QStringLiteral("edRecomendacao"), 100);
    // Where the medication's two dosages arrive before they fill the dosage list.
    m_adultDosage = new QLineEdit(this);
    m_childDosage = new QLineEdit(this);
    m_adultDosage->hide();
    m_childDosage->hide();

    int line = 0;
    const auto row = [&](const QString& label, QWidget* first, QWidget* second = nullptr) {
        items->addWidget(new QLabel(label, panel), line, 0);
        if (second) {
            items->addWidget(first, line, 1);
            items->addWidget(second, line, 2);
        } else {
            items->addWidget(first, line, 1, 1, 2);
        }
        ++line;
    };
    row(QStringLiteral("ID Medicamento"), m_idMedicamento, m_noMedicamento);
    row(QStringLiteral("Apresentação"), m_apresentacao);
    row(QStringLiteral("Uso"), m_uso);
    row(QStringLiteral("Forma"), m_forma);
    row(QStringLiteral("Quantidade"), m_quantidade);
    row(QStringLiteral("Posologia"), m_posologia);
    row(QStringLiteral("Duração"), m_duracao);
    row(QStringLiteral("Recomendação"), m_recomendacao);

    // Lookup columns and widgets pair up in order; the last two dosages land in the hidden boxes.
    auto* lookup = AttachIdLookup<TfPesquisarMedicamento>(
        m_idMedicamento, QStringLiteral("NOME;APRESENTACAO;USO;FORMA;POSOLOGIA_ADULTO;POSOLOGIA_CRIANCA"),
        {m_noMedicamento, m_apresentacao, m_uso, m_forma, m_adultDosage, m_childDosage}, &module());
    connect(lookup, &IdLookup::lookedUp, this, [this](bool found) {
        // Runs only for a found medication with a key, so clearing the key leaves the dosage list
        // alone.
        if (found && !m_idMedicamento->text().trimmed().isEmpty())
            ShowDosages();
    });
}

void TfEmitirReceita2::ShowDosages()
{
    // The list is replaced with the adult dosage, then the child one, and the adult one is
    // selected. An empty dosage still takes a slot.
    m_posologia->clear();
    m_posologia->addItems({m_adultDosage->text(), m_childDosage->text()});
    m_posologia->setCurrentIndex(0);
}

QWidget* TfEmitirReceita2::HeaderFocus() const
{
    return m_tipo;
}

QWidget* TfEmitirReceita2::AfterSaveFocus() const
{
    return m_tipo;
}

QVariantMap TfEmitirReceita2::ItemFromFields() const
{
    return {{QStringLiteral("ID_MEDICAMENTO"), KeyValue(m_idMedicamento)},
            {QStringLiteral("NO_MEDICAMENTO"), m_noMedicamento->text()},
            {QStringLiteral("APRESENTACAO"), m_apresentacao->text()},
            {QStringLiteral("USO"), m_uso->text()},
            {QStringLiteral("FORMA"), m_forma->text()},
            {QStringLiteral("QUANTIDADE"), m_quantidade->value() > 0 ? QVariant(m_quantidade->value()) : QVariant()},
            {QStringLiteral("POSOLOGIA"), m_posologia->currentText()},
            {QStringLiteral("DURACAO"), m_duracao->text()},
            {QStringLiteral("RECOMENDACAO"), m_recomendacao->text()}};
}

void TfEmitirReceita2::ClearItemFields()
{
    // The base clears its fields first, then the dosage list and quantity are reset here.
    IssuingWindow::ClearItemFields();
    // The dosages belong to the medication just cleared.
    m_posologia->clear();
    m_quantidade->setValue(0);
}

void TfEmitirReceita2::ItemToFields(const QVariantMap& row)
{
    m_idMedicamento->setText(Text(row, "ID_MEDICAMENTO"));
    m_noMedicamento->setText(Text(row, "NO_MEDICAMENTO"));
    m_apresentacao->setText(Text(row, "APRESENTACAO"));
    m_uso->setText(Text(row, "USO"));
    m_forma->setText(Text(row, "FORMA"));
    // A null quantity reads as an empty string, toInt gives 0, and the spin box shows blank again.
    m_quantidade->setValue(Text(row, "QUANTIDADE").toInt());
    // The combo is editable, so a dosage not in the list is still restored as typed.
    m_posologia->setCurrentText(Text(row, "POSOLOGIA"));
    m_duracao->setText(Text(row, "DURACAO"));
    m_recomendacao->setText(Text(row, "RECOMENDACAO"));
}

QVariantMap TfEmitirReceita2::HeaderValues() const
{
    // DATA here is the date box's trimmed text, while DocumentToSave stores WindowDate as a date
    // or null.
    return {{QStringLiteral("TIPO"), m_tipo->currentText().trimmed()},
            {QStringLiteral("DATA"), edData()->text().trimmed()},
            {QStringLiteral("VALIDADE"), m_validade->value()},
            {QStringLiteral("ID_PROFISSIONAL"), KeyValue(edIdProfissional())},
            {QStringLiteral("ID_PACIENTE"), KeyValue(edIdPaciente())},
            {QStringLiteral("ID_AGENDA"), KeyValue(edIdAgenda())}};
}

QStringList TfEmitirReceita2::PreviewLines(const QVariantMap& row) const
{
    QStringList lines{Text(row, "NO_MEDICAMENTO"), Text(row, "POSOLOGIA")};
    // The name and dosage lines are always present, even when empty. Dispensing, duration and
    // recommendation lines appear only when non-empty.
    const QString dispensing = DispensingText(Text(row, "APRESENTACAO"), Text(row, "FORMA"), row.value("QUANTIDADE"));
    if (!dispensing.isEmpty())
        lines << dispensing;
    if (!Text(row, "DURACAO").isEmpty())
        lines << Text(row, "DURACAO");
    if (!Text(row, "RECOMENDACAO").isEmpty())
        lines << Text(row, "RECOMENDACAO");
    return lines;
}

bool TfEmitirReceita2::CheckHeader()
{
    // The professional too: a prescription without its professional could not be stored.
    return ValidateEach({m_tipo, m_validade, edIdProfissional(), edIdPaciente()});
}

IssuedDocumentStatements TfEmitirReceita2::SaveStatements() const
{
    // The item insert has 11 placeholders. The first two (ID_RECEITA, ID_ITEM_RECEITA) are not
    // part of the nine values DocumentToSave builds per item; the header insert likewise leaves
    // ID_RECEITA out of its six values.
    return {QStringLiteral(" select max(ID_RECEITA) from RECEITA "),
            QStringLiteral("insert into RECEITA (ID_RECEITA, TIPO, DATA, VALIDADE, ID_PROFISSIONAL, ID_PACIENTE, "
                           "ID_AGENDA) values (?, ?, ?, ?, ?, ?, ?)"),
            QStringLiteral("insert into ITEM_RECEITA (ID_RECEITA, ID_ITEM_RECEITA, POSOLOGIA, DURACAO, RECOMENDACAO, "
                           "ID_MEDICAMENTO, NO_MEDICAMENTO, APRESENTACAO, USO, FORMA, QUANTIDADE) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")};
}

IssuedDocument TfEmitirReceita2::DocumentToSave() const
{
    IssuedDocument document;
    document.patientId = KeyValue(edIdPaciente()).toString();
    const QDate date = WindowDate();
    // Six header values in the order TIPO, DATA, VALIDADE and the three keys; an invalid date
    // becomes null.
    document.header = {m_tipo->currentText().trimmed(), date.isValid() ? QVariant(date) : QVariant(),
                       m_validade->value(), KeyValue(edIdProfissional()), KeyValue(edIdPaciente()),
                       KeyValue(edIdAgenda())};
    const ItemTableModel& grid = items();
    // Items are saved in grid order, with values in the order of the item insert from POSOLOGIA to
    // QUANTIDADE.
    for (int row = 0; row < grid.rowCount(); ++row) {
        const QVariantMap item = grid.rowValues(row);
        document.items << QVariantList{item.value(QStringLiteral("POSOLOGIA")),
                                       item.value(QStringLiteral("DURACAO")),
                                       item.value(QStringLiteral("RECOMENDACAO")),
                                       item.value(QStringLiteral("ID_MEDICAMENTO")),
                                       item.value(QStringLiteral("NO_MEDICAMENTO")),
                                       item.value(QStringLiteral("APRESENTACAO")),
                                       item.value(QStringLiteral("USO")),
                                       item.value(QStringLiteral("FORMA")),
                                       item.value(QStringLiteral("QUANTIDADE"))};
    }
    return document;
}

void TfEmitirReceita2::PrintDocument(const ReportDataSet* rows, const QString& key, const QString& baseName)
{
    // Either in-memory rows or a saved key reaches the report, as the base window chooses.
    ProgramReports().Receita(rows, key, QString(), baseName, QStringLiteral("frx"), true, 0);
}
