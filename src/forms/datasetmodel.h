#pragma once
// A table model over a data set: one column per field (in field order; secret
// fields such as password hashes have none, see IsSecretField), rows
// fetched lazily as the view scrolls. The data set's signals become the model's
// signals; the model keeps its own row and field counts so that every change
// is announced before views see it.
#include "data/dataset.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QImage>
#include <QPointer>

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet* dataSet = nullptr, QObject* parent = nullptr);

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return m_dataSet; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The field shown in a column (columns are the data set's fields).
    const FieldDef* fieldAt(int column) const;

    // The text a cell shows for a stored value.
    static QString DisplayText(const FieldDef& field, const QVariant& value);

private:
    // Pictures of binary cells, decoded once while the rows stay the same.
    QImage picture(const QModelIndex& index) const;
    void resetFromDataSet();
    void onRowsAppended(int first, int last);
    void onRowChanged(int row);
    void onRowAboutToBeRemoved(int row);
    void onRowRemoved(int row);

    QPointer<DataSet> m_dataSet;
    QList<FieldDef> m_fields;
    QList<int> m_sources;   // the data set's column of each shown field
    int m_rows = 0;
    bool m_removing = false;
    bool m_inserting = false;   // a change is being announced
    mutable QCache<quint64, QImage> m_pictures{8 * 1024};   // cost in KiB
};
