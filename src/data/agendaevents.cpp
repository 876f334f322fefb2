#include "data/agendaevents.h"

#include "data/fbclient.h"
#include "data/fbdatabase.h"
#include "data/fbquery.h"
#include "data/fbtransaction.h"

#include <QList>
#include <QMetaObject>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <firebird/Interface.h>
#include <ibase.h>

#include <atomic>
#include <mutex>

QString AgendaEventName(int idProfissional, const QDate& date)
{
    // Event names are told apart by their first 15 characters only: the
    // professional and the day count from 2000-01-01, both in base 36.
    const qint64 day = date.toJulianDay() - QDate(2000, 1, 1).toJulianDay();
    return QStringLiteral("AG%1_%2").arg(QString::number(qint64(idProfissional), 36).toUpper(),
                                         QString::number(day, 36).toUpper());
}

void PostAgendaEvent(FbTransaction& transaction, int idProfissional, const QDate& date)
{
    // The name is made of two numbers only: nothing typed reaches the statement.
    FbQuery post(transaction);
    post.prepare(QStringLiteral("execute block as begin post_event '%1'; end")
                     .arg(AgendaEventName(idProfissional, date)));
    post.execute();
}

// One queued wait on the attachment. The engine calls back on its own thread:
// the callback only copies the counts and hands them to the listener's thread,
// through a pointer that the listener clears when it lets the queue go.
struct AgendaEventListener::Queue final
    : Firebird::IEventCallbackImpl<AgendaEventListener::Queue, Firebird::ThrowStatusWrapper> {
    std::mutex mutex;
    AgendaEventListener* target = nullptr;   // read and cleared under the mutex
    std::atomic<int> references{0};
    Firebird::IEvents* events = nullptr;
    unsigned char* buffer = nullptr;   // the event parameter block, counts as last seen
    unsigned char* result = nullptr;
    unsigned length = 0;
    quint32 seen = 0;                  // the highest count delivered so far
    quint64 generation = 0;            // which listen() it serves
    QList<Firebird::IEvents*> fired;   // waits that have fired, let go with the queue

    ~Queue()
    {
        if (buffer)
            isc_free(reinterpret_cast<ISC_SCHAR*>(buffer));
        if (result)
            isc_free(reinterpret_cast<ISC_SCHAR*>(result));
    }

    void eventCallbackFunction(unsigned size, const ISC_UCHAR* data) override
    {
        const QByteArray counts(reinterpret_cast<const char*>(data), int(size));
        std::lock_guard<std::mutex> lock(mutex);
        if (!target)
            return;
        QMetaObject::invokeMethod(target, [target = target, generation = generation, counts] {
            target->Delivered(generation, counts);
        }, Qt::QueuedConnection);
    }

    // The engine's references are counted but never free the queue: the
    // listener lets it go, a while after its wait was cancelled, so that a
    // delivery already under way on the engine's thread finds it alive.
    void addRef() override { ++references; }
    int release() override { return --references; }
};

AgendaEventListener::AgendaEventListener(FbDatabase& database, QObject* parent)
    : QObject(parent), m_database(database)
{
}

AgendaEventListener::~AgendaEventListener()
{
    stop();
}

bool AgendaEventListener::isListening() const
{
    return m_queue != nullptr;
}

void AgendaEventListener::stop()
{
    if (!m_queue)
        return;
    std::shared_ptr<Queue> queue = std::move(m_queue);
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        queue->target = nullptr;
    }
    if (queue->events) {
        try {
            FbClient::guarded([&](Firebird::ThrowStatusWrapper* status) { queue->events->cancel(status); });
        } catch (...) {
            // A lost connection has cancelled it already.
        }
        queue->events = nullptr;
    }
    for (Firebird::IEvents* fired : std::as_const(queue->fired))
        fired->release();
    queue->fired.clear();
    // Kept a little longer: a delivery may still be on its way on the engine's thread.
    if (QCoreApplication::instance())
        QTimer::singleShot(5000, QCoreApplication::instance(), [queue] {});
}

bool AgendaEventListener::listen(const QString& eventName)
{
    stop();
    m_name = eventName;
    if (eventName.isEmpty() || !m_database.isAttached())
        return false;
    const QByteArray name = eventName.toLatin1();
    static quint64 generations = 0;
    auto* queue = new Queue;
    queue->target = this;
    queue->generation = ++generations;
    queue->length = unsigned(isc_event_block(&queue->buffer, &queue->result, 1, name.constData()));
    m_queue = std::shared_ptr<Queue>(queue);
    try {
        queue->events = FbClient::guarded([&](Firebird::ThrowStatusWrapper* status) {
            return m_database.attachment()->queEvents(status, queue, queue->length, queue->buffer);
        });
    } catch (...) {
        m_queue.reset();
        return false;
    }
    return true;
}

void AgendaEventListener::Delivered(quint64 generation, const QByteArray& counts)
{
    // A delivery of an earlier wait (its cancellation, or a post heard just
    // before the day changed) is no news of this one.
    if (!m_queue || m_queue->generation != generation)
        return;
    Queue& queue = *m_queue;
    if (counts.isEmpty()) {
        // Said when a fired wait is let go as well: only a connection that no
        // longer answers is lost.
        try {
            FbClient::guarded([&](Firebird::ThrowStatusWrapper* status) { m_database.attachment()->ping(status); });
        } catch (...) {
            stop();
        }
        return;
    }
    // The block holds one event: version, name length, name, then its count
    // (four bytes, low byte first). Deliveries may repeat an older count (a
    // wait being released): only a count above the highest seen is news.
    const int at = 2 + int(queue.buffer[1]);
    quint32 count = 0;
    if (counts.size() >= at + 4)
        for (int i = 3; i >= 0; --i)
            count = (count << 8) | quint8(counts.at(at + i));
    const bool news = count > queue.seen;
    if (news)
        queue.seen = count;
    for (int i = 0; i < 4; ++i)
        queue.buffer[at + i] = (unsigned char)((queue.seen >> (8 * i)) & 0xFF);
    // Waits are single: queue the next one, for a count above the highest seen,
    // before letting the fired one go and saying anything.
    Firebird::IEvents* fired = queue.events;
    queue.events = nullptr;
    try {
        queue.events = FbClient::guarded([&](Firebird::ThrowStatusWrapper* status) {
            return m_database.attachment()->queEvents(status, &queue, queue.length, queue.buffer);
        });
    } catch (...) {
        if (fired)
            queue.fired << fired;
        stop();
        return;
    }
    // A fired wait is let go with the listener: letting it go now would, through
    // a server, also cancel the wait just queued.
    if (fired)
        queue.fired << fired;
    if (news)
        emit posted();
}
