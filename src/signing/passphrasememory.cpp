/*
 * Keeps certificate passphrases and confirmed-holder fingerprints for the running session,
 * process-wide and guarded by one mutex. Each passphrase sits in its own anonymous mapping,
 * excluded from core dumps and locked against swap where the lock limit allows, and is overwritten
 * before the mapping is released. Replacing, removing or clearing an entry drops the shared block,
 * whose destructor does that wiping once the last pointer to it goes.
 */
#include "signing/passphrasememory.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <openssl/crypto.h>

#include <sys/mman.h>

#include <cstring>
#include <memory>

namespace {

// One passphrase in its own private mapping, kept out of core dumps and swap.
class SecretBlock {
public:
    explicit SecretBlock(const QByteArray& bytes) : m_size(size_t(bytes.size()))
    {
        // Whole 4096-byte pages, always at least one byte more than needed: 0 or 10 bytes take
        // 4096, 4096 bytes take 8192.
        m_capacity = (m_size / 4096 + 1) * 4096;
        void* block = mmap(nullptr, m_capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // A failed mapping leaves an invalid block that holds nothing, which RememberPassphrase
        // treats as nothing to keep.
        if (block == MAP_FAILED) {
            m_capacity = 0;
            m_size = 0;
            return;
        }
        m_data = static_cast<char*>(block);
        madvise(m_data, m_capacity, MADV_DONTDUMP);
        mlock(m_data, m_capacity);   // best effort: an ordinary user's lock limit may refuse it
        std::memcpy(m_data, bytes.constData(), m_size);
    }
    ~SecretBlock()
    {
        if (!m_data)
            return;
        // The whole capacity is cleansed, not only the passphrase's bytes, before the lock and the
        // mapping are released.
        OPENSSL_cleanse(m_data, m_capacity);
        munlock(m_data, m_capacity);
        munmap(m_data, m_capacity);
    }
    SecretBlock(const SecretBlock&) = delete;
    SecretBlock& operator=(const SecretBlock&) = delete;

    bool isValid() const { return m_data != nullptr; }
    // A copy into an ordinary heap array; a caller holding it can clear it with WipeBytes.
    QByteArray bytes() const { return QByteArray(m_data, qsizetype(m_size)); }

private:
    char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// Function-local statics, so each is built on first use; this one mutex guards both the
// passphrases and the confirmed holders.
QMutex& Lock()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, std::shared_ptr<SecretBlock>>& Kept()
{
    static QHash<QString, std::shared_ptr<SecretBlock>> kept;
    return kept;
}

QSet<QByteArray>& Confirmed()
{
    static QSet<QByteArray> confirmed;
    return confirmed;
}

} // namespace

void WipeBytes(QByteArray& bytes)
{
    if (!bytes.isEmpty()) {
        // Detaching first makes the overwrite touch only this array's own buffer, never bytes
        // still shared with other implicitly shared copies.
        bytes.detach();
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    }
    bytes.clear();
}

void RememberPassphrase(const QString& certificatePath, const QByteArray& passphrase)
{
    // The block is built before the lock is taken, so the mapping and copy do not hold up other
    // callers.
    auto block = std::make_shared<SecretBlock>(passphrase);
    QMutexLocker locker(&Lock());
    // When the secure copy could not be made, an older passphrase kept for the same file is
    // removed rather than left in place.
    if (block->isValid())
        Kept().insert(certificatePath, block);
    else
        Kept().remove(certificatePath);
}

QByteArray RememberedPassphrase(const QString& certificatePath, bool* isKnown)
{
    QMutexLocker locker(&Lock());
    // value() gives a null pointer for an unknown path, which is how isKnown separates a kept
    // empty passphrase from none.
    const auto block = Kept().value(certificatePath);
    if (isKnown)
        *isKnown = block != nullptr;
    return block ? block->bytes() : QByteArray();
}

void ForgetPassphrase(const QString& certificatePath)
{
    QMutexLocker locker(&Lock());
    Kept().remove(certificatePath);
}

void ForgetSigningPassphrases()
{
    QMutexLocker locker(&Lock());
    Kept().clear();
    Confirmed().clear();
}

bool IsHolderConfirmed(const QByteArray& fingerprint)
{
    QMutexLocker locker(&Lock());
    return Confirmed().contains(fingerprint);
}

void MarkHolderConfirmed(const QByteArray& fingerprint)
{
    QMutexLocker locker(&Lock());
    Confirmed().insert(fingerprint);
}
