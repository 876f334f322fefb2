/*
 * Checks the open modules' connections on a timer and attaches the lost ones again. Each timer
 * tick runs check(). check() keeps a set of modules still waiting between ticks, tells listeners
 * which modules were renewed, and updates the status text only when the lost or back state
 * changes.
 */
#include "data/connectionwatch.h"

#include "data/tfxdac.h"
#include "data/tfxdacmanager.h"

#include <QPointer>
#include <QTime>
#include <QTimer>

QString ConnectionLostText()
{
    return QStringLiteral("Sem conexão com o servidor: tentando reconectar...");
}

QString ConnectionBackText(const QTime& when)
{
    return QStringLiteral("Conexão com o servidor restabelecida às %1.").arg(when.toString(QStringLiteral("HH:mm")));
}

ConnectionWatch& ConnectionWatch::Instance()
{
    static ConnectionWatch* watch = new ConnectionWatch;   // lives as long as the program
    return *watch;
}

ConnectionWatch::ConnectionWatch(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &ConnectionWatch::check);
}

void ConnectionWatch::start(int intervalMs) { m_timer->start(intervalMs); }

void ConnectionWatch::stop() { m_timer->stop(); }

bool ConnectionWatch::isRunning() const { return m_timer->isActive(); }

void ConnectionWatch::check()
{
    const QList<TfxDAC*>& open = TfxDACManager::Modules();
    // Modules closed meanwhile (their windows went) are forgotten.
    for (auto it = m_waiting.begin(); it != m_waiting.end();)
        it = open.contains(*it) ? std::next(it) : m_waiting.erase(it);
    QList<TfxDAC*> renewed;
    const QList<TfxDAC*> modules = open;
    for (TfxDAC* module : modules) {
        const bool waiting = m_waiting.contains(module);
        // A module that is not already waiting is skipped when it never connected or its
        // connection still answers. So Reconnect is tried only on dead connections and on modules
        // that failed earlier; a failed try keeps the module waiting for the next tick.
        if (!waiting && (!module->Connected() || module->ConnectionAlive()))
            continue;
        if (module->Reconnect()) {
            m_waiting.remove(module);
            renewed << module;
        } else {
            m_waiting.insert(module);
        }
    }
    // A window told of its new connection may close and take its module along.
    for (TfxDAC* module : std::as_const(renewed))
        if (TfxDACManager::Modules().contains(module))
            emit reconnected(module);
    // The lost text goes out once, on the first tick with a module waiting. The back text follows
    // the tick that empties the set, or any tick that renewed a module without a lost phase, e.g.
    // one that died and reconnected within a single tick.
    if (!m_waiting.isEmpty()) {
        if (!m_lost)
            emit statusChanged(ConnectionLostText());
        m_lost = true;
    } else if (m_lost || !renewed.isEmpty()) {
        m_lost = false;
        emit statusChanged(ConnectionBackText(QTime::currentTime()));
    }
}
