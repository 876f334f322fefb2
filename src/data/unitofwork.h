#pragma once
// One unit of work on the update transaction: created, it starts the
// transaction (or joins the one already started); commit() makes the writes
// permanent; leaving the scope without commit() rolls everything back, also
// when an exception passes through.
#include "data/fbtransaction.h"

class TfxDAC;

class UnitOfWork {
public:
    using LockWait = FbTransaction::LockWait;

    // With NoWait (when this unit starts the transaction), a row another
    // transaction holds is reported at once instead of waited for.
    explicit UnitOfWork(TfxDAC& module, LockWait wait = LockWait::Wait);
    explicit UnitOfWork(FbTransaction& transaction, LockWait wait = LockWait::Wait);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    void commit();
    // Commits and starts a fresh transaction for the next part of the work.
    void commitAndContinue();
    // Undoes the work now; never throws (a lost connection has undone it already).
    void rollback() noexcept;

private:
    FbTransaction& m_transaction;
    LockWait m_wait;
};
