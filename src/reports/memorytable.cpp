/*
 * Keeps rows of variants in memory under named columns, with an optional sort order given as field
 * names. Sorting is lazy: appends and value changes only mark the table unsorted. The next read,
 * removal or change by row number sorts it stably first, so row numbers always refer to the sorted
 * order.
 */
#include "reports/memorytable.h"

#include <algorithm>

MemoryTable::MemoryTable(const QStringList& columns)
{
    setColumns(columns);
}

void MemoryTable::setColumns(const QStringList& columns)
{
    // New columns invalidate both the stored rows and the sort fields, since their positions no
    // longer match.
    m_columns = columns;
    m_indexFields.clear();
    clear();
}

void MemoryTable::setIndexFieldNames(const QString& fields)
{
    m_indexFields.clear();
    // Names are split on semicolons, trimmed and matched without regard to case. For "NOME; ID",
    // any name that is not a column is silently dropped.
    for (const QString& name : fields.split(u';', Qt::SkipEmptyParts)) {
        const int index = fieldIndex(name.trimmed());
        if (index >= 0)
            m_indexFields.append(index);
    }
    // Fewer than two rows are already in order under any sort.
    m_sorted = m_rows.size() < 2;
}

void MemoryTable::clear()
{
    m_rows.clear();
    m_sorted = true;
}

void MemoryTable::appendRow(const QVariantMap& values)
{
    // Keys that are not columns are ignored, and columns missing from the map stay as null
    // variants.
    QVariantList row(m_columns.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int index = fieldIndex(it.key());
        if (index >= 0)
            row[index] = it.value();
    }
    m_rows.append(row);
    // With no sort fields, rows keep insertion order and the table stays sorted.
    m_sorted = m_indexFields.isEmpty();
}

void MemoryTable::appendRow(const QVariantList& values)
{
    // Extra values are cut off and missing ones are padded with null variants.
    QVariantList row = values.mid(0, m_columns.size());
    row.resize(m_columns.size());
    m_rows.append(row);
    m_sorted = m_indexFields.isEmpty();
}

void MemoryTable::removeRow(int row)
{
    sortIfNeeded();
    if (row >= 0 && row < m_rows.size())
        m_rows.removeAt(row);
}

void MemoryTable::setValue(int row, const QString& field, const QVariant& value)
{
    sortIfNeeded();
    const int column = fieldIndex(field);
    if (row < 0 || row >= m_rows.size() || column < 0)
        return;
    m_rows[row][column] = value;
    // A changed value can move its row once the table is sorted again, so the same row number may
    // then point elsewhere.
    m_sorted = m_indexFields.isEmpty();
}

int MemoryTable::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant MemoryTable::value(int row, int field) const
{
    sortIfNeeded();
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_columns.size())
        return {};
    return m_rows.at(row).at(field);
}

QVariant MemoryTable::value(int row, const QString& field) const
{
    return value(row, fieldIndex(field));
}

namespace {

int compareValues(const QVariant& a, const QVariant& b)
{
    // Nulls sort before every value, and two nulls are equal.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    // If either side is a string, both are compared as locale-aware text, so 10 against "9" puts
    // "10" first.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().localeAwareCompare(b.toString());
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    return 0;
}

} // namespace

void MemoryTable::sortIfNeeded() const
{
    if (m_sorted)
        return;
    // The stable sort keeps rows with equal keys in their insertion order; a row whose sort fields
    // are all equal never moves.
    std::stable_sort(m_rows.begin(), m_rows.end(), [this](const QVariantList& a, const QVariantList& b) {
        for (const int field : m_indexFields) {
            const int c = compareValues(a.at(field), b.at(field));
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    m_sorted = true;
}
