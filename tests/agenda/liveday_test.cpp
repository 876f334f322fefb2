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
#include "data/agendaevents.h"
#include "data/fbquery.h"
#include "data/tfdac.h"
#include "data/unitofwork.h"
#include "privateserver.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QThread>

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

// What a booking of that day posts, committed on its own.
void PostDay(TfDAC& module, int idProfissional, const QDate& date)
{
    UnitOfWork work(module);
    PostAgendaEvent(module.ADUpdateTransaction, idProfissional, date);
    work.commit();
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

    // A window that moves to another day may still receive, late, what the old
    // day's wait heard: its count must not hide the new day's news.
    void lateNewsOfTheDayLeftBehind_data() { dayFollowsAnotherConnection_data(); }
    void lateNewsOfTheDayLeftBehind()
    {
        QFETCH(bool, throughServer);
        TempDatabase db;
        if (throughServer) {
            QVERIFY2(TempDatabase::ServerListening(), "no Firebird server on loopback: scripts/firebird-server.sh start");
            db.useServer(TempDatabase::ServerPort());
        }
        const QDate monday = FutureMonday(), tuesday = monday.addDays(1);
        // Events no earlier run has posted (the server keeps their counts).
        const int professional = int(QRandomGenerator::global()->bounded(100000, 1000000000));
        TfDAC window, otherStation;
        AgendaEventListener listener(window.ADConnection);
        QSignalSpy posted(&listener, &AgendaEventListener::posted);
        // A post is heard (once, or once with the deliveries that follow it close by).
        const auto heard = [&](const QDate& date) {
            posted.clear();
            PostDay(otherStation, professional, date);
            return QTest::qWaitFor([&] { return posted.count() > 0; }, 2000) && (QTest::qWait(150), true);
        };
        QVERIFY(listener.listen(AgendaEventName(professional, monday)));
        for (int i = 0; i < 3; ++i)
            QVERIFY(heard(monday));
        // Heard by the engine while the window is busy, then the window moves on.
        PostDay(otherStation, professional, monday);
        QThread::msleep(400);
        QVERIFY(listener.listen(AgendaEventName(professional, tuesday)));
        QTest::qWait(150);
        QVERIFY(heard(tuesday));
        QVERIFY(heard(tuesday));
        // And the day left behind is no news any more.
        posted.clear();
        PostDay(otherStation, professional, monday);
        QTest::qWait(300);
        QCOMPARE(int(posted.count()), 0);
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
        QTest::addColumn<QString>("mondayHours");   // professional 3's only day, 60-minute consultations
        QTest::addColumn<int>("length");            // typed in the window; 0: the saved one
        QTest::addColumn<int>("fullDays");
        QTest::addColumn<QList<QDateTime>>("booked");
        QTest::addColumn<QDateTime>("expected");
        QTest::addColumn<QString>("problem");
        const QDate monday(2024, 3, 25);
        const QDate tuesday = monday.addDays(1);
        const QList<QDateTime> firstTwo{QDateTime(monday, QTime(8, 0)), QDateTime(monday, QTime(8, 30))};
        QTest::newRow("a free slot the same day")
            << 1 << "" << 0 << 0 << firstTwo << QDateTime(monday, QTime(9, 0)) << QString();
        QTest::newRow("the typed length, not the saved one")
            << 1 << "" << 60 << 0 << QList<QDateTime>{QDateTime(monday, QTime(8, 0))} << QDateTime(monday, QTime(9, 0))
            << QString();
        QTest::newRow("a full day moves to the next working day")
            << 1 << "" << 0 << 1 << QList<QDateTime>() << QDateTime(tuesday, QTime(8, 0)) << QString();
        QTest::newRow("a full week moves past the weekend")
            << 1 << "" << 0 << 5 << QList<QDateTime>() << QDateTime(monday.addDays(7), QTime(8, 0)) << QString();
        QTest::newRow("booked after midnight of a period that crosses it")
            << 3 << "22:00;02:00;;" << 0 << 0
            << QList<QDateTime>{QDateTime(monday, QTime(22, 0)), QDateTime(monday, QTime(23, 0)),
                                QDateTime(tuesday, QTime(0, 0))}
            << QDateTime(tuesday, QTime(1, 0)) << QString();
        QTest::newRow("no working hours") << 2 << "" << 0 << 0 << QList<QDateTime>() << QDateTime()
                                          << "O profissional não tem horário de atendimento cadastrado!";
        QTest::newRow("hours that name no day") << 3 << ";;;" << 0 << 0 << QList<QDateTime>() << QDateTime()
                                                << "O profissional não tem horário de atendimento cadastrado!";
        QTest::newRow("an entry without its exit")
            << 3 << "08:00;;;" << 0 << 0 << QList<QDateTime>() << QDateTime()
            << "O horário de atendimento do profissional não comporta uma consulta de 60 minutos. "
               "Corrija-o em Parametrizar Profissional.";
        QTest::newRow("periods shorter than the typed length")
            << 1 << "" << 180 << 0 << QList<QDateTime>() << QDateTime()
            << "O horário de atendimento do profissional não comporta uma consulta de 180 minutos. "
               "Corrija-o em Parametrizar Profissional.";
        QTest::newRow("a time that is not one") << 3 << "8h;12h;;" << 0 << 0 << QList<QDateTime>() << QDateTime()
                                                << "O horário de atendimento \"8h - 12h\" não é válido. "
                                                   "Corrija-o em Parametrizar Profissional.";
    }
    void nextFreeSlot()
    {
        QFETCH(int, professional);
        QFETCH(QString, mondayHours);
        QFETCH(int, length);
        QFETCH(int, fullDays);
        QFETCH(QList<QDateTime>, booked);
        QFETCH(QDateTime, expected);
        QFETCH(QString, problem);
        TempDatabase db;
        Seed();
        Execute({"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (3, 'Dr. Noé', 1)",
                 QString("insert into PARAMETRO (ID_PROFISSIONAL, DOM, SEG, TER, QUA, QUI, SEX, SAB, TEMPO_CONSULTA) "
                         "values (3, '', '%1', '', '', '', '', '', 60)")
                     .arg(mondayHours)});
        const QDate monday(2024, 3, 25);
        FillDays(monday, fullDays);
        TfDAC module;
        for (const QDateTime& start : booked) {
            AppointmentRecord booking = Booking(start, professional);
            SaveAppointment(module, booking);
        }
        // Two reads for two months of days, and a problem said before any of them.
        const quint64 before = FbQuery::PreparedCount();
        const FreeSlotSearch search =
            FindNextFreeSlot(module, professional, monday, QDateTime(monday, QTime(0, 0)), length);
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
        int row = window.grid()->currentIndex().row();
        QCOMPARE(window.rows()->rows().at(row).inicio, QDateTime(monday.addDays(2), QTime(8, 0)));
        // The length in the window counts: with hour-long consultations 08:00 is taken by a booking at 08:00.
        TfDAC module;
        AppointmentRecord booking = Booking(QDateTime(monday.addDays(2), QTime(8, 0)));
        SaveAppointment(module, booking);
        window.tempoConsultaEdit()->setText("60");
        window.dateEdit()->setDate(monday);
        window.findChild<QPushButton*>("btnProximoLivre")->click();
        row = window.grid()->currentIndex().row();
        QCOMPARE(window.rows()->rows().at(row).inicio, QDateTime(monday.addDays(2), QTime(9, 0)));
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        window.close();
    }
};

QUELVO_TEST(LiveDayTest)
#include "liveday_test.moc"
