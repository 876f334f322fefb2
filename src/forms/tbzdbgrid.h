#pragma once
// The data grid of registers and search windows: a table view over a data
// set with a sort state per title click (drawn as an arrow), alternate row
// colours, cells drawn by field kind (memo, boolean, picture), per-column widths that survive re-queries,
// and a column chooser opened from the top-left corner cell.
#include "forms/datasetmodel.h"
#include "forms/sortcycle.h"

#include <QColor>
#include <QHash>
#include <QTableView>

class TbzDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TbzDBGrid(QWidget* parent = nullptr);

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return m_model->dataSet(); }
    DataSetModel* dataModel() const { return m_model; }
    const FieldDef* fieldAt(int column) const { return m_model->fieldAt(column); }
    int columnOfField(const QString& fieldName) const;

    // Field tags: -1 keeps a column out of sorting and searching; other
    // values feed the search (alias letter, minimum length).
    void setFieldTag(const QString& fieldName, int tag);
    int fieldTag(int column) const;

    bool AllowSort = true;
    bool ShowSortIndicator = true;
    QColor SortArrowColor;
    bool ShowAllColumns = true;
    bool SelectColumns = false;
    void setZebrine(bool on, const QColor& evenRows = QColor());
    bool zebrine() const { return alternatingRowColors(); }
    int DefaultRowHeight = 17;
    bool ShowMemoText = true;   // memo cells word-wrapped
    bool ShowImages = true;     // binary cells as pictures
    bool ShowBoolean = true;    // boolean cells as check boxes

    SortCycle& sortState() { return m_sort; }
    const SortCycle& sortState() const { return m_sort; }
    // What a title click does: updates the sort state and raises titleClicked.
    void titleClick(int column);

    // Widths in column order, a hidden column as -1; applied again after
    // each re-query of the same columns.
    QList<int> columnWidths() const;
    void setColumnWidths(const QList<int>& widths);
    // The width that shows the column's title and a typical value whole.
    int naturalWidth(int column) const;

    // Column chooser: opens it modally, then applies the marks.
    void selectColumns();
    // Shows the columns whose mark is set (one mark per field, in field order).
    // False, with "Não se pode ocultar todas as colunas!", when none is set.
    bool applyColumnChoice(const QList<bool>& checks);

    // Moves the current cell to the data set's current record.
    void showCurrentRecord();

    // A cell dragged out of the grid carries its text and its column under this type.
    static const char* const ColumnMimeType;

signals:
    void titleClicked(int column);
    void beforeSelectColumns();
    void afterSelectColumns();

protected:
    bool event(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void applyWidths();
    void applyZebraColor();
    void rememberWidths();

    DataSetModel* m_model;
    SortCycle m_sort;
    QHash<QString, int> m_fieldTags;
    QList<int> m_widths;
    QColor m_zebraColor;   // even rows without a visual style
    bool m_hasWidths = false;
};
