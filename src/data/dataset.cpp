/*
 * Keeps one data set's rows in memory and writes an edit buffer back through generated SQL. open()
 * runs the definition's SQL through RunnableSql in a read-only transaction of its own and fetches
 * a first batch. Later rows arrive through fetchMore, and the cursor with its transaction closes
 * as soon as the rows run out. edit() or append() fill m_buffer and setFieldValue changes it.
 * post() and deleteRecord() then run an insert, update or delete by the definition's key fields in
 * the module's update transaction, update the cached rows and signal the views.
 */
#include "data/dataset.h"

#include "data/fbclient.h"
#include "data/fbquery.h"
#include "data/fbtransaction.h"
#include "data/joinorder.h"
#include "data/tfxdac.h"

#include <QDate>
#include <QDateTime>

namespace {

// Gives a field type to a query column the definition does not name. A scaled integer, e.g. a
// SQL_LONG with scale -2 holding 1234 for 12.34, becomes Float. Text blobs (sub-type 1) become
// LongText and other blobs Binary. Every type not listed falls back to Text.
FieldType TypeOfColumn(const FbColumn& column)
{
    switch (column.type) {
    case SQL_SHORT: return column.scale < 0 ? FieldType::Float : FieldType::SmallInt;
    case SQL_LONG:
    case SQL_INT64: return column.scale < 0 ? FieldType::Float : FieldType::Integer;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FieldType::Float;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TIMESTAMP: return FieldType::DateTime;
    case SQL_BOOLEAN: return FieldType::Boolean;
    case SQL_BLOB: return column.subType == 1 ? FieldType::LongText : FieldType::Binary;
    default: return FieldType::Text;
    }
}

bool IsNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

// Compares by string form, so 5 and "5" count as the same value. Two nulls match, and a null never
// matches a non-null. post uses this to skip unchanged columns, and locate uses it to match rows.
bool SameValue(const QVariant& a, const QVariant& b)
{
    if (IsNull(a) || IsNull(b))
        return IsNull(a) == IsNull(b);
    return a.toString() == b.toString();
}

} // namespace

DataSet::DataSet(TfxDAC& module, DataSetDef definition, QObject* parent)
    : QObject(parent), m_module(module), m_definition(std::move(definition)), m_sql(m_definition.sql)
{
}

// Closing can throw from the engine, and an exception leaving a destructor would terminate the
// program, so any error is dropped here.
DataSet::~DataSet()
{
    try {
        closeCursor();
    } catch (...) {
    }
}

void DataSet::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

// close() runs first, so reopening drops the old rows before the new cursor exists. If prepare or
// open throws, the new cursor and read transaction are released and the error passes on while the
// set stays Inactive. The current row becomes 0 only when the first batch brought at least one
// row.
void DataSet::open()
{
    close();
    // Each open cursor reads in a read-only transaction of its own, so committing
    // the module's transactions never cuts a half-read list short.
    m_readTransaction = std::make_unique<FbTransaction>(m_module.ADConnection, FbTransaction::Mode::ReadOnly);
    m_cursor = std::make_unique<FbQuery>(*m_readTransaction);
    try {
        m_cursor->prepare(RunnableSql(m_definition, m_sql));
        m_cursor->open();
    } catch (...) {
        closeCursor();
        throw;
    }
    buildFields();
    m_current = -1;
    setState(State::Browse);
    fetchMore();
    if (!m_rows.isEmpty())
        m_current = 0;
    emit reset();
}

// Builds one field per query column, in query order, and m_queryColumn maps each field to its
// column. A column whose name the definition knows takes that FieldDef whole. Other columns get
// derived values: e.g. a VARCHAR(60) column becomes Text with size 60, and its origin is the
// source field name or, failing that, the column's own name.
void DataSet::buildFields()
{
    m_fields.clear();
    m_queryColumn.clear();
    const QList<FbColumn>& columns = m_cursor->columns();
    for (int i = 0; i < columns.size(); ++i) {
        const FbColumn& column = columns.at(i);
        FieldDef field;
        if (const FieldDef* defined = m_definition.field(column.name)) {
            field = *defined;
        } else {
            field.name = column.name;
            field.type = TypeOfColumn(column);
            field.origin = column.field.isEmpty() ? column.name : column.field;
            field.size = field.type == FieldType::Text ? int(column.length) : 0;
            // A derived column is read-only when it comes from a table other than the update
            // table, compared without regard to case. A column with no source table, such as an
            // expression, stays writable.
            field.readOnly = !column.relation.isEmpty()
                             && column.relation.compare(m_definition.updateTable, Qt::CaseInsensitive) != 0;
        }
        m_fields << field;
        m_queryColumn << i;
    }
}

// Closes the cursor before committing the read-only transaction it reads in. Both pointers are
// then reset, which turns canFetchMore false.
void DataSet::closeCursor()
{
    if (m_cursor) {
        m_cursor->close();
        m_cursor.reset();
    }
    if (m_readTransaction) {
        m_readTransaction->commit();
        m_readTransaction.reset();
    }
}

