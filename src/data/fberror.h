#pragma once
// An error of the database engine: the first error code of the status vector
// (e.g. 335544665 unique key, 335544466 foreign key), every code it carries,
// and the engine's own text.
#include <QList>
#include <QString>
#include <stdexcept>

namespace Firebird { class IStatus; }

namespace FbCode {
constexpr long Unavailable = 335544375;        // isc_unavailable
constexpr long ConnectReject = 335544421;      // isc_connect_reject
constexpr long NetworkError = 335544722;       // isc_net_connect_err: no server reached
constexpr long NetworkFailure = 335544721;     // isc_network_error
constexpr long WireCryptIncompatible = 335545064; // isc_wirecrypt_incompatible
constexpr long WireCryptMissing = 335545065;   // isc_miss_wirecrypt
constexpr long WireCryptKey = 335545066;       // isc_wirecrypt_key: a key the other side does not know
constexpr long WireCryptPlugin = 335545067;    // isc_wirecrypt_plugin: a plugin the other side does not have
constexpr long UniqueKey = 335544665;          // isc_unique_key_violation (key constraints)
constexpr long UniqueIndex = 335544349;        // isc_no_dup (unique indexes)
constexpr long ForeignKey = 335544466;         // isc_foreign_key
constexpr long ArithmeticOrTruncation = 335544321; // isc_arith_except
constexpr long StringTruncation = 335544914;   // isc_string_truncation
constexpr long LoginFailed = 335544472;        // isc_login
constexpr long TableUnknown = 335544580;       // isc_dsql_relation_err
constexpr long ColumnUnknown = 335544578;      // isc_dsql_field_err
constexpr long NoMetaUpdate = 335544351;       // isc_no_meta_update
constexpr long LockConflict = 335544345;       // isc_lock_conflict
constexpr long Deadlock = 335544336;           // isc_deadlock
constexpr long UpdateConflict = 335545096;     // isc_update_conflict
constexpr long DivideByZero = 335544778;       // isc_exception_integer_divide_by_zero
constexpr long FloatDivideByZero = 335544779;  // isc_exception_float_divide_by_zero
constexpr long LockTimeout = 335544510;        // isc_lock_timeout
constexpr long NotConnected = 335544324;       // isc_bad_db_handle
}

class FbError : public std::runtime_error {
public:
    FbError(long code, QList<long> codes, const QString& message);

    // Builds the error from a failed status (first code and formatted text).
    static FbError fromStatus(Firebird::IStatus* status);

    long code() const { return m_code; }
    const QList<long>& codes() const { return m_codes; }
    bool has(long code) const { return m_codes.contains(code); }
    const QString& message() const { return m_message; }
    // "Object does not exist": an unknown table, view or column.
    bool isObjectMissing() const;

private:
    long m_code;
    QList<long> m_codes;
    QString m_message;
};
