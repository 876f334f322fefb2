#pragma once
// Watches the keyboard and the mouse of the whole program and says when nothing
// came for the configured time ("Seguranca"/"BloqueioMinutos" in uxPreferences.ini,
// 10 minutes by default, 0 = never). The preference is read again each time the
// timer runs out, so a change in the preference window applies without a restart.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class IdleWatcher : public QObject {
    Q_OBJECT
public:
    explicit IdleWatcher(QObject* parent = nullptr);
    ~IdleWatcher() override;

    static int PreferenceMinutes();
    // A fixed time instead of the preference (0: never).
    void setTimeout(int milliseconds);
    // While paused (the lock itself is shown) nothing is timed.
    void setPaused(bool paused);

signals:
    void idle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int currentTimeout() const;
    void check();

    QTimer m_timer;
    QElapsedTimer m_sinceInput;
    int m_fixedTimeout = -1;   // -1: the preference
    bool m_paused = false;
};
