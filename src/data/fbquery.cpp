/*
 * Wraps one engine statement on an FbTransaction. prepare reads the output metadata once into
 * FbColumn offsets and a zeroed output buffer. execute or open then build an input message from
 * the bound QVariants: execute fills a single output row directly, while open yields a cursor that
 * next advances, each fetch decoded into m_current. value and row read only that current row, so
 * they are empty before a fetch and after the last one. release frees cursor, metadata and
 * statement together, and prepare calls it first, so one FbQuery can run many statements in turn.
 */
#include "data/fbquery.h"

#include "data/fbclient.h"
#include "data/fbdatabase.h"
#include "data/fberror.h"
#include "data/fbtransaction.h"
#include "core/win1252.h"

#include <QDateTime>
#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>

using namespace Firebird;

namespace {

// Charset id put on every VARCHAR parameter, so the engine reads the ToWin1252 bytes as that
// character set.
constexpr unsigned Win1252CharsetId = 53;
// Blob segment size for writing and reading: a 40000-byte value goes as 16384, 16384 and 7232
// bytes.
constexpr unsigned BlobChunk = 16384;

// Copies through memcpy so the read assumes nothing about the alignment of the buffer data; the
// caller keeps offset + sizeof(T) inside the buffer.
template <typename T>
T ReadAt(const QByteArray& buffer, unsigned offset)
{
    T value;
    std::memcpy(&value, buffer.constData() + offset, sizeof value);
    return value;
}

template <typename T>
void WriteAt(QByteArray& buffer, unsigned offset, const T& value)
{
    std::memcpy(buffer.data() + offset, &value, sizeof value);
}

// A negative scale divides by a power of ten: raw 12345 with scale -2 gives 123.45 as a double;
// scale zero or above returns the raw integer as qint64, never multiplied.
QVariant Scaled(qint64 raw, int scale)
{
    if (scale >= 0)
        return QVariant::fromValue(raw);
    return double(raw) / std::pow(10.0, -scale);
}

QDate DecodeDate(ISC_DATE date)
{
    unsigned year = 0, month = 0, day = 0;
    FbClient::util()->decodeDate(date, &year, &month, &day);
    return QDate(int(year), int(month), int(day));
}

// ISC_TIME fractions count ten-thousandths of a second, so dividing by ten gives milliseconds:
// 12345 becomes 1234 ms and the last digit is dropped.
QTime DecodeTime(ISC_TIME time)
{
    unsigned hours = 0, minutes = 0, seconds = 0, fractions = 0;
    FbClient::util()->decodeTime(time, &hours, &minutes, &seconds, &fractions);
    return QTime(int(hours), int(minutes), int(seconds), int(fractions / 10));
}

ISC_DATE EncodeDate(QDate date)
{
    return FbClient::util()->encodeDate(unsigned(date.year()), unsigned(date.month()), unsigned(date.day()));
}

// Milliseconds times ten back to ten-thousandths, so the engine's finest digit is always zero
// here.
ISC_TIME EncodeTime(QTime time)
{
    return FbClient::util()->encodeTime(unsigned(time.hour()), unsigned(time.minute()), unsigned(time.second()),
                                        unsigned(time.msec() * 10));
}

// Both an invalid QVariant and a valid null one bind as SQL NULL.
bool IsNull(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

// The message type a bound value travels in; texts and anything else go as VARCHAR.
struct ParamType {
    unsigned type;
    unsigned length;
};

// Every integer width travels as a 64-bit integer of scale zero and both float widths as double;
// strings, byte arrays and any other type fall to VARYING, whose length is set later from the
// encoded text.
ParamType ParamTypeOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short: return {SQL_INT64, sizeof(ISC_INT64)};
    case QMetaType::Bool: return {SQL_BOOLEAN, 1};
    case QMetaType::Double:
    case QMetaType::Float: return {SQL_DOUBLE, sizeof(double)};
    case QMetaType::QDate: return {SQL_TYPE_DATE, sizeof(ISC_DATE)};
    case QMetaType::QDateTime: return {SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP)};
    case QMetaType::QTime: return {SQL_TYPE_TIME, sizeof(ISC_TIME)};
    default: return {SQL_VARYING, 0};
    }
}

} // namespace

