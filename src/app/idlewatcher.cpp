#include "app/idlewatcher.h"

#include "core/appglobals.h"
#include "core/inifile.h"

#include <QCoreApplication>
#include <QEvent>

namespace {
constexpr int NeverCheckAgainMs = 60 * 1000;   // "never": look at the preference again in a minute
}

IdleWatcher::IdleWatcher(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &IdleWatcher::check);
    QCoreApplication::instance()->installEventFilter(this);
    m_sinceInput.start();
    m_timer.start(0);
}

IdleWatcher::~IdleWatcher()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

int IdleWatcher::PreferenceMinutes()
{
    bool ok = false;
    const int minutes = IniReadString(UxPreferencesPath(), QStringLiteral("Seguranca"),
                                      QStringLiteral("BloqueioMinutos"), QStringLiteral("10"))
                            .trimmed()
                            .toInt(&ok);
    return ok && minutes >= 0 ? minutes : 10;
}

int IdleWatcher::currentTimeout() const
{
    return m_fixedTimeout >= 0 ? m_fixedTimeout : PreferenceMinutes() * 60 * 1000;
}

void IdleWatcher::setTimeout(int milliseconds)
{
    m_fixedTimeout = std::max(0, milliseconds);
    m_sinceInput.restart();
    m_timer.start(0);
}

void IdleWatcher::setPaused(bool paused)
{
    m_paused = paused;
    m_sinceInput.restart();
    if (!paused)
        m_timer.start(0);
}

void IdleWatcher::check()
{
    if (m_paused)
        return;
    const int timeout = currentTimeout();
    if (timeout <= 0) {
        m_timer.start(NeverCheckAgainMs);
        return;
    }
    const qint64 quiet = m_sinceInput.elapsed();
    if (quiet < timeout) {
        m_timer.start(int(timeout - quiet));
        return;
    }
    emit idle();
    // Watching goes on: a lock refused now (nobody logged in yet) comes after the next quiet spell.
    m_sinceInput.restart();
    m_timer.start(timeout);
}

bool IdleWatcher::eventFilter(QObject* watched, QEvent* event)
{
    // Only the time of the last input is kept here: the timer looks at it when it runs out.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        m_sinceInput.restart();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
