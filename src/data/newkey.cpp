#include "data/newkey.h"

#include "data/fberror.h"
#include "data/tfxdac.h"
#include "data/unitofwork.h"

#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

NewKeyTimeout::NewKeyTimeout()
    : std::runtime_error(QStringLiteral("O banco de dados está ocupado por outras estações e o registro não foi "
                                        "gravado.\r\nTente novamente em alguns instantes.")
                             .toStdString())
{
}

bool IsKeyCollision(const FbError& error)
{
    return error.has(FbCode::UniqueKey) || error.has(FbCode::LockConflict) || error.has(FbCode::UpdateConflict)
           || error.has(FbCode::Deadlock) || error.has(FbCode::LockTimeout);
}

int RetrySpread(int attempt)
{
    // The first retry takes the next free one, as a single collision expects;
    // only workstations that keep colliding spread out.
    if (attempt <= 1)
        return 0;
    return int(QRandomGenerator::global()->bounded(8 << std::min(attempt - 2, 4)));
}

int InsertWithNewKey(TfxDAC& module, const QString& maxSql, const std::function<void(int, int)>& write,
                     const NewKeyOptions& options)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + options.timeLimit;
    for (int attempt = 0; attempt < options.maxAttempts; ++attempt) {
        try {
            // A key held by a transaction still running is as taken as a committed
            // one: reported at once, the attempt gives way instead of queueing
            // behind that commit (and making others queue behind itself).
            UnitOfWork work(module, UnitOfWork::LockWait::NoWait);
            const int key = module.GetMaxInteger(maxSql, QStringLiteral("Update")) + RetrySpread(attempt);
            write(key, attempt);
            work.commit();
            return key;
        } catch (const FbError& error) {
            if (!options.retry(error))
                throw;
            if (Clock::now() >= deadline || attempt + 1 >= options.maxAttempts)
                throw NewKeyTimeout();
        }
        // A short random pause, so contenders do not read the table in step.
        QThread::usleep(QRandomGenerator::global()->bounded(100, 1000 * (1 << std::min(attempt, 4)) + 1));
    }
    throw NewKeyTimeout();   // no attempt allowed at all
}
