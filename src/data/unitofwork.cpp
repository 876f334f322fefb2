#include "data/unitofwork.h"

#include "data/tfxdac.h"

UnitOfWork::UnitOfWork(TfxDAC& module, LockWait wait) : UnitOfWork(module.ADUpdateTransaction, wait) {}

UnitOfWork::UnitOfWork(FbTransaction& transaction, LockWait wait) : m_transaction(transaction), m_wait(wait)
{
    m_transaction.start(m_wait);
}

UnitOfWork::~UnitOfWork() { rollback(); }

void UnitOfWork::commit() { m_transaction.commit(); }

void UnitOfWork::commitAndContinue()
{
    m_transaction.commit();
    m_transaction.start(m_wait);
}

void UnitOfWork::rollback() noexcept
{
    if (!m_transaction.isActive())
        return;
    try {
        m_transaction.rollback();
    } catch (...) {
        // A lost connection has already undone the work; the error that
        // brought us here is the one worth reporting.
    }
}