// reset goes out only if rows were dropped, so closing an empty or already closed set emits at
// most the state change.
void DataSet::close()
{
    closeCursor();
    const bool hadRows = !m_rows.isEmpty();
    m_rows.clear();
    m_buffer.clear();
    m_current = -1;
    setState(State::Inactive);
    if (hadRows)
        emit reset();
}

// Prepares the same SQL open() would run, but in a short transaction of its own, so asking for the
// plan never touches an open cursor or the rows already read.
QString DataSet::plan() const
{
    FbTransaction transaction(m_module.ADConnection, FbTransaction::Mode::ReadOnly);
    FbQuery probe(transaction);
    probe.prepare(RunnableSql(m_definition, m_sql));
    const QString text = probe.plan();
    probe.close();
    transaction.commit();
    return text;
}

bool DataSet::canFetchMore() const { return m_cursor != nullptr && m_cursor->isOpen(); }

// Appends up to count rows to the cache and returns how many came; it returns 0 once the cursor is
// gone. Example: with 300 rows cached and 100 left, fetchMore(256) appends 100 rows, closes the
// cursor and emits rowsAppended(300, 399).
int DataSet::fetchMore(int count)
{
    if (!canFetchMore())
        return 0;
    const int first = rowCount();
    int fetched = 0;
    while (fetched < count) {
        // The end of the result closes the cursor and its transaction at once, so a fully read set
        // keeps neither open.
        if (!m_cursor->next()) {
            closeCursor();
            break;
        }
        QVector<QVariant> row(m_fields.size());
        for (int i = 0; i < m_fields.size(); ++i)
            row[i] = m_cursor->value(m_queryColumn.at(i));
        m_rows.append(row);
        ++fetched;
    }
    if (fetched > 0)
        emit rowsAppended(first, first + fetched - 1);
    return fetched;
}

void DataSet::fetchAll()
{
    while (canFetchMore())
        fetchMore(4096);
}

int DataSet::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant DataSet::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return QVariant();
    return m_rows.at(row).at(column);
}

// Fetches batches until the wanted row is cached or the cursor ends. A row that is still out of
// range, or negative, leaves the current row unchanged.
void DataSet::setRecNo(int row)
{
    while (row >= rowCount() && canFetchMore())
        fetchMore();
    if (row >= 0 && row < rowCount())
        m_current = row;
}

QVariant DataSet::fieldValue(const QString& name) const
{
    const int column = fieldIndex(name);
    if (column < 0)
        return QVariant();
    // While editing or inserting, reads come from the buffer, so the caller sees its own changes
    // before they are posted.
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(column);
    return value(m_current, column);
}

void DataSet::setFieldValue(const QString& name, const QVariant& value)
{
    const int column = fieldIndex(name);
    if (column < 0)
        throw DataSetError(QStringLiteral("Campo \"%1\" não encontrado em %2!").arg(name, m_definition.name));
    if (m_state != State::Edit && m_state != State::Insert)
        throw DataSetError(QStringLiteral("%1 não está em edição!").arg(m_definition.name));
    m_buffer[column] = value;
}

// Walks the cached rows from the top and fetches more on reaching the end. It stops at the first
// row where every listed field matches the value at the same position. A field name the set lacks
// makes every row fail. A missing value counts as null, and an empty field list matches the first
// row.
bool DataSet::locate(const QStringList& fields, const QVariantList& values)
{
    QVector<int> columns;
    for (const QString& name : fields)
        columns << fieldIndex(name.trimmed());
    for (int row = 0;; ++row) {
        if (row >= rowCount()) {
            if (!canFetchMore())
                return false;
            fetchMore();
            if (row >= rowCount())
                return false;
        }
        bool match = true;
        for (int i = 0; i < columns.size() && match; ++i)
            match = columns.at(i) >= 0 && SameValue(m_rows.at(row).at(columns.at(i)), values.value(i));
        if (match) {
            m_current = row;
            return true;
        }
    }
}

// Calling edit while already editing or inserting keeps the current buffer. The buffer starts as a
// copy of the current row, so post can compare each field with its old value.
void DataSet::edit()
{
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_current < 0)
        throw DataSetError(QStringLiteral("Não há registro para editar!"));
    m_buffer = m_rows.at(m_current);
    setState(State::Edit);
}

void DataSet::append()
{
    if (m_state == State::Inactive)
        throw DataSetError(QStringLiteral("%1 não está aberto!").arg(m_definition.name));
    // A new row starts all null, with one slot per field. The current row stays where it was until
    // post appends the new one.
    m_buffer = QVector<QVariant>(m_fields.size());
    setState(State::Insert);
}

void DataSet::cancel()
{
    if (m_state == State::Edit || m_state == State::Insert) {
        m_buffer.clear();
        setState(State::Browse);
    }
}

bool DataSet::isWritable(const FieldDef& field) const { return !field.readOnly; }

QVector<QVariant> DataSet::keyValuesOf(const QVector<QVariant>& row) const
{
    QVector<QVariant> keys;
    for (const QString& key : m_definition.keyFields)
        keys << row.value(fieldIndex(key));
    return keys;
}

