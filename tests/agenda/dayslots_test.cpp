// The day's slots, merging, colours and the working-hours check, without widgets.
#include "agenda/dayslots.h"
#include "testregistry.h"

#include <QTest>

namespace {

// Formats each row as "dd hh:mm". Booked rows get "*" and the first three letters of the motive,
// giving for example "25 08:15*Con"; free rows have no suffix.
QStringList Starts(const QList<DayRow>& rows)
{
    QStringList starts;
    for (const DayRow& row : rows)
        starts << row.inicio.toString("dd hh:mm") + (row.isFree() ? "" : "*" + row.motivo.left(3));
    return starts;
}

// Builds a pending row for professional 1 from a "yyyy-MM-dd hh:mm" start and a length in minutes.
DayRow Appointment(int id, const QString& when, int minutes, const QString& motivo)
{
    DayRow row;
    row.idAgenda = id;
    row.inicio = QDateTime::fromString(when, "yyyy-MM-dd hh:mm");
    row.fim = row.inicio.addSecs(minutes * 60);
    row.motivo = motivo;
    row.situacao = "Pendente";
    row.idProfissional = 1;
    return row;
}

} // namespace

class DaySlotsTest : public QObject {
    Q_OBJECT
private slots:
    // A day is four ';' fields, the entry and exit of two periods. A leftover shorter than the
    // length is dropped: 08:00–08:50 by 20 gives only 08:00 and 08:20. An exit before the entry
    // runs past midnight, so 22:00–02:00 by 60 gives 22, 23, 00 and 01. A length of 0 or an
    // unreadable time gives no rows and a problem text. A time stored as "0800" is still read.
    void slotTable_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("problem");
        QTest::newRow("08:00-12:00 by 15") << "08:00;12:00;;" << 15 << 16 << "25 08:00" << "25 11:45" << false;
        QTest::newRow("08:00-12:10 by 15") << "08:00;12:10;;" << 15 << 16 << "25 08:00" << "25 11:45" << false;
        QTest::newRow("08:00-08:50 by 20") << "08:00;08:50;;" << 20 << 2 << "25 08:00" << "25 08:20" << false;
        QTest::newRow("two periods by 30") << "08:00;12:00;14:00;18:00" << 30 << 16 << "25 08:00" << "25 17:30" << false;
        QTest::newRow("across midnight") << "22:00;02:00;;" << 60 << 4 << "25 22:00" << "26 01:00" << false;
        QTest::newRow("odd minutes") << "07:07;08:00;;" << 53 << 1 << "25 07:07" << "25 07:07" << false;
        QTest::newRow("entry without exit skipped") << "08:00;;14:00;16:00" << 30 << 4 << "25 14:00" << "25 15:30"
                                                    << false;
        QTest::newRow("entry equal to exit gives none") << "08:00;08:00;14:00;15:00" << 30 << 2 << "25 14:00"
                                                        << "25 14:30" << false;
        QTest::newRow("day off") << ";;;" << 30 << 0 << "" << "" << false;
        QTest::newRow("length 0 never loops") << "08:00;12:00;;" << 0 << 0 << "" << "" << true;
        QTest::newRow("malformed time") << "8:00;25:75;;" << 30 << 0 << "" << "" << true;
        QTest::newRow("stored without colon") << "0800;0900;;" << 30 << 2 << "25 08:00" << "25 08:30" << false;
    }
    void slotTable()
    {
        QFETCH(QString, day);
        QFETCH(int, length);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(bool, problem);
        // 7 is the professional id that every built row is expected to carry.
        const SlotBuild build = BuildSlots(QDate(2024, 3, 25), DayFields(day), length, 7);
        QCOMPARE(build.rows.size(), count);
        QCOMPARE(!build.problem.isEmpty(), problem);
        if (count > 0) {
            QCOMPARE(Starts(build.rows).first(), first);
            QCOMPARE(Starts(build.rows).last(), last);
            // The last slot ends exactly one length after its start.
            QCOMPARE(build.rows.last().fim, build.rows.last().inicio.addSecs(length * 60));
            QCOMPARE(build.rows.first().idProfissional, 7);
        }
    }

    void mergeKeepsTimeOrder()
    {
        const QDate date(2024, 3, 25);
        const SlotBuild build = BuildSlots(date, DayFields("08:00;09:00;;"), 15, 1);
        const QList<DayRow> appointments{Appointment(5, "2024-03-25 08:15", 15, "Consulta"),
                                         Appointment(6, "2024-03-25 08:01", 5, "Encaixe-Consulta"),
                                         Appointment(7, "2024-03-25 08:30", 15, "Encaixe-Retorno"),
                                         Appointment(8, "2024-03-24 08:01", 5, "Encaixe-Consulta"),
                                         Appointment(9, "2024-03-25 08:20", 15, "Retorno")};
        // Expected result: the appointment dated the day before is left out, the 08:15
        // consultation takes its slot's place, and the merged list stays in time order.
        const QList<DayRow> day = MergeDay(build.rows, appointments, date);
        QCOMPARE(Starts(day), (QStringList{"25 08:00", "25 08:01*Enc", "25 08:15*Con", "25 08:30*Enc",
                                           "25 08:30*Enc", "25 08:45"}));
        // Index 2 is the 08:15 slot, and it now holds appointment 5's key.
        QCOMPARE(day.at(2).idAgenda, 5);
    }

    // Colours match the motive exactly, case included. "Sala de Espera" gives red and "Realizada"
    // gives grey whatever the motive. A free or unknown row has an invalid colour, which the test
    // compares as an empty name.
    void colours_data()
    {
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("colour");
        QTest::newRow("consulta pendente") << "Consulta" << "Pendente" << "#a6caf0";
        QTest::newRow("retorno pendente") << "Retorno" << "Pendente" << "#c0dcc0";
        QTest::newRow("encaixe pendente") << "Encaixe-Retorno" << "Pendente" << "#ffff00";
        QTest::newRow("retorno na sala") << "Retorno" << "Sala de Espera" << "#ff0000";
        QTest::newRow("retorno realizada") << "Retorno" << "Realizada" << "#a0a0a4";
        QTest::newRow("free slot") << "" << "" << "";
        QTest::newRow("case matters") << "consulta" << "Pendente" << "";
    }
    void colours()
    {
        QFETCH(QString, motivo);
        QFETCH(QString, situacao);
        QFETCH(QString, colour);
        const QColor c = RowColor(motivo, situacao);
        QCOMPARE(c.isValid() ? c.name() : QString(), colour);
    }

    // Any minute inside a period counts, not only slot starts. The exit minute is excluded. A day
    // with no hours attends at any time. For the night period 22:00–02:00, 01:00 on the same date
    // is expected not to count.
    void attends_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("attends");
        QTest::newRow("slot start") << "08:00;12:00;14:00;18:00" << "08:15" << true;
        QTest::newRow("fit-in minute inside") << "08:00;12:00;;" << "08:01" << true;
        QTest::newRow("at the exit") << "08:00;12:00;;" << "12:00" << false;
        QTest::newRow("lunch break") << "08:00;12:00;14:00;18:00" << "13:00" << false;
        QTest::newRow("second period") << "08:00;12:00;14:00;18:00" << "17:59" << true;
        QTest::newRow("day off attends all") << ";;;" << "03:00" << true;
        QTest::newRow("before midnight of a night period") << "22:00;02:00;;" << "23:00" << true;
        QTest::newRow("after midnight on the next weekday") << "22:00;02:00;;" << "01:00" << false;
    }
    void attends()
    {
        QFETCH(QString, day);
        QFETCH(QString, time);
        QFETCH(bool, attends);
        QCOMPARE(AttendsAt(QDateTime(QDate(2024, 3, 25), QTime::fromString(time, "hh:mm")), DayFields(day)), attends);
    }
};

QUELVO_TEST(DaySlotsTest)
#include "dayslots_test.moc"