FbQuery::FbQuery(FbTransaction& transaction) : m_transaction(transaction) {}

// release can throw through the client library; a destructor must not, so any failure is dropped
// here.
FbQuery::~FbQuery()
{
    try {
        release();
    } catch (...) {
    }
}

// The cursor is closed before the statement it belongs to is freed. Each pointer is nulled as it
// is let go, so a second call finds nothing to free.
void FbQuery::release()
{
    close();
    if (m_outMeta) {
        m_outMeta->release();
        m_outMeta = nullptr;
    }
    if (m_inMeta) {
        m_inMeta->release();
        m_inMeta = nullptr;
    }
    if (m_statement) {
        // Taken out of the member first, so even when free throws the object no longer points at
        // the statement; on failure only the interface reference is released.
        IStatement* statement = std::exchange(m_statement, nullptr);
        try {
            FbClient::guarded([&](ThrowStatusWrapper* status) { statement->free(status); });
        } catch (...) {
            statement->release();
        }
    }
    m_columns.clear();
}

namespace {
std::atomic<quint64> preparedStatements{0};
}

quint64 FbQuery::PreparedCount() { return preparedStatements; }

void FbQuery::prepare(const QString& sql)
{
    // Counted before anything can fail, so a prepare that throws still counts.
    ++preparedStatements;
    release();
    m_sql = sql;
    m_params.clear();
    // Encoding comes before the transaction starts, so text that cannot be encoded throws without
    // starting one.
    const QByteArray text = ToWin1252(sql);
    // Preparing needs a live transaction handle; start does nothing when the transaction is
    // already active.
    m_transaction.start();
    FbDatabase& database = m_transaction.database();
    FbClient::guarded([&](ThrowStatusWrapper* status) {
        m_statement = database.attachment()->prepare(status, m_transaction.handle(), 0, text.constData(),
                                                     unsigned(database.dialect()),
                                                     IStatement::PREPARE_PREFETCH_METADATA);
        m_outMeta = m_statement->getOutputMetadata(status);
        const unsigned count = m_outMeta->getCount(status);
        for (unsigned i = 0; i < count; ++i) {
            FbColumn column;
            column.name = FromWin1252(QByteArray(m_outMeta->getAlias(status, i))).trimmed();
            column.field = FromWin1252(QByteArray(m_outMeta->getField(status, i))).trimmed();
            column.relation = FromWin1252(QByteArray(m_outMeta->getRelation(status, i))).trimmed();
            // An empty alias falls back to the source field's name, so indexOf can still find the
            // column.
            if (column.name.isEmpty())
                column.name = column.field;
            // The low bit of an engine type flags a nullable column; clearing it lets decode
            // switch on the plain SQL_xxx values, while nullOffset still tells NULLs apart.
            column.type = m_outMeta->getType(status, i) & ~1u;
            column.subType = m_outMeta->getSubType(status, i);
            column.length = m_outMeta->getLength(status, i);
            column.scale = m_outMeta->getScale(status, i);
            column.offset = m_outMeta->getOffset(status, i);
            column.nullOffset = m_outMeta->getNullOffset(status, i);
            m_columns << column;
        }
        // One zeroed buffer sized to the whole output message; each fetch overwrites it in place
        // and decode reads it at the offsets kept in m_columns.
        m_outBuffer = QByteArray(int(m_outMeta->getMessageLength(status)), '\0');
    });
}

// True for statements that open a cursor; execute uses the negation to decide whether a single
// output row comes back directly.
bool FbQuery::returnsRows() const
{
    if (!m_statement)
        return false;
    return FbClient::guarded([&](ThrowStatusWrapper* status) {
        return (m_statement->getFlags(status) & IStatement::FLAG_HAS_CURSOR) != 0;
    });
}

QString FbQuery::plan() const
{
    if (!m_statement)
        return QString();
    return FbClient::guarded([&](ThrowStatusWrapper* status) {
        const char* text = m_statement->getPlan(status, false);
        return text ? QString::fromUtf8(text).trimmed() : QString();
    });
}

