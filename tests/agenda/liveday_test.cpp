// The day agenda stays current: a booking committed on another connection
// reaches an open day (embedded, and through the loopback server as another
// workstation), an event of another day does not rebuild it; and the next free
// slot found from a day on.
#include "agenda/appointmentstore.h"
#include "agenda/dayrowsmodel.h"
#include "agenda/nextfreeslot.h"
#include "agenda/tfagendar.h"
#include "core/appglobals.h"
#include "core/inifile.h"
#include "data/connectionwatch.h"
#include "data/fbquery.h"
#include "data/tfdac.h"
#include "privateserver.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

// Dra. Inês (1) attends Monday to Friday 08:00–10:00 in 30-minute slots; Dr. Caio (2) has no hours.
void Seed()
{
    Execute({"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês', 1)",
             "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (2, 'Dr. Caio', 1)",
             "insert into PARAMETRO (ID_PROFISSIONAL, DOM, SEG, TER, QUA, QUI, SEX, SAB, TEMPO_CONSULTA, VR_CONSULTA) "
             "values (1, '', '08:00;10:00;;', '08:00;10:00;;', '08:00;10:00;;', '08:00;10:00;;', '08:00;10:00;;', "
             "'', 30, 150)",
             "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'João', 1)"});
}

AppointmentRecord Booking(const QDateTime& start, int professional = 1)
{
    AppointmentRecord r;
    r.motivo = "Consulta";
    r.inicio = start;
    r.fim = start.addSecs(30 * 60);
    r.idProfissional = professional;
    r.idPaciente = 1;
    r.idConvenio = 1;
    r.vrConsulta = 150;
    return r;
}

// A Monday at least a week ahead, so that no slot of it is in the past.
QDate FutureMonday()
{
    QDate day = QDate::currentDate().addDays(7);
    while (day.dayOfWeek() != Qt::Monday)
        day = day.addDays(1);
    return day;
}

// Books every slot of the days [from, from + days) for Dra. Inês.
void FillDays(const QDate& from, int days)
{
    QStringList statements;
    int key = 1000;
    for (int day = 0; day < days; ++day)
        for (int minute = 0; minute < 120; minute += 30) {
            const QDateTime start(from.addDays(day), QTime(8, 0).addSecs(minute * 60));
            statements << QString("insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, "
                                  "VR_CONSULTA, ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (%1, '%2', '%3', "
                                  "'Consulta', 'Consulta/Pendente', 'Pendente', 150, 1, 1, 1)")
                              .arg(key++)
                              .arg(start.toString("yyyy-MM-dd hh:mm"), start.addSecs(1800).toString("yyyy-MM-dd hh:mm"));
        }
    Execute(statements);
}

int RowAt(const TfAgendar& window, const QTime& time)
{
    for (int row = 0; row < window.rows()->rowCount(); ++row)
        if (window.rows()->rows().at(row).inicio.time() == time && !window.rows()->rows().at(row).isFitIn())
            return row;
    return -1;
}

} // namespace

