#pragma once
// A read-only list of rows in a window (notices, holidays): whole rows chosen
// one at a time, no row numbers, the last column taking the rest of the width.
#include <QColor>
#include <QStringList>

class QTableWidget;
class QWidget;

QTableWidget* NewListTable(QWidget* parent, const QStringList& headers);

// Writes one row's cells; a valid colour paints its text.
void SetListRow(QTableWidget* table, int row, const QStringList& cells, const QColor& color = {});