// Only stored: values are encoded at the next execute or open, so they can change between runs of
// the same prepared statement.
void FbQuery::setParams(const QVariantList& params) { m_params = params; }

// Builds a message whose layout follows the bound values, not the declared parameters: each
// parameter is retyped to its QVariant's own type and the engine converts on receipt. The first
// pass sets types and lengths through a metadata builder, the second fills the buffer at the
// offsets of the resulting metadata. With no declared and no bound parameters, m_inMeta stays null
// and no message is sent.
void FbQuery::buildInputMessage()
{
    if (m_inMeta) {
        m_inMeta->release();
        m_inMeta = nullptr;
    }
    m_inBuffer.clear();
    FbClient::guarded([&](ThrowStatusWrapper* status) {
        IMessageMetadata* declared = m_statement->getInputMetadata(status);
        const unsigned count = declared->getCount(status);
        if (count == 0 && m_params.isEmpty()) {
            declared->release();
            return;
        }
        // A count mismatch is a programming error rather than an engine one, so it throws
        // logic_error after releasing the declared metadata.
        if (int(count) != m_params.size()) {
            declared->release();
            throw std::logic_error("parameter count does not match the statement");
        }

        // Each value travels in its own type; the engine converts to the column's.
        QList<QByteArray> encodedTexts;
        IMetadataBuilder* builder = declared->getBuilder(status);
        for (unsigned i = 0; i < count; ++i) {
            const QVariant& value = m_params.at(int(i));
            const unsigned declaredType = declared->getType(status, i) & ~1u;
            QByteArray text;
            // NULLs keep the declared type because only their null flag is written; blob
            // parameters keep it too, their content going as a new blob id below. Setting the low
            // bit makes each parameter nullable so its indicator is read.
            if (IsNull(value) || declaredType == SQL_BLOB) {
                builder->setType(status, i, declaredType | 1u);
            } else {
                const ParamType typed = ParamTypeOf(value);
                if (typed.type != SQL_VARYING) {
                    builder->setType(status, i, typed.type | 1u);
                    builder->setScale(status, i, 0);
                    builder->setLength(status, i, typed.length);
                } else {
                    // Encoded once here because its byte length fixes the parameter length; kept
                    // in encodedTexts for the second pass.
                    text = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : ToWin1252(value.toString());
                    builder->setType(status, i, SQL_VARYING | 1u);
                    builder->setCharSet(status, i, Win1252CharsetId);
                    // At least one byte: an empty string still declares a one-byte VARCHAR and is
                    // sent with an actual length of zero.
                    builder->setLength(status, i, unsigned(qMax<qsizetype>(text.size(), 1)));
                }
            }
            // One entry per parameter, empty for non-text ones, so encodedTexts stays indexed like
            // the parameters.
            encodedTexts << text;
        }
        declared->release();
        m_inMeta = builder->getMetadata(status);
        builder->release();

        // Offsets come from the built metadata, not the declared one, since the changed types move
        // them.
        m_inBuffer = QByteArray(int(m_inMeta->getMessageLength(status)), '\0');
        for (unsigned i = 0; i < count; ++i) {
            const QVariant& value = m_params.at(int(i));
            const unsigned offset = m_inMeta->getOffset(status, i);
            const unsigned nullOffset = m_inMeta->getNullOffset(status, i);
            const unsigned type = m_inMeta->getType(status, i) & ~1u;
            if (IsNull(value)) {
                // -1 in the null indicator sends NULL; the data slot stays zeroed.
                WriteAt<short>(m_inBuffer, nullOffset, -1);
                continue;
            }
            WriteAt<short>(m_inBuffer, nullOffset, 0);
            switch (type) {
            case SQL_INT64: WriteAt<ISC_INT64>(m_inBuffer, offset, value.toLongLong()); break;
            case SQL_BOOLEAN: WriteAt<FB_BOOLEAN>(m_inBuffer, offset, value.toBool() ? 1 : 0); break;
            case SQL_DOUBLE: WriteAt<double>(m_inBuffer, offset, value.toDouble()); break;
            case SQL_TYPE_DATE: WriteAt<ISC_DATE>(m_inBuffer, offset, EncodeDate(value.toDate())); break;
            case SQL_TYPE_TIME: WriteAt<ISC_TIME>(m_inBuffer, offset, EncodeTime(value.toTime())); break;
            case SQL_TIMESTAMP: {
                const QDateTime moment = value.toDateTime();
                ISC_TIMESTAMP stamp{EncodeDate(moment.date()), EncodeTime(moment.time())};
                WriteAt<ISC_TIMESTAMP>(m_inBuffer, offset, stamp);
                break;
            }
            // The content is written as a new blob in this same transaction, in BlobChunk
            // segments, and only its id goes in the message; strings are encoded WIN1252, byte
            // arrays sent as they are.
            case SQL_BLOB: {
                const QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                                                : ToWin1252(value.toString());
                ISC_QUAD id{};
                IBlob* blob = m_transaction.database().attachment()->createBlob(status, m_transaction.handle(),
                                                                                &id, 0, nullptr);
                for (qsizetype done = 0; done < bytes.size(); done += BlobChunk) {
                    const auto piece = unsigned(qMin<qsizetype>(BlobChunk, bytes.size() - done));
                    blob->putSegment(status, piece, bytes.constData() + done);
                }
                blob->close(status);
                WriteAt<ISC_QUAD>(m_inBuffer, offset, id);
                break;
            }
            // VARYING layout: a 16-bit length followed by the bytes, the slot sized by the builder
            // to hold exactly this text.
            default: {
                const QByteArray& text = encodedTexts.at(int(i));
                WriteAt<ISC_USHORT>(m_inBuffer, offset, ISC_USHORT(text.size()));
                std::memcpy(m_inBuffer.data() + offset + sizeof(ISC_USHORT), text.constData(), size_t(text.size()));
                break;
            }
            }
        }
    });
}

