#pragma once
// Through an office server, the connections of this workstation come back by
// themselves after the server was restarted: every few seconds each open
// module's connection is asked whether the server still answers it; a
// connection that went away is attached again as soon as the server answers,
// and the windows that listen to their database are told so.
#include <QObject>
#include <QSet>
#include <QString>

class QTime;
class QTimer;
class TfxDAC;

class ConnectionWatch : public QObject {
    Q_OBJECT
public:
    // The one watch of the program (its windows connect to reconnected()).
    static ConnectionWatch& Instance();

    // Starts looking every `intervalMs` (only meaningful through a server).
    void start(int intervalMs = 5000);
    void stop();
    bool isRunning() const;

    // One look at every open module now.
    void check();

    bool connectionLost() const { return m_lost; }

signals:
    // The module's connection is new: its events and open cursors must start again.
    void reconnected(TfxDAC* module);
    // The text for the status line ("" when there is nothing to say).
    void statusChanged(const QString& text);

private:
    explicit ConnectionWatch(QObject* parent = nullptr);
    QTimer* m_timer;
    bool m_lost = false;
    QSet<TfxDAC*> m_waiting;   // lost, not yet attached again
};

// The status line's texts.
QString ConnectionLostText();
QString ConnectionBackText(const QTime& when);
