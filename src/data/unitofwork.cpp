#include "data/unitofwork.h"

#include "data/fbtransaction.h"
#include "data/tfxdac.h"

UnitOfWork::UnitOfWork(TfxDAC& module) : UnitOfWork(module.ADUpdateTransaction) {}

UnitOfWork::UnitOfWork(FbTransaction& transaction) : m_transaction(transaction)
{
    m_transaction.start();
}

UnitOfWork::~UnitOfWork() { rollback(); }

void UnitOfWork::commit() { m_transaction.commit(); }

void UnitOfWork::commitAndContinue()
{
    m_transaction.commit();
    m_transaction.start();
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