void FbQuery::execute()
{
    if (!m_statement)
        throw std::logic_error("statement not prepared");
    // Closes any open cursor and clears the current row before running again.
    close();
    m_transaction.start();
    buildInputMessage();
    FbClient::guarded([&](ThrowStatusWrapper* status) {
        // A statement with output columns but no cursor, such as INSERT ... RETURNING, has its one
        // row written straight into m_outBuffer and decoded at once, so value and row read it
        // without next.
        const bool hasOutput = !m_columns.isEmpty() && !returnsRows();
        m_statement->execute(status, m_transaction.handle(), m_inMeta,
                             m_inMeta ? m_inBuffer.data() : nullptr, hasOutput ? m_outMeta : nullptr,
                             hasOutput ? m_outBuffer.data() : nullptr);
        if (hasOutput) {
            m_current.resize(m_columns.size());
            for (int i = 0; i < m_columns.size(); ++i)
                m_current[i] = decode(i);
        }
    });
}

void FbQuery::open()
{
    if (!m_statement)
        throw std::logic_error("statement not prepared");
    close();
    m_transaction.start();
    buildInputMessage();
    FbClient::guarded([&](ThrowStatusWrapper* status) {
        // Passes the same input message as execute; no row is current until next fetches one.
        m_cursor = m_statement->openCursor(status, m_transaction.handle(), m_inMeta,
                                           m_inMeta ? m_inBuffer.data() : nullptr, m_outMeta, 0);
    });
}

