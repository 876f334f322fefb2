#pragma once
// A named data set: its SQL (windows append WHERE and ORDER BY), rows fetched
// lazily from a cursor of its own, a current row, and an edit buffer that post
// writes to the update table by key in the module's update transaction.
// Read-only (joined) fields are never written.
#include "data/datasetdefinitions.h"

#include <QObject>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class TfxDAC;
class FbQuery;
class FbTransaction;

class DataSetError : public std::runtime_error {
public:
    explicit DataSetError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    DataSet(TfxDAC& module, DataSetDef definition, QObject* parent = nullptr);
    ~DataSet() override;

    const DataSetDef& definition() const { return m_definition; }
    QString name() const { return m_definition.name; }
    QString sql() const { return m_sql; }
    void setSql(const QString& sql) { m_sql = sql; }   // base SQL by default

    void open();
    void close();
    void refresh() { close(); open(); }
    bool isOpen() const { return m_state != State::Inactive; }
    // The engine's plan for the SQL as open() runs it.
    QString plan() const;
    State state() const { return m_state; }

    // Rows read so far; more arrive with fetchMore.
    int rowCount() const { return int(m_rows.size()); }
    bool canFetchMore() const;
    int fetchMore(int count = 256);
    void fetchAll();
    bool isEmpty() const { return m_rows.isEmpty() && !canFetchMore(); }

    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef& field(int column) const { return m_fields.at(column); }
    QString fieldName(int column) const { return m_fields.at(column).name; }
    int fieldIndex(const QString& name) const;
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& name) const { return value(row, fieldIndex(name)); }

    // Current row (or the edit buffer while editing or inserting).
    int recNo() const { return m_current; }
    void setRecNo(int row);
    QVariant fieldValue(const QString& name) const;
    void setFieldValue(const QString& name, const QVariant& value);
    bool locate(const QStringList& fields, const QVariantList& values);

    void edit();
    void append();
    void cancel();
    void post();            // writes in the update transaction; the caller commits
    void deleteRecord();    // likewise

    std::function<void(DataSet&)> beforePost;
    // Called after a row was written, in the same update transaction, with the
    // written row's values (the deleted row's for a delete).
    enum class Write { Inserted, Updated, Deleted };
    using FieldReader = std::function<QVariant(const QString&)>;
    std::function<void(DataSet&, Write, const FieldReader&)> afterWrite;

signals:
    void rowsAppended(int first, int last);
    void rowChanged(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void reset();
    void stateChanged();

private:
    void buildFields();
    void closeCursor();
    void setState(State state);
    QVector<QVariant> keyValuesOf(const QVector<QVariant>& row) const;
    bool isWritable(const FieldDef& field) const;

    TfxDAC& m_module;
    DataSetDef m_definition;
    QString m_sql;
    QList<FieldDef> m_fields;
    QVector<int> m_queryColumn;   // query column of each field
    QVector<QVector<QVariant>> m_rows;
    std::unique_ptr<FbTransaction> m_readTransaction;
    std::unique_ptr<FbQuery> m_cursor;
    int m_current = -1;
    State m_state = State::Inactive;
    QVector<QVariant> m_buffer;
};
