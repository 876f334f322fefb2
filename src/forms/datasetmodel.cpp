/*
 * Adapts a DataSet to Qt's table model: the shown, non-secret fields become columns, and the data
 * set's reset, append, change and removal signals are turned into model notifications. The model
 * keeps its own row count and field list, so every change is announced with begin/end calls before
 * views read the new state. A picture cache keyed by cell position holds decoded images until rows
 * change or reset.
 */
#include "forms/datasetmodel.h"

#include "core/formats.h"
#include "data/secretfields.h"
#include "forms/gridpicture.h"

#include <QDate>
#include <QDateTime>

namespace {

// The data set's fields a view may show: all but the secret ones; with each, its
// column in the data set.
QList<FieldDef> ShownFields(const DataSet& dataSet, QList<int>* sources = nullptr)
{
    QList<FieldDef> fields;
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        // m_sources maps each shown column to its data-set column, so a hidden secret field does
        // not shift the values that later columns read.
        if (!IsSecretField(dataSet.definition(), dataSet.field(i).name)) {
            fields << dataSet.field(i);
            if (sources)
                *sources << i;
        }
    }
    return fields;
}

} // namespace

DataSetModel::DataSetModel(DataSet* dataSet, QObject* parent) : QAbstractTableModel(parent)
{
    setDataSet(dataSet);
}

void DataSetModel::setDataSet(DataSet* dataSet)
{
    // Drops every connection to the previous data set, so its signals cannot reach this model
    // after a switch.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (m_dataSet) {
        connect(m_dataSet, &DataSet::reset, this, &DataSetModel::resetFromDataSet);
        connect(m_dataSet, &DataSet::rowsAppended, this, &DataSetModel::onRowsAppended);
        connect(m_dataSet, &DataSet::rowChanged, this, &DataSetModel::onRowChanged);
        connect(m_dataSet, &DataSet::rowAboutToBeRemoved, this, &DataSetModel::onRowAboutToBeRemoved);
        connect(m_dataSet, &DataSet::rowRemoved, this, &DataSetModel::onRowRemoved);
        connect(m_dataSet, &DataSet::stateChanged, this, [this] {
            // Resets only when the data set has closed while the model still shows something, so
            // repeated state changes on a closed set cause no further resets.
            if (m_dataSet && !m_dataSet->isOpen() && (m_rows > 0 || !m_fields.isEmpty()))
                resetFromDataSet();
        });
    }
    resetFromDataSet();
}

QImage DataSetModel::picture(const QModelIndex& index) const
{
    // Packs the row into the upper bits and the column into the low 16 bits to form one cache key
    // per cell.
    const quint64 key = (quint64(index.row()) << 16) | quint64(index.column());
    if (const QImage* known = m_pictures.object(key))
        return *known;
    const QImage decoded = PictureFromBytes(m_dataSet->value(index.row(), m_sources.at(index.column())).toByteArray());
    // The cost is the image size in KiB with a minimum of 1, so an empty picture still counts. The
    // cache's 8 * 1024 limit therefore holds about 8 MiB of decoded images.
    m_pictures.insert(key, new QImage(decoded), qMax(1, int(decoded.sizeInBytes() / 1024)));
    return decoded;
}

void DataSetModel::resetFromDataSet()
{
    // Cached pictures are keyed by position, so they are stale once the rows are rebuilt.
    m_pictures.clear();
    // m_inserting stays true during the reset, so a fetchMore that a view calls while the reset is
    // announced does not fetch again.
    m_inserting = true;
    beginResetModel();
    m_fields.clear();   // keeps its storage: a field fetched before stays readable
    m_sources.clear();
    m_rows = 0;
    if (m_dataSet && m_dataSet->isOpen()) {
        m_fields.append(ShownFields(*m_dataSet, &m_sources));
        m_rows = m_dataSet->rowCount();
    }
    endResetModel();
    m_inserting = false;
}