bool FbQuery::next()
{
    if (!m_cursor)
        return false;
    const int result = FbClient::guarded(
        [&](ThrowStatusWrapper* status) { return m_cursor->fetchNext(status, m_outBuffer.data()); });
    // Anything but RESULT_OK, end of data included, clears the row so value returns an invalid
    // QVariant.
    if (result != IStatus::RESULT_OK) {
        m_current.clear();
        return false;
    }
    m_current.resize(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        m_current[i] = decode(i);
    return true;
}

void FbQuery::close()
{
    m_current.clear();
    if (!m_cursor)
        return;
    // The member is cleared before closing so a failing close leaves no stale cursor for the next
    // call; on failure only the interface reference is released.
    IResultSet* cursor = std::exchange(m_cursor, nullptr);
    try {
        FbClient::guarded([&](ThrowStatusWrapper* status) { cursor->close(status); });
    } catch (...) {
        cursor->release();
    }
}

// Linear, case-insensitive search; with duplicate names the first column wins.
int FbQuery::indexOf(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant FbQuery::value(int column) const
{
    // Out-of-range indexes, including -1 from indexOf, give an invalid QVariant, the same value as
    // NULL.
    return column >= 0 && column < m_current.size() ? m_current.at(column) : QVariant();
}

QVariant FbQuery::value(const QString& name) const { return value(indexOf(name)); }

QVariantList FbQuery::row() const { return QVariantList(m_current.begin(), m_current.end()); }

// Reads the current contents of m_outBuffer for one column, so it is meaningful only after a
// successful fetch or execute.
QVariant FbQuery::decode(int index) const
{
    const FbColumn& column = m_columns.at(index);
    // A nonzero null indicator means NULL whatever the data slot holds.
    if (ReadAt<short>(m_outBuffer, column.nullOffset) != 0)
        return QVariant();
    const unsigned offset = column.offset;
    switch (column.type) {
    case SQL_TEXT: {
        QString text = FromWin1252(m_outBuffer.constData() + offset, int(column.length));
        // Fixed-length columns come padded with blanks.
        qsizetype end = text.size();
        // Only trailing blanks go: "AB  " from a CHAR(4) gives "AB", and leading spaces stay.
        while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
            --end;
        text.truncate(end);
        return text;
    }
    case SQL_VARYING: {
        const auto length = ReadAt<ISC_USHORT>(m_outBuffer, offset);
        return FromWin1252(m_outBuffer.constData() + offset + sizeof(ISC_USHORT), int(length));
    }
    case SQL_SHORT: return Scaled(ReadAt<ISC_SHORT>(m_outBuffer, offset), column.scale);
    case SQL_LONG: {
        const auto raw = ReadAt<ISC_LONG>(m_outBuffer, offset);
        // An unscaled LONG stays an int; scaled values of every integer width become double.
        return column.scale < 0 ? Scaled(raw, column.scale) : QVariant(int(raw));
    }
    case SQL_INT64: return Scaled(ReadAt<ISC_INT64>(m_outBuffer, offset), column.scale);
    case SQL_FLOAT: return double(ReadAt<float>(m_outBuffer, offset));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return ReadAt<double>(m_outBuffer, offset);
    case SQL_BOOLEAN: return ReadAt<FB_BOOLEAN>(m_outBuffer, offset) != 0;
    case SQL_TYPE_DATE: return DecodeDate(ReadAt<ISC_DATE>(m_outBuffer, offset));
    case SQL_TYPE_TIME: return DecodeTime(ReadAt<ISC_TIME>(m_outBuffer, offset));
    case SQL_TIMESTAMP: {
        const auto stamp = ReadAt<ISC_TIMESTAMP>(m_outBuffer, offset);
        return QDateTime(DecodeDate(stamp.timestamp_date), DecodeTime(stamp.timestamp_time));
    }
    // The column holds only a blob id; the content is read at once in pieces of up to BlobChunk
    // bytes, appended while the result is OK or SEGMENT (a segment longer than the chunk), and any
    // other result ends the read.
    case SQL_BLOB: {
        ISC_QUAD id = ReadAt<ISC_QUAD>(m_outBuffer, offset);
        QByteArray bytes;
        FbClient::guarded([&](ThrowStatusWrapper* status) {
            IBlob* blob = m_transaction.database().attachment()->openBlob(status, m_transaction.handle(), &id, 0,
                                                                          nullptr);
            char chunk[BlobChunk];
            for (;;) {
                unsigned got = 0;
                const int result = blob->getSegment(status, sizeof chunk, chunk, &got);
                if (result == IStatus::RESULT_OK || result == IStatus::RESULT_SEGMENT)
                    bytes.append(chunk, got);
                else
                    break;
            }
            blob->close(status);
        });
        // Sub-type 1 is a text blob, decoded from WIN1252; every other sub-type comes back as raw
        // bytes.
        if (column.subType == 1)
            return FromWin1252(bytes);
        return bytes;
    }
    default: return QVariant();
    }
}
