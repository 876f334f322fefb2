/*
 * Implements the item-composing side of an issuing window. Derived classes supply the item fields
 * and the header, while this class keeps the grid model, checks each inclusion, and turns the grid
 * into the preview, the print and the save. Each included row joins the header values with the
 * item fields. Before printing or saving, SyncHeaderIntoRows overwrites every row's header copy
 * with the current header. After a save, both the fields and the grid are emptied for the next
 * document.
 */
#include "documents/issuingwindow.h"

#include "core/formats.h"
#include "core/messageservice.h"
#include "data/tfdac.h"
#include "forms/fieldrules.h"
#include "forms/focusfield.h"
#include "registers/activecontrol.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

IssuingWindow::IssuingWindow(const Texts& texts, const QStringList& itemFields,
                             const QList<ItemColumn>& visibleColumns, QWidget* parent)
    : ConsultationDocumentWindow(texts, parent),
      m_texts(texts),
      m_items(new ItemTableModel(itemFields, visibleColumns, this))
{
    QVBoxLayout* page = firstPageLayout();
    QWidget* composing = page->parentWidget();
    m_itemPanel = new QGroupBox(composing);
    m_itemLayout = new QGridLayout(m_itemPanel);
    // Column 2 of the item block stretches, so a field placed there takes the spare width.
    m_itemLayout->setColumnStretch(2, 1);
    page->addWidget(m_itemPanel);
    auto* itemButtons = new QHBoxLayout;
    m_include = Button(texts.includeButton, composing);
    m_clearFields = Button(QStringLiteral("Limpar Dados"), composing);
    m_clearGrid = Button(QStringLiteral("Limpar Grade"), composing);
    itemButtons->addStretch();
    itemButtons->addWidget(m_include);
    itemButtons->addWidget(m_clearFields);
    itemButtons->addWidget(m_clearGrid);
    page->addLayout(itemButtons);

    m_grid = new QTableView(composing);
    m_grid->setObjectName(QStringLiteral("grdItens"));
    m_grid->setModel(m_items);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    SizeItemColumns(m_grid, *m_items);
    m_grid->setMinimumHeight(110);
    // Stretch factor 1 gives the grid the height left on the page.
    page->addWidget(m_grid, 1);

    m_preview = new QPlainTextEdit(pages());
    m_preview->setReadOnly(true);
    pages()->addTab(m_preview, texts.previewPage);

    connect(m_include, &QPushButton::clicked, this, &IssuingWindow::btnIncluirClick);
    connect(m_clearFields, &QPushButton::clicked, this, &IssuingWindow::btnLimparDadosClick);
    connect(m_clearGrid, &QPushButton::clicked, this, &IssuingWindow::btnLimparGradeClick);
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { GridDoubleClick(index.row()); });
    // Switching tabs rebuilds the preview only when the preview tab becomes current, so it shows
    // the grid as it is at that moment.
    connect(pages(), &QTabWidget::currentChanged, this, &IssuingWindow::ShowPreviewPage);
    resize(720, 600);
}

void IssuingWindow::btnIncluirClick()
{
    // When the active control cannot be cleared, nothing is included.
    if (!ClearActiveControl(this))
        return;
    if (!CheckInclude())
        return;
    const QString key = ItemKeyEdit()->text().trimmed();
    if (key.isEmpty()) {
        // An item without its key could never be saved.
        TfzForm::ShowWarning(MustHaveValueMessage(ResolveFieldRule(HintOf(ItemKeyEdit()), 0, QString()).label));
        FocusForTyping(ItemKeyEdit());
        return;
    }
    // The comparison trims both sides, so " 12" counts as a duplicate of "12".
    if (m_items->findRow(m_texts.itemKeyField, key) >= 0) {
        ShowMessage(m_texts.duplicateMessage.arg(key));
        return;
    }
    // An empty date is filled with today's date before the header is copied into the row.
    if (edData()->text().trimmed().isEmpty())
        edData()->setText(TodayText());
    QVariantMap row = HeaderValues();
    const QVariantMap item = ItemFromFields();
    // Item fields are laid over the header copy; a field present in both takes the item's value.
    for (auto it = item.cbegin(); it != item.cend(); ++it)
        row.insert(it.key(), it.value());
    m_items->appendRow(row);
    m_grid->selectRow(m_items->rowCount() - 1);
    btnLimparDadosClick();
    ItemKeyEdit()->setFocus(Qt::OtherFocusReason);
}

void IssuingWindow::btnLimparDadosClick()
{
    ClearItemFields();
}

void IssuingWindow::ClearItemFields()
{
    TfzForm::ClearPanel(m_itemPanel);
}

void IssuingWindow::btnLimparGradeClick()
{
    m_items->clear();
}

void IssuingWindow::GridDoubleClick(int row)
{
    if (row < 0 || row >= m_items->rowCount())
        return;
    // The row is removed after its values fill the fields, so including it again does not fail the
    // duplicate check.
    ItemToFields(m_items->rowValues(row));
    m_items->removeRow(row);
    ItemKeyEdit()->setFocus(Qt::OtherFocusReason);
}

void IssuingWindow::ShowPreviewPage(int page)
{
    if (pages()->widget(page) != m_preview)
        return;
    QStringList lines;
    for (int row = 0; row < m_items->rowCount(); ++row)
        lines << PreviewLines(m_items->rowValues(row)) << QString();
    m_preview->setPlainText(lines.join(u'\n'));
}

void IssuingWindow::SyncHeaderIntoRows()
{
    // The rows print and save the header as the window shows it now, whatever
    // it was when each item was included.
    const QVariantMap header = HeaderValues();
    for (auto it = header.cbegin(); it != header.cend(); ++it)
        m_items->setEveryRow(it.key(), it.value());
}

void IssuingWindow::PrintCurrent(const QString& baseName)
{
    // An empty grid prints nothing.
    if (m_items->rowCount() == 0)
        return;
    SyncHeaderIntoRows();
    PrintDocument(&m_items->table(), QString(), baseName);
}

void IssuingWindow::PrintSaved(const QString& key, const QString& baseName)
{
    PrintDocument(nullptr, key, baseName);
}

bool IssuingWindow::CheckSave()
{
    // The header is checked before the grid, so its message comes first.
    if (!CheckHeader())
        return false;
    if (m_items->rowCount() == 0) {
        TfzForm::ShowWarning(m_texts.emptyGridMessage);
        FocusForTyping(ItemKeyEdit());
        return false;
    }
    return true;
}

int IssuingWindow::SaveDocument()
{
    // Syncing first means the saved rows carry the header as shown now; the key returned is the
    // one the store saved under.
    SyncHeaderIntoRows();
    return SaveIssuedDocument(module(), SaveStatements(), DocumentToSave());
}

void IssuingWindow::AfterSave()
{
    // Fields and grid are emptied so the next document starts blank.
    ClearItemFields();
    m_items->clear();
}
