#pragma once
// A transaction on one attachment, started, committed and rolled back explicitly.
#include <QString>

namespace Firebird { class ITransaction; }
class FbDatabase;

class FbTransaction {
public:
    enum class Mode { ReadWrite, ReadOnly };
    // A read-write transaction waits a while for rows another one holds, or
    // with NoWait reports the conflict at once.
    enum class LockWait { Wait, NoWait };

    FbTransaction(FbDatabase& database, Mode mode = Mode::ReadWrite);
    ~FbTransaction();   // rolls back when still active
    FbTransaction(const FbTransaction&) = delete;
    FbTransaction& operator=(const FbTransaction&) = delete;

    void start(LockWait wait = LockWait::Wait);
    void commit();
    void commitRetaining();
    void rollback();
    // Lets go of the transaction of a lost connection without talking to the server.
    void forget();
    void rollbackRetaining();

    bool isActive() const { return m_transaction != nullptr; }
    Firebird::ITransaction* handle() const { return m_transaction; }
    FbDatabase& database() const { return m_database; }

private:
    FbDatabase& m_database;
    Mode m_mode;
    Firebird::ITransaction* m_transaction = nullptr;
};