class LiveDayTest : public QObject {
    Q_OBJECT
private slots:
    void dayFollowsAnotherConnection_data()
    {
        QTest::addColumn<bool>("throughServer");
        QTest::newRow("embedded, another window") << false;
        QTest::newRow("server, another workstation") << true;
    }
    void dayFollowsAnotherConnection()
    {
        QFETCH(bool, throughServer);
        TempDatabase db;
        RecordingMessages messages;
        Seed();
        if (throughServer) {
            QVERIFY2(TempDatabase::ServerListening(), "no Firebird server on loopback: scripts/firebird-server.sh start");
            db.useServer(TempDatabase::ServerPort());
        }
        const QDate monday = FutureMonday();
        IniWriteString(UxPreferencesPath(), "Profissional", "id_profissional", "1");
        TfAgendar window;
        QVERIFY(ShowActive(window));
        window.dateEdit()->setDate(monday);
        window.BuildDay();
        QVERIFY(window.followsChanges());
        const int nine = RowAt(window, QTime(9, 0));
        QVERIFY(nine > 0);
        window.grid()->selectRow(nine);
        QSignalSpy rebuilt(window.rows(), &QAbstractItemModel::modelReset);

        TfDAC otherStation;
        AppointmentRecord booking = Booking(QDateTime(monday, QTime(8, 30)));
        SaveAppointment(otherStation, booking);
        QTRY_VERIFY_WITH_TIMEOUT(!window.rows()->rows().at(RowAt(window, QTime(8, 30))).isFree(), 1000);
        QCOMPARE(window.grid()->currentIndex().row(), nine);   // the selection stays

        // Another day, and another professional's same day, leave this day alone.
        QTest::qWait(300);
        const int before = int(rebuilt.count());
        AppointmentRecord tuesday = Booking(QDateTime(monday.addDays(1), QTime(8, 30)));
        SaveAppointment(otherStation, tuesday);
        Execute({"insert into PARAMETRO (ID_PROFISSIONAL, SEG, TEMPO_CONSULTA) values (2, '08:00;10:00;;', 30)"});
        AppointmentRecord other = Booking(QDateTime(monday, QTime(8, 0)), 2);
        SaveAppointment(otherStation, other);
        QTest::qWait(600);
        QCOMPARE(int(rebuilt.count()), before);

        // A delete is heard as well.
        DeleteAppointment(otherStation, booking.idAgenda);
        QTRY_VERIFY_WITH_TIMEOUT(window.rows()->rows().at(RowAt(window, QTime(8, 30))).isFree(), 1000);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        window.close();
    }