void DataSetModel::onRowsAppended(int first, int last)
{
    // While a data set opens, its first rows arrive before its reset; a change
    // of fields or a gap is announced as a reset.
    bool sameFields = m_dataSet && m_dataSet->isOpen();
    if (sameFields) {
        const QList<FieldDef> shown = ShownFields(*m_dataSet);
        sameFields = shown.size() == m_fields.size();
        for (int i = 0; sameFields && i < m_fields.size(); ++i)
            sameFields = m_fields.at(i).name == shown.at(i).name;
    }
    // Rows are inserted only when they continue the current count. With m_rows 50, an append of
    // 50..99 makes m_rows 100; an append starting at 60 forces a reset.
    if (!sameFields || first != m_rows || last < first) {
        resetFromDataSet();
        return;
    }
    m_inserting = true;
    beginInsertRows(QModelIndex(), first, last);
    // The count is raised between begin and end, so views asking for rows after endInsertRows
    // already see the new rows.
    m_rows = last + 1;
    endInsertRows();
    m_inserting = false;
}

void DataSetModel::onRowChanged(int row)
{
    // Any edited row clears the whole cache, because a stored picture could belong to that row.
    m_pictures.clear();
    if (row >= 0 && row < m_rows && !m_fields.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_fields.size()) - 1));
}

void DataSetModel::onRowAboutToBeRemoved(int row)
{
    // A row outside the model's known range has no begin call; onRowRemoved then sees m_removing
    // false and rebuilds the model instead.
    if (row >= 0 && row < m_rows) {
        beginRemoveRows(QModelIndex(), row, row);
        m_removing = true;
    }
}

void DataSetModel::onRowRemoved(int)
{
    m_pictures.clear();
    if (!m_removing) {
        resetFromDataSet();
        return;
    }
    // The count is lowered before endRemoveRows, so views see the right row count when the removal
    // completes.
    --m_rows;
    m_removing = false;
    endRemoveRows();
}

int DataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int DataSetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_fields.size()); }

const FieldDef* DataSetModel::fieldAt(int column) const
{
    return column >= 0 && column < m_fields.size() ? &m_fields.at(column) : nullptr;
}

QString DataSetModel::DisplayText(const FieldDef& field, const QVariant& value)
{
    // An invalid or null value shows as empty text whatever the field type.
    if (!value.isValid() || value.isNull())
        return QString();
    switch (field.type) {
    case FieldType::Date:
        return DateText(value.toDate());
    case FieldType::DateTime: {
        const QDateTime moment = value.toDateTime();
        return moment.isValid() ? moment.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
    }
    case FieldType::Float:
        // A float with a display format goes through ValueText; without one, it uses the Brazilian
        // locale with up to 15 significant digits.
        if (!field.displayFormat.isEmpty())
            return ValueText(value.toDouble());
        return BrazilianLocale().toString(value.toDouble(), 'g', 15);
    case FieldType::Integer:
    case FieldType::SmallInt:
        return QString::number(value.toLongLong());
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    case FieldType::Binary:
        // Binary cells show a placeholder only when they hold bytes; their picture comes through
        // DecorationRole.
        return value.toByteArray().isEmpty() ? QString() : QStringLiteral("(binário)");
    default:
        return value.toString();
    }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid())
        result |= Qt::ItemIsDragEnabled;
    return result;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    // checkIndex rejects indexes outside rowCount and columnCount, so the lookups below stay in
    // range.
    if (!m_dataSet || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const FieldDef& field = m_fields.at(index.column());
    const int source = m_sources.at(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        const QString text = DisplayText(field, m_dataSet->value(index.row(), source));
        // Documents, postal codes and phones are kept as digits and shown in their mask's shape.
        return field.type == FieldType::Text && !field.displayFormat.isEmpty() ? MaskedText(field.displayFormat, text)
                                                                               : text;
    }
    case Qt::EditRole:
        return m_dataSet->value(index.row(), source);
    case Qt::CheckStateRole:
        if (field.type != FieldType::Boolean)
            return QVariant();
        // Boolean cells also carry a check state, alongside the Sim/Não text from DisplayText.
        return m_dataSet->value(index.row(), source).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
        return field.type == FieldType::Binary ? QVariant(picture(index)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(
            (field.isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    default:
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_fields.size())
        return m_fields.at(section).displayLabel();
    // Row headers inside the row range return an empty value, so no row numbers are shown.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole && section >= 0 && section < m_rows)
        return QVariant();
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_dataSet && m_dataSet->canFetchMore();
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    // Never fetch again while the rows just fetched are being announced.
    if (!parent.isValid() && m_dataSet && !m_inserting)
        m_dataSet->fetchMore();
}
