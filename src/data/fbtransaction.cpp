/*
 * Starts a transaction lazily on an attached database, with parameters chosen from the mode and
 * the lock wait, and ends it by commit or rollback, while the retaining forms keep the same handle
 * open. A null handle means inactive and every method checks it first, so start, commit or
 * rollback called again do nothing.
 */
#include "data/fbtransaction.h"

#include "data/fbclient.h"
#include "data/fbdatabase.h"
#include "data/fberror.h"

using namespace Firebird;

namespace {

// Waiting this long for a row another workstation holds before reporting a conflict.
constexpr int LockTimeoutSeconds = 15;

} // namespace

FbTransaction::FbTransaction(FbDatabase& database, Mode mode) : m_database(database), m_mode(mode) {}

FbTransaction::~FbTransaction()
{
    if (!m_transaction)
        return;
    try {
        rollback();
    } catch (...) {
        // The attachment is gone; nothing is left to undo.
    }
}

void FbTransaction::start(LockWait wait)
{
    if (m_transaction)
        return;
    // Nothing runs on a database that is not attached (a connection closed by
    // the manager, or one that never opened): a clear error, not a null handle.
    if (!m_database.isAttached())
        throw FbError(FbCode::NotConnected, {FbCode::NotConnected},
                      QStringLiteral("Não há conexão com o banco de dados."));
    // Read committed with record versions reads the last committed version of a row; only a
    // read-write transaction asked to Wait waits for locks, up to LockTimeoutSeconds, and every
    // other case reports a conflict at once.
    m_transaction = FbClient::guarded([&](ThrowStatusWrapper* status) {
        IXpbBuilder* tpb = FbClient::util()->getXpbBuilder(status, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(status, m_mode == Mode::ReadOnly ? isc_tpb_read : isc_tpb_write);
        tpb->insertTag(status, isc_tpb_read_committed);
        tpb->insertTag(status, isc_tpb_rec_version);
        if (m_mode == Mode::ReadWrite && wait == LockWait::Wait) {
            tpb->insertTag(status, isc_tpb_wait);
            tpb->insertInt(status, isc_tpb_lock_timeout, LockTimeoutSeconds);
        } else {
            tpb->insertTag(status, isc_tpb_nowait);
        }
        ITransaction* transaction = nullptr;
        // The builder is disposed on both paths, before rethrowing and after success.
        try {
            transaction = m_database.attachment()->startTransaction(status, tpb->getBufferLength(status),
                                                                    tpb->getBuffer(status));
        } catch (...) {
            tpb->dispose();
            throw;
        }
        tpb->dispose();
        return transaction;
    });
}

void FbTransaction::commit()
{
    if (!m_transaction)
        return;
    FbClient::guarded([&](ThrowStatusWrapper* status) { m_transaction->commit(status); });
    // Cleared only after a successful commit; if commit throws, the handle stays and the
    // destructor can still roll it back.
    m_transaction = nullptr;   // commit releases the interface
}

void FbTransaction::commitRetaining()
{
    if (m_transaction)
        FbClient::guarded([&](ThrowStatusWrapper* status) { m_transaction->commitRetaining(status); });
}

void FbTransaction::rollback()
{
    if (!m_transaction)
        return;
    // Taken out of the member first, so after a failed rollback the object is inactive anyway; the
    // interface is released and the error rethrown.
    ITransaction* transaction = std::exchange(m_transaction, nullptr);
    try {
        FbClient::guarded([&](ThrowStatusWrapper* status) { transaction->rollback(status); });
    } catch (...) {
        transaction->release();
        throw;
    }
}

void FbTransaction::forget()
{
    if (ITransaction* transaction = std::exchange(m_transaction, nullptr))
        transaction->release();
}

void FbTransaction::rollbackRetaining()
{
    if (m_transaction)
        FbClient::guarded([&](ThrowStatusWrapper* status) { m_transaction->rollbackRetaining(status); });
}
