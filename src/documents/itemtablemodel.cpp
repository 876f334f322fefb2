/*
 * Holds an issuing window's items in a MemoryTable and exposes only the visible columns to a
 * QTableView. Each change goes through the model's begin/end or dataChanged notifications, so the
 * grid follows. rowValues and setEveryRow work on every table field, hidden ones included.
 * SizeItemColumns sets the grid's widths from the same column list.
 */
#include "documents/itemtablemodel.h"

#include <QHeaderView>
#include <QTableView>

ItemTableModel::ItemTableModel(const QStringList& fields, const QList<ItemColumn>& visible, QObject* parent)
    : QAbstractTableModel(parent), m_table(fields), m_visible(visible)
{
}

void ItemTableModel::appendRow(const QVariantMap& values)
{
    const int row = m_table.rowCount();
    beginInsertRows({}, row, row);
    m_table.appendRow(values);
    endInsertRows();
}

void ItemTableModel::removeRow(int row)
{
    // Out-of-range rows are ignored.
    if (row < 0 || row >= m_table.rowCount())
        return;
    beginRemoveRows({}, row, row);
    m_table.removeRow(row);
    endRemoveRows();
}

void ItemTableModel::clear()
{
    // An empty table skips the reset, so views are not reset needlessly.
    if (m_table.rowCount() == 0)
        return;
    beginResetModel();
    m_table.clear();
    endResetModel();
}

void ItemTableModel::setRows(const QList<QVariantMap>& rows)
{
    beginResetModel();
    m_table.clear();
    for (const QVariantMap& row : rows)
        m_table.appendRow(row);
    endResetModel();
}

void ItemTableModel::setEveryRow(const QString& field, const QVariant& value)
{
    for (int row = 0; row < m_table.rowCount(); ++row)
        m_table.setValue(row, field, value);
    // One dataChanged spans every visible cell, since the written field may be any column, or one
    // that is not shown.
    if (m_table.rowCount() > 0)
        emit dataChanged(index(0, 0), index(m_table.rowCount() - 1, columnCount() - 1));
}

QVariantMap ItemTableModel::rowValues(int row) const
{
    QVariantMap values;
    // Every field of the table is included, not only the visible ones, so the row can be put back
    // into the item fields whole.
    for (const QString& field : m_table.columns())
        values.insert(field, m_table.value(row, field));
    return values;
}

int ItemTableModel::findRow(const QString& field, const QString& text) const
{
    for (int row = 0; row < m_table.rowCount(); ++row)
        if (m_table.value(row, field).toString().trimmed() == text.trimmed())
            return row;
    return -1;
}

int ItemTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : m_table.rowCount();
}

int ItemTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_visible.size());
}

QVariant ItemTableModel::data(const QModelIndex& index, int role) const
{
    // The tooltip shows the same value as the cell.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return m_table.value(index.row(), m_visible.at(index.column()).field);
}

QVariant ItemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_visible.size() ? QVariant(m_visible.at(section).title) : QVariant();
    // Rows are numbered from 1, so section 0 shows 1.
    return section + 1;
}

void SizeItemColumns(QTableView* grid, const ItemTableModel& model)
{
    QHeaderView* header = grid->horizontalHeader();
    const QList<ItemColumn>& columns = model.visibleColumns();
    // The last column stretches unless some column is marked takesFreeWidth, and then the last
    // marked one wins. With three columns and none marked, column 2 stretches.
    int widest = int(columns.size()) - 1;
    for (int column = 0; column < columns.size(); ++column) {
        // Each column gets at least its title's width plus 24 pixels: a 40-pixel width with a
        // 70-pixel title becomes 94.
        grid->setColumnWidth(column, qMax(columns.at(column).width,
                                          header->fontMetrics().horizontalAdvance(columns.at(column).title) + 24));
        if (columns.at(column).takesFreeWidth)
            widest = column;
    }
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(60);
    // With no columns, widest is -1 and nothing stretches.
    if (widest >= 0)
        header->setSectionResizeMode(widest, QHeaderView::Stretch);
}
