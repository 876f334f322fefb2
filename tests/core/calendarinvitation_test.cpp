// The appointment's calendar invitation read back by a strict outside parser
// (python3-icalendar): method, UID, sequence, time zone, alarm, office, and
// texts with accents, commas and line breaks folded and unfolded intact.
#include "core/calendarinvitation.h"
#include "testregistry.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The fields the parser sees, one "NAME=value" a line.
const char* const Reader = R"PY(
import sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
out = ['METHOD=' + str(cal['METHOD'])]
for tz in cal.walk('VTIMEZONE'):
    out.append('TZID=' + str(tz['TZID']))
    for part in tz.subcomponents:
        offset = part['TZOFFSETTO'].to_ical()
        out.append(part.name + '=' + (offset.decode() if isinstance(offset, bytes) else offset))
for ev in cal.walk('VEVENT'):
    start = ev.decoded('DTSTART')
    out.append('UID=' + str(ev['UID']))
    out.append('SEQUENCE=' + str(ev['SEQUENCE']))
    out.append('DTSTART=' + start.isoformat() + ' ' + str(ev['DTSTART'].params['TZID']))
    out.append('DTEND=' + ev.decoded('DTEND').isoformat())
    out.append('SUMMARY=' + str(ev['SUMMARY']))
    out.append('DESCRIPTION=' + str(ev.get('DESCRIPTION', '')).replace('\n', '|'))
    out.append('LOCATION=' + str(ev['LOCATION']))
    out.append('ORGANIZER=' + str(ev['ORGANIZER']) + ' ' + str(ev['ORGANIZER'].params['CN']))
    out.append('ATTENDEE=' + str(ev['ATTENDEE']))
    out.append('STATUS=' + str(ev['STATUS']))
    for alarm in ev.walk('VALARM'):
        out.append('ALARM=' + str(alarm.decoded('TRIGGER')) + ' ' + str(alarm['ACTION']))
sys.stdout.buffer.write('\n'.join(out).encode('utf-8'))
)PY";

QStringList Parsed(const QByteArray& invitation)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("convite.ics"));
    if (!file.open(QIODevice::WriteOnly))
        return {"unwritable"};
    file.write(invitation);
    file.close();
    QProcess python;
    python.start("/usr/bin/python3", {"-c", Reader, file.fileName()});
    python.waitForFinished(30000);
    if (python.exitCode() != 0)
        return {"parser failed: " + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n');
}

InvitationOffice Office(const QString& zone)
{
    return {"Clínica Sorriso, Ltda", "Rua das Acácias, 12; Centro, Campinas", "(19) 3232-1000", "agenda@sorriso.com.br",
            zone};
}

InvitationEvent Event(bool cancelled, int sequence)
{
    InvitationEvent event;
    event.uid = AppointmentUid(4711, "agenda@sorriso.com.br");
    event.sequence = sequence;
    event.cancelled = cancelled;
    event.start = QDateTime(QDate(2026, 11, 10), QTime(14, 0));
    event.end = event.start.addSecs(30 * 60);
    event.summary = "Consulta com Dra. Inês Conceição";
    event.description = "Olá, João D'Ávila: traga seus exames; chegue 10 minutos antes.\nAté lá, "
                        "equipe da clínica — qualquer dúvida, ligue.";
    event.attendeeName = "João \"Joca\" D'Ávila";
    event.attendeeEmail = "joao@example.com";
    event.stamp = QDateTime(QDate(2026, 11, 1), QTime(12, 0), Qt::UTC);
    return event;
}

} // namespace

class CalendarInvitationTest : public QObject {
    Q_OBJECT
private slots:
    void readBack_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QStringList>("zoneParts");
        QTest::newRow("booked, São Paulo (no daylight time)")
            << false << 0 << "America/Sao_Paulo" << QStringList{"STANDARD=-0300"};
        QTest::newRow("moved twice, a zone with daylight time")
            << false << 2 << "Europe/Lisbon" << QStringList{"DAYLIGHT=+0100", "STANDARD=+0000"};
        QTest::newRow("cancelled") << true << 3 << "America/Sao_Paulo" << QStringList{"STANDARD=-0300"};
    }
    void readBack()
    {
        QFETCH(bool, cancelled);
        QFETCH(int, sequence);
        QFETCH(QString, zone);
        QFETCH(QStringList, zoneParts);
        const QByteArray invitation = BuildInvitation(Event(cancelled, sequence), Office(zone));
        for (const QByteArray& line : invitation.split('\n')) {
            QVERIFY(line.isEmpty() || line.endsWith('\r'));
            QVERIFY2(line.size() <= 76, line.constData());
        }
        const QString offset = zone == "Europe/Lisbon" ? "+00:00" : "-03:00";
        QStringList expected{"METHOD=" + QString(cancelled ? "CANCEL" : "REQUEST"), "TZID=" + zone};
        expected << zoneParts;
        expected << "UID=agenda-4711@sorriso.com.br"
                 << "SEQUENCE=" + QString::number(sequence) << "DTSTART=2026-11-10T14:00:00" + offset + " " + zone
                 << "DTEND=2026-11-10T14:30:00" + offset << "SUMMARY=Consulta com Dra. Inês Conceição"
                 << "DESCRIPTION=Olá, João D'Ávila: traga seus exames; chegue 10 minutos antes.|Até lá, equipe da "
                    "clínica — qualquer dúvida, ligue."
                 << "LOCATION=Clínica Sorriso, Ltda, Rua das Acácias, 12; Centro, Campinas, (19) 3232-1000"
                 << "ORGANIZER=mailto:agenda@sorriso.com.br Clínica Sorriso, Ltda"
                 << "ATTENDEE=mailto:joao@example.com"
                 << "STATUS=" + QString(cancelled ? "CANCELLED" : "CONFIRMED");
        if (!cancelled)
            expected << "ALARM=-1 day, 22:00:00 DISPLAY";
        const QStringList parsed = Parsed(invitation);
        QCOMPARE(parsed.join("\n"), expected.join("\n"));
    }

    void uidStaysWithTheAppointment()
    {
        QCOMPARE(AppointmentUid(7, "Agenda <x@clinica.org>"), QString("agenda-7@clinica.org"));
        QCOMPARE(AppointmentUid(7, ""), QString("agenda-7@quelvo.local"));
        QCOMPARE(EscapeCalendarText("a\\b;c,d\r\ne\nf"), QString("a\\\\b\\;c\\,d\\ne\\nf"));
    }
};

QUELVO_TEST(CalendarInvitationTest)
#include "calendarinvitation_test.moc"
