#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C in a terminal)
// close the program as "Sair" does. The signal only writes to a pipe; the
// close itself runs in the event loop.
//
// The database client installs handlers of its own when it first connects
// (they would close every attachment and leave the program running with dead
// connections), so ours are installed after the first connection.
#include <QObject>
#include <functional>

class QSocketNotifier;

class TerminationSignals : public QObject {
public:
    explicit TerminationSignals(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;   // puts back the handlers that were there before

private:
    void readSignal();

    std::function<void(int)> m_onSignal;
    QSocketNotifier* m_notifier = nullptr;
};
