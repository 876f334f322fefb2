#pragma once
// The day agendas of every workstation stay current: a write to a
// professional's day posts a database event named after the professional and
// the day (posted when its transaction commits), and each open day window
// listens for the event of the day it shows.
#include <QDate>
#include <QObject>
#include <QString>

#include <memory>

class FbDatabase;
class FbTransaction;

// "AGC_6TA": professional 12, 05/03/2024 (at most 15 characters, as the engine tells events apart).
QString AgendaEventName(int idProfissional, const QDate& date);

// Posts the day's event in the transaction: the listeners hear it at its commit.
void PostAgendaEvent(FbTransaction& transaction, int idProfissional, const QDate& date);

// Listens on an attachment for one event at a time. posted() is emitted on the
// thread that owns the listener, once for each time the event was posted (or
// once for several posted close together). When the connection is lost the
// listener stops (isListening() turns false) until listen() is called again.
class AgendaEventListener : public QObject {
    Q_OBJECT
public:
    explicit AgendaEventListener(FbDatabase& database, QObject* parent = nullptr);
    ~AgendaEventListener() override;

    // Listens for this event instead of the previous one; an empty name stops.
    // False when the database refuses. A delivery of a wait this replaced is
    // never taken as news of the new event.
    bool listen(const QString& eventName);
    void stop();
    QString eventName() const { return m_name; }
    bool isListening() const;

signals:
    void posted();

private:
    struct Queue;
    void Delivered(quint64 generation, const QByteArray& counts);

    FbDatabase& m_database;
    QString m_name;
    std::shared_ptr<Queue> m_queue;
};