    // The server going away under an open day ends nothing: the window stays,
    // and coming back to it only says what the database says.
    void serverGoneLeavesTheWindowUsable()
    {
        TempDatabase db;
        RecordingMessages messages;
        Seed();
        auto server = std::make_unique<PrivateServer>(PrivateServer::Options{});
        QVERIFY2(server->running(), qPrintable(server->log()));
        db.useServer(server->port());
        IniWriteString(UxPreferencesPath(), "Profissional", "id_profissional", "1");
        TfAgendar window;
        QVERIFY(ShowActive(window));
        window.dateEdit()->setDate(FutureMonday());
        window.BuildDay();
        QVERIFY(window.followsChanges());
        const int rows = window.rows()->rowCount();
        server.reset();   // stopped by its process id
        QTRY_VERIFY_WITH_TIMEOUT(!window.followsChanges(), 5000);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(" / ")));   // nothing said meanwhile
        window.RefreshDay();
        QCOMPARE(window.rows()->rowCount(), rows);   // what was shown stays
        QVERIFY(window.isVisible());
        window.close();
    }

    // The office server restarted under an open day: the workstation attaches again
    // by itself, says so in the status line's words, and the day hears other
    // workstations again and shows what was booked meanwhile.
    void serverRestartReconnects()
    {
        TempDatabase db;
        RecordingMessages messages;
        Seed();
        auto server = std::make_unique<PrivateServer>(PrivateServer::Options{});
        QVERIFY2(server->running(), qPrintable(server->log()));
        db.useServer(server->port());
        const QDate monday = FutureMonday();
        IniWriteString(UxPreferencesPath(), "Profissional", "id_profissional", "1");
        TfAgendar window;
        QVERIFY(ShowActive(window));
        window.dateEdit()->setDate(monday);
        window.BuildDay();
        QVERIFY(window.followsChanges());
        ConnectionWatch& watch = ConnectionWatch::Instance();
        QSignalSpy status(&watch, &ConnectionWatch::statusChanged);

        watch.check();   // all well: nothing to say
        QCOMPARE(status.count(), 0);
        server->stopServer();
        QTRY_VERIFY_WITH_TIMEOUT(!window.followsChanges(), 5000);
        watch.check();
        watch.check();   // said once while it lasts
        QCOMPARE(status.count(), 1);
        QCOMPARE(status.at(0).at(0).toString(), ConnectionLostText());
        QVERIFY(watch.connectionLost());

        QVERIFY2(server->startAgain(), qPrintable(server->log()));
        {
            // Booked on another workstation while this one was away.
            TfDAC otherStation;
            AppointmentRecord booking = Booking(QDateTime(monday, QTime(8, 30)));
            SaveAppointment(otherStation, booking);
        }
        watch.check();
        QCOMPARE(status.count(), 2);
        QVERIFY(status.at(1).at(0).toString().startsWith("Conexão com o servidor restabelecida às "));
        QVERIFY(!watch.connectionLost());
        QVERIFY(window.followsChanges());
        QVERIFY(!window.rows()->rows().at(RowAt(window, QTime(8, 30))).isFree());

        // And it hears the next booking as before.
        TfDAC otherStation;
        AppointmentRecord nine = Booking(QDateTime(monday, QTime(9, 0)));
        SaveAppointment(otherStation, nine);
        QTRY_VERIFY_WITH_TIMEOUT(!window.rows()->rows().at(RowAt(window, QTime(9, 0))).isFree(), 2000);
        // The window's own connection reads and writes again.
        window.RefreshDay();
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(" / ")));
        window.close();
    }

    void nextFreeSlot_data()
    {
        QTest::addColumn<int>("professional");
        QTest::addColumn<int>("fullDays");
        QTest::addColumn<int>("bookedToday");
        QTest::addColumn<QDateTime>("expected");
        QTest::addColumn<QString>("problem");
        const QDate monday(2024, 3, 25);
        QTest::newRow("a free slot the same day") << 1 << 0 << 2 << QDateTime(monday, QTime(9, 0)) << QString();
        QTest::newRow("a full day moves to the next working day")
            << 1 << 1 << 0 << QDateTime(monday.addDays(1), QTime(8, 0)) << QString();
        QTest::newRow("a full week moves past the weekend")
            << 1 << 5 << 0 << QDateTime(monday.addDays(7), QTime(8, 0)) << QString();
        QTest::newRow("no working hours") << 2 << 0 << 0 << QDateTime()
                                          << "O profissional não tem horário de atendimento cadastrado!";
    }
    void nextFreeSlot()
    {
        QFETCH(int, professional);
        QFETCH(int, fullDays);
        QFETCH(int, bookedToday);
        QFETCH(QDateTime, expected);
        QFETCH(QString, problem);
        TempDatabase db;
        Seed();
        const QDate monday(2024, 3, 25);
        FillDays(monday, fullDays);
        TfDAC module;
        for (int i = 0; i < bookedToday; ++i) {
            AppointmentRecord booking = Booking(QDateTime(monday, QTime(8, 0).addSecs(i * 1800)));
            SaveAppointment(module, booking);
        }
        const quint64 before = FbQuery::PreparedCount();
        const FreeSlotSearch search = FindNextFreeSlot(module, professional, monday, QDateTime(monday, QTime(0, 0)));
        QVERIFY(FbQuery::PreparedCount() - before <= 2);
        QCOMPARE(search.problem, problem);
        QCOMPARE(search.found, expected.isValid());
        QCOMPARE(search.inicio, expected);
    }

    void nextFreeSlotButtonShowsTheSlot()
    {
        TempDatabase db;
        RecordingMessages messages;
        Seed();
        const QDate monday = FutureMonday();
        FillDays(monday, 2);
        IniWriteString(UxPreferencesPath(), "Profissional", "id_profissional", "1");
        TfAgendar window;
        QVERIFY(ShowActive(window));
        window.dateEdit()->setDate(monday);
        window.BuildDay();
        window.findChild<QPushButton*>("btnProximoLivre")->click();
        QCOMPARE(window.dateEdit()->date(), monday.addDays(2));
        const int row = window.grid()->currentIndex().row();
        QCOMPARE(window.rows()->rows().at(row).inicio, QDateTime(monday.addDays(2), QTime(8, 0)));
        QVERIFY(messages.texts.isEmpty());
        window.close();
    }
};

QUELVO_TEST(LiveDayTest)
#include "liveday_test.moc"
