#pragma once
// The base of the consultation documents made of numbered items (a
// prescription, an exam request): the derived window's item fields, an
// in-memory grid of the items included so far, a preview page rebuilt from the
// grid, and a save that writes header and items in one unit of work.
#include "documents/consultationdocumentwindow.h"
#include "documents/issueddocumentstore.h"
#include "documents/itemtablemodel.h"

class QPlainTextEdit;
class QTableView;
class ReportDataSet;

class IssuingWindow : public ConsultationDocumentWindow {
    Q_OBJECT
public:
    struct Texts : ConsultationDocumentWindow::Texts {
        QString previewPage;         // "Visão Prévia da Receita"
        QString includeButton;       // "Incluir Medicamento"
        QString itemKeyField;        // "ID_MEDICAMENTO"
        QString duplicateMessage;    // "Medicamento %1 já está na lista!"
        QString emptyGridMessage;    // said when "Salvar" finds no item
    };

    IssuingWindow(const Texts& texts, const QStringList& itemFields, const QList<ItemColumn>& visibleColumns,
                  QWidget* parent = nullptr);

    QPushButton* btnIncluir() const { return m_include; }
    QPushButton* btnLimparDados() const { return m_clearFields; }
    QPushButton* btnLimparGrade() const { return m_clearGrid; }
    QTableView* itemGrid() const { return m_grid; }
    ItemTableModel& items() { return *m_items; }
    const ItemTableModel& items() const { return *m_items; }
    QPlainTextEdit* previewText() const { return m_preview; }

public slots:
    void btnIncluirClick();
    void btnLimparDadosClick();
    void btnLimparGradeClick();
    // Takes the row back into the item fields, to be changed and included again.
    void GridDoubleClick(int row);

protected:
    // The item block, for the derived window's fields.
    QGridLayout* itemLayout() const { return m_itemLayout; }

    virtual QLineEdit* ItemKeyEdit() const = 0;
    // Checks before an item is included (message shown, field focused on failure).
    virtual bool CheckInclude() = 0;
    virtual QVariantMap ItemFromFields() const = 0;
    virtual void ItemToFields(const QVariantMap& row) = 0;
    virtual void ClearItemFields();
    // The header copy every row carries (TIPO, DATA, VALIDADE, the keys), as the window shows it.
    virtual QVariantMap HeaderValues() const = 0;
    virtual QStringList PreviewLines(const QVariantMap& row) const = 0;
    virtual bool CheckHeader() = 0;
    virtual IssuedDocumentStatements SaveStatements() const = 0;
    virtual IssuedDocument DocumentToSave() const = 0;
    // Prints through the binding module: rows (the grid) or nullptr (the saved document `key`).
    virtual void PrintDocument(const ReportDataSet* rows, const QString& key, const QString& baseName) = 0;

    bool CheckSave() override;
    int SaveDocument() override;
    void AfterSave() override;
    void PrintCurrent(const QString& baseName) override;
    void PrintSaved(const QString& key, const QString& baseName) override;

private:
    void ShowPreviewPage(int page);
    void SyncHeaderIntoRows();

    Texts m_texts;
    ItemTableModel* m_items;
    QGridLayout* m_itemLayout = nullptr;
    QWidget* m_itemPanel = nullptr;
    QPushButton* m_include = nullptr;
    QPushButton* m_clearFields = nullptr;
    QPushButton* m_clearGrid = nullptr;
    QTableView* m_grid = nullptr;
    QPlainTextEdit* m_preview = nullptr;
};
