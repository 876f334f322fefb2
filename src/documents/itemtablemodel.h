#pragma once
// The read-only grid model of an issuing window's items: the visible columns
// of an in-memory table, with their titles.
#include "reports/memorytable.h"

#include <QAbstractTableModel>

struct ItemColumn {
    QString field;
    QString title;
    int width;
};

class ItemTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ItemTableModel(const QStringList& fields, const QList<ItemColumn>& visible, QObject* parent = nullptr);

    const MemoryTable& table() const { return m_table; }
    const QList<ItemColumn>& visibleColumns() const { return m_visible; }

    void appendRow(const QVariantMap& values);
    void removeRow(int row);
    void clear();
    // Replaces every row at once.
    void setRows(const QList<QVariantMap>& rows);
    QVariant value(int row, const QString& field) const { return m_table.value(row, field); }
    // One value written into every row (the header copies the rows carry).
    void setEveryRow(const QString& field, const QVariant& value);
    // Row `row` as a map of every field.
    QVariantMap rowValues(int row) const;
    // The first row whose field holds this text, or -1.
    int findRow(const QString& field, const QString& text) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    MemoryTable m_table;
    QList<ItemColumn> m_visible;
};
