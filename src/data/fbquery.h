#pragma once
// A statement prepared on a transaction: positional "?" parameters bound from
// QVariants, and for selects a cursor whose rows are read one at a time.
// NULL is an invalid QVariant both ways. Text blobs read as QString, binary
// blobs as QByteArray.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
}
class FbTransaction;

struct FbColumn {
    QString name;       // the name the statement gives it (alias)
    QString field;      // the column it comes from, when it comes from one
    QString relation;   // the table of that column
    unsigned type = 0;  // SQL_xxx of the message
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

class FbQuery {
public:
    explicit FbQuery(FbTransaction& transaction);
    ~FbQuery();
    FbQuery(const FbQuery&) = delete;
    FbQuery& operator=(const FbQuery&) = delete;

    void prepare(const QString& sql);     // throws FbError / TextEncodingError
    const QString& sql() const { return m_sql; }
    // Keeps a text without preparing it (a multi-statement command text).
    void setSql(const QString& sql) { release(); m_sql = sql; }
    bool isPrepared() const { return m_statement != nullptr; }
    bool returnsRows() const;
    // The engine's plan of the prepared statement ("PLAN JOIN (A ORDER PK_PACIENTE, ...)").
    QString plan() const;

    void setParams(const QVariantList& params);
    void execute();                       // starts the transaction when needed
    void open();
    bool next();                          // false after the last row
    void close();
    bool isOpen() const { return m_cursor != nullptr; }

    const QList<FbColumn>& columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int indexOf(const QString& name) const;   // -1 when absent (case-insensitive)
    QVariant value(int column) const;
    QVariant value(const QString& name) const;
    QVariantList row() const;

    FbTransaction& transaction() const { return m_transaction; }

    // Statements prepared by this process so far (the benchmarks count them).
    static quint64 PreparedCount();

private:
    void release();
    void buildInputMessage();
    QVariant decode(int column) const;

    FbTransaction& m_transaction;
    QString m_sql;
    Firebird::IStatement* m_statement = nullptr;
    Firebird::IResultSet* m_cursor = nullptr;
    Firebird::IMessageMetadata* m_outMeta = nullptr;
    Firebird::IMessageMetadata* m_inMeta = nullptr;
    QByteArray m_outBuffer;
    QByteArray m_inBuffer;
    QVariantList m_params;
    QList<FbColumn> m_columns;
    QVector<QVariant> m_current;
};