// beforePost runs before the required check, so it can still fill fields such as a new key. The
// check skips read-only fields because they are never written.
void DataSet::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (beforePost)
        beforePost(*this);

    for (int i = 0; i < m_fields.size(); ++i) {
        const FieldDef& field = m_fields.at(i);
        if (field.required && !field.readOnly && IsNull(m_buffer.at(i)))
            throw DataSetError(QStringLiteral("O campo \"%1\" deve ser preenchido!").arg(field.displayLabel()));
    }

    QStringList columns;
    QVariantList params;
    const bool inserting = m_state == State::Insert;
    for (int i = 0; i < m_fields.size(); ++i) {
        const FieldDef& field = m_fields.at(i);
        if (!isWritable(field))
            continue;
        // An update sends only the fields whose string form changed. An insert sends every
        // writable field, nulls included.
        if (!inserting && SameValue(m_buffer.at(i), m_rows.at(m_current).at(i)))
            continue;
        columns << field.origin;
        params << m_buffer.at(i);
    }

    QString sql;
    QString keyList = m_definition.keyFields.join(QStringLiteral(", "));
    if (inserting) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        sql = QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(m_definition.updateTable, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    } else if (!columns.isEmpty()) {
        QStringList sets;
        for (const QString& column : columns)
            sets << column + QStringLiteral(" = ?");
        QStringList where;
        for (const QString& key : m_definition.keyFields)
            where << key + QStringLiteral(" = ?");
        // Key parameters follow the SET parameters, in the same order as the placeholders. They
        // come from the cached row, not the buffer, so an edited key still finds the row by its
        // old value.
        for (const QVariant& key : keyValuesOf(m_rows.at(m_current)))
            params << key;
        // Example: editing NOME of a DSMedicamento row with key 7 gives "update MEDICAMENTO set
        // NOME = ? where ID_MEDICAMENTO = ? returning ID_MEDICAMENTO" with params (new name, 7).
        sql = QStringLiteral("update %1 set %2 where %3 returning %4")
                  .arg(m_definition.updateTable, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" and ")),
                       keyList);
    }

    if (!sql.isEmpty()) {
        m_module.StartUpdateTransaction();
        FbQuery command(m_module.ADUpdateTransaction);
        command.prepare(sql);
        command.setParams(params);
        // A null returned key is taken to mean the update found no row. In that case the error
        // leaves the buffer and the Edit state as they were, so the user can cancel or refresh.
        command.execute();
        // Another workstation may have deleted the row meanwhile.
        if (!inserting && IsNull(command.value(0)) && command.columnCount() > 0) {
            throw DataSetError(QStringLiteral("O registro foi excluído ou alterado por outro usuário. "
                                              "Atualize a lista e tente novamente."));
        }
        // The reader answers from the buffer, so afterWrite sees the values just written while the
        // update transaction is still uncommitted.
        if (afterWrite) {
            afterWrite(*this, inserting ? Write::Inserted : Write::Updated,
                       [this](const QString& name) { return m_buffer.value(fieldIndex(name)); });
        }
    }

    // The inserted row goes to the end of the cache, whatever the SQL's order, and becomes
    // current.
    if (inserting) {
        m_rows.append(m_buffer);
        m_current = rowCount() - 1;
        m_buffer.clear();
        setState(State::Browse);
        emit rowsAppended(m_current, m_current);
    } else {
        m_rows[m_current] = m_buffer;
        m_buffer.clear();
        setState(State::Browse);
        emit rowChanged(m_current);
    }
}

// During an insert, deleting only drops the unposted row. Otherwise any edit is cancelled first,
// so the key comes from the cached row; with no current row nothing happens.
void DataSet::deleteRecord()
{
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (m_current < 0 || m_current >= rowCount())
        return;
    QStringList where;
    for (const QString& key : m_definition.keyFields)
        where << key + QStringLiteral(" = ?");
    QVariantList params;
    for (const QVariant& key : keyValuesOf(m_rows.at(m_current)))
        params << key;
    m_module.StartUpdateTransaction();
    FbQuery command(m_module.ADUpdateTransaction);
    command.prepare(QStringLiteral("delete from %1 where %2").arg(m_definition.updateTable, where.join(QStringLiteral(" and "))));
    command.setParams(params);
    command.execute();
    if (afterWrite) {
        // The row is copied into the reader, so the reader stays valid even if kept after the row
        // leaves the cache.
        const QVector<QVariant> row = m_rows.at(m_current);
        afterWrite(*this, Write::Deleted, [this, row](const QString& name) { return row.value(fieldIndex(name)); });
    }

    const int removed = m_current;
    // The index is passed before and after removal. The current index then points at the next row,
    // or moves back one when the last row went, and becomes -1 when no rows remain.
    emit rowAboutToBeRemoved(removed);
    m_rows.removeAt(removed);
    if (m_current >= rowCount())
        m_current = rowCount() - 1;
    emit rowRemoved(removed);
}
