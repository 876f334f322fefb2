// The appointment's calendar invitation read back by a strict outside parser
// (python3-icalendar): method, UID, sequence, time zone, alarm, office, and
// texts with accents, commas and line breaks folded and unfolded intact.
#include "core/calendarinvitation.h"
#include "calendarreader.h"
#include "testregistry.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The office's name and address hold commas and a semicolon, which the invitation has to escape
// and the parser has to restore. The LOCATION and ORGANIZER lines below expect them back
// unchanged.
InvitationOffice Office(const QString& zone)
{
    return {"Clínica Sorriso, Ltda", "Rua das Acácias, 12; Centro, Campinas", "(19) 3232-1000", "agenda@sorriso.com.br",
            zone};
}

InvitationEvent Event(bool cancelled, int sequence)
{
    // Every row expects 14:00 back as 14:00 in the office's own zone. The zone changes only the
    // offset, never the clock time.
    InvitationEvent event;
    event.uid = AppointmentUid(4711, "agenda@sorriso.com.br");
    event.sequence = sequence;
    event.cancelled = cancelled;
    event.start = QDateTime(QDate(2026, 11, 10), QTime(14, 0));
    event.end = event.start.addSecs(30 * 60);
    event.summary = "Consulta com Dra. Inês Conceição";
    // The description mixes accents, a colon, semicolons, commas and a line break, and it runs
    // past 75 bytes, so it has to be both escaped and folded to come back whole.
    event.description = "Olá, João D'Ávila: traga seus exames; chegue 10 minutos antes.\nAté lá, "
                        "equipe da clínica — qualquer dúvida, ligue.";
    // The double quotes in the name are never compared: the ATTENDEE line below expects only the
    // mailto address.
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
        // The last column lists the zone's expected sub-components with their offsets: São Paulo
        // has standard time only, while Lisbon adds a daylight part.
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
            // Splitting on LF leaves the CR on every non-empty line, which proves CRLF endings.
            // The 76-byte limit counts that CR, so at most 75 bytes of content remain, as folding
            // requires.
            QVERIFY(line.isEmpty() || line.endsWith('\r'));
            QVERIFY2(line.size() <= 76, line.constData());
        }
        // In November Lisbon is on standard time at +00:00, and São Paulo stays at -03:00 all
        // year.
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
        const QStringList parsed = ParsedInvitation(invitation);
        QCOMPARE(parsed.join("\n"), expected.join("\n"));
    }

    void uidStaysWithTheAppointment()
    {
        // The domain comes from the address inside the angle brackets, and an empty address falls
        // back to quelvo.local. The escaping check doubles the backslash, puts one before ';' and
        // ',', and turns both CRLF and a lone LF into "\n".
        QCOMPARE(AppointmentUid(7, "Agenda <x@clinica.org>"), QString("agenda-7@clinica.org"));
        QCOMPARE(AppointmentUid(7, ""), QString("agenda-7@quelvo.local"));
        QCOMPARE(EscapeCalendarText("a\\b;c,d\r\ne\nf"), QString("a\\\\b\\;c\\,d\\ne\\nf"));
    }
};

QUELVO_TEST(CalendarInvitationTest)
#include "calendarinvitation_test.moc"
