/*
 * Creates the program's read-only list tables and writes their rows one cell per string,
 * optionally in a text colour.
 */
#include "forms/listtable.h"

#include <QHeaderView>
#include <QTableWidget>

QTableWidget* NewListTable(QWidget* parent, const QStringList& headers)
{
    // One column per header and no rows yet; rows must exist (setRowCount) before SetListRow
    // writes into them.
    auto* table = new QTableWidget(0, int(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void SetListRow(QTableWidget* table, int row, const QStringList& cells, const QColor& color)
{
    for (int column = 0; column < cells.size(); ++column) {
        auto* item = new QTableWidgetItem(cells.at(column));
        // A default-constructed QColor is invalid, so leaving the argument out keeps the table's
        // own text colour.
        if (color.isValid())
            item->setForeground(color);
        table->setItem(row, column, item);
    }
}
