#pragma once
// Locks the program after a time without keyboard or mouse: a cover over the
// main window and its windows, then the lock dialog. The same user's password
// takes the cover away with every window as it was. To let another user log
// in, each window still being edited is saved or its changes dropped, as the
// first user answers, and the open windows are closed only after he agreed.
#include "app/idlewatcher.h"

#include <QPointer>
#include <functional>

class QMdiArea;
class QWidget;

class SessionLock : public QObject {
    Q_OBJECT
public:
    // `login` runs the login window (it closes the open windows first).
    SessionLock(QWidget* covered, QMdiArea* windows, std::function<void()> login);
    ~SessionLock() override;

    IdleWatcher& watcher() { return m_watcher; }
    bool locked() const { return m_locked; }
    QWidget* cover() const { return m_cover; }

    // Shows the lock until the user comes back or another logs in.
    void lock();

private:
    // Saves or drops, as the user answers, what the open windows hold; false when
    // the user keeps the session (a save that failed, a refusal).
    bool settleUnsavedWork();

    IdleWatcher m_watcher;
    QWidget* m_covered;
    QMdiArea* m_windows;
    std::function<void()> m_login;
    QPointer<QWidget> m_cover;
    bool m_locked = false;
};
