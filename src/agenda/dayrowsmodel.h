#pragma once
// The day's rows for a grid: the visible columns of the agenda, each booked
// row painted by its reason and state.
#include "agenda/dayrow.h"

#include <QAbstractTableModel>
#include <QList>

class DayRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { IdAgenda, Inicio, Paciente, Convenio, Contexto, ColumnCount };

    explicit DayRowsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setRows(const QList<DayRow>& rows);
    const QList<DayRow>& rows() const { return m_rows; }
    const DayRow* rowAt(int row) const { return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<DayRow> m_rows;
};
