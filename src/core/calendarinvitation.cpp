/*
 * Turns an appointment and its office into the bytes of an iCalendar invitation, and supplies text
 * escaping and a stable UID for it. BuildInvitation picks the zone with ZoneOf, writes its rules
 * through TimeZoneLines and Offset, and then writes the event lines. Free texts pass through
 * EscapeCalendarText, and names and addresses pass through Parameter and MailTo. Lines are built
 * without regard to length and are only folded and CRLF-ended by Folded at the very end.
 */
#include "core/calendarinvitation.h"

#include <QStringList>
#include <QTimeZone>

namespace {

// Wall-clock time with no zone suffix; the TZID parameter or the VTIMEZONE says which zone it
// belongs to.
const QString LocalFormat = QStringLiteral("yyyyMMdd'T'HHmmss");

// Tries the office's IANA id, then the computer's zone, and then America/Sao_Paulo when the system
// zone is invalid or has no id.
QTimeZone ZoneOf(const InvitationOffice& office)
{
    if (!office.timeZone.isEmpty()) {
        const QTimeZone zone(office.timeZone.toUtf8());
        if (zone.isValid())
            return zone;
    }
    const QTimeZone system = QTimeZone::systemTimeZone();
    return system.isValid() && !system.id().isEmpty() ? system : QTimeZone(QByteArrayLiteral("America/Sao_Paulo"));
}

// Seconds as ±HHMM: -10800 gives "-0300" and 19800 gives "+0530"; seconds below a whole minute are
// dropped.
QString Offset(int seconds)
{
    const QChar sign = seconds < 0 ? QLatin1Char('-') : QLatin1Char('+');
    seconds = qAbs(seconds);
    return sign
           + QStringLiteral("%1%2")
                 .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                 .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'));
}

// The zone's rules around the event: its standard and daylight periods of the
// event's year when it has them, otherwise the one offset in force.
QStringList TimeZoneLines(const QTimeZone& zone, const QDateTime& at)
{
    QStringList lines{QStringLiteral("BEGIN:VTIMEZONE"), QStringLiteral("TZID:") + QString::fromUtf8(zone.id())};
    const QDateTime yearStart(QDate(at.date().year(), 1, 1), QTime(0, 0), zone);
    // The range starts on the last day of the previous year, so a change on 1 January is still
    // listed.
    const QTimeZone::OffsetDataList transitions = zone.hasTransitions()
                                                      ? zone.transitions(yearStart.addDays(-1), yearStart.addYears(1))
                                                      : QTimeZone::OffsetDataList{};
    // A zone with no changes around the event, such as one without daylight time, gets one
    // STANDARD period from 1970 with equal FROM and TO offsets.
    if (transitions.isEmpty()) {
        const int offset = zone.offsetFromUtc(at);
        lines << QStringLiteral("BEGIN:STANDARD") << QStringLiteral("DTSTART:19700101T000000")
              << QStringLiteral("TZOFFSETFROM:") + Offset(offset) << QStringLiteral("TZOFFSETTO:") + Offset(offset)
              << QStringLiteral("TZNAME:") + zone.abbreviation(at) << QStringLiteral("END:STANDARD");
    } else {
        // The offset two days before the year starts is the one in force before the first listed
        // change, and becomes its TZOFFSETFROM.
        int before = zone.offsetFromUtc(yearStart.addDays(-2));
        for (const QTimeZone::OffsetData& change : transitions) {
            const QString kind =
                change.daylightTimeOffset != 0 ? QStringLiteral("DAYLIGHT") : QStringLiteral("STANDARD");
            // DTSTART is the wall-clock time of the change in the offset before it.
            const QDateTime local = change.atUtc.toUTC().addSecs(before);
            lines << QStringLiteral("BEGIN:") + kind
                  << QStringLiteral("DTSTART:") + QDateTime(local.date(), local.time()).toString(LocalFormat)
                  << QStringLiteral("TZOFFSETFROM:") + Offset(before)
                  << QStringLiteral("TZOFFSETTO:") + Offset(change.offsetFromUtc)
                  << QStringLiteral("TZNAME:") + change.abbreviation << QStringLiteral("END:") + kind;
            // Each change's offset is the FROM offset of the next one.
            before = change.offsetFromUtc;
        }
    }
    lines << QStringLiteral("END:VTIMEZONE");
    return lines;
}

// Folds a content line at 75 octets without splitting a UTF-8 character.
QByteArray Folded(const QString& line)
{
    // Width counts octets, not characters; the lead byte gives the UTF-8 length (0xC0 and up two,
    // 0xE0 three, 0xF0 four), so a character is always copied whole.
    const QByteArray bytes = line.toUtf8();
    QByteArray out;
    int width = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        qsizetype length = 1;
        const auto lead = static_cast<unsigned char>(bytes.at(i));
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // The space that starts a continuation line counts towards its 75 octets: 80 ASCII
        // characters become 75, then CRLF, a space and the last 5.
        if (width + length > 75) {
            out += "\r\n ";
            width = 1;
        }
        out += bytes.mid(i, length);
        width += int(length);
        i += length;
    }
    return out + "\r\n";
}

QString MailTo(const QString& address) { return QStringLiteral("mailto:") + address.trimmed(); }

// A parameter value: quoted, without the characters a quoted value may not hold.
QString Parameter(const QString& value)
{
    // A name such as Clínica "Sol" becomes "Clínica Sol" in quotes, and line breaks become spaces
    // so the value stays on one content line.
    QString clean = value;
    clean.remove(QLatin1Char('"'));
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QLatin1Char('"') + clean + QLatin1Char('"');
}

} // namespace

QString EscapeCalendarText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // "a,b;c" becomes "a\,b\;c".
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(','))
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\r')) {
            // A CR followed by LF is one break, so Windows text gives a single \n rather than two.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

QString AppointmentUid(int idAgenda, const QString& officeEmail)
{
    // The domain of the address, also when it comes with a name ("Agenda <a@b.org>").
    QString domain;
    for (const QChar c : officeEmail.section(QLatin1Char('@'), -1)) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-'))
            break;
        domain += c;
    }
    // Without an "@", section() returns the whole text, which is not a domain.
    if (!officeEmail.contains(QLatin1Char('@')))
        domain.clear();
    // An empty domain falls back to a fixed one, so the UID then depends on the id alone.
    return QStringLiteral("agenda-%1@%2").arg(idAgenda).arg(domain.isEmpty() ? QStringLiteral("quelvo.local") : domain);
}

QByteArray BuildInvitation(const InvitationEvent& event, const InvitationOffice& office)
{
    const QTimeZone zone = ZoneOf(office);
    const QString tzid = QString::fromUtf8(zone.id());
    // DTSTAMP is written in UTC with a Z; an invalid stamp takes the current time.
    const QDateTime stamp = (event.stamp.isValid() ? event.stamp : QDateTime::currentDateTimeUtc()).toUTC();
    QStringList location{office.name.trimmed(), office.address.trimmed(), office.phone.trimmed()};
    // Blank parts are dropped, because QString() compares equal to an empty text, so LOCATION has
    // no stray ", ".
    location.removeAll(QString());

    QStringList lines{QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0"),
                      QStringLiteral("PRODID:-//Quelvo 2016//Lembretes//PT-BR"), QStringLiteral("CALSCALE:GREGORIAN"),
                      QStringLiteral("METHOD:")
                          + (event.cancelled ? QStringLiteral("CANCEL") : QStringLiteral("REQUEST"))};
    // The start's date and time are read as wall clock in the office zone, whatever zone the
    // QDateTime carries, and they pick the year whose rules are written.
    lines << TimeZoneLines(zone, QDateTime(event.start.date(), event.start.time(), zone));
    // DTSTART and DTEND print the stored date and time unchanged, tagged with the office TZID; no
    // conversion between zones happens.
    lines << QStringLiteral("BEGIN:VEVENT") << QStringLiteral("UID:") + event.uid
          << QStringLiteral("SEQUENCE:") + QString::number(event.sequence)
          << QStringLiteral("DTSTAMP:") + stamp.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))
          << QStringLiteral("DTSTART;TZID=%1:%2").arg(tzid, event.start.toString(LocalFormat))
          << QStringLiteral("DTEND;TZID=%1:%2").arg(tzid, event.end.toString(LocalFormat))
          << QStringLiteral("SUMMARY:") + EscapeCalendarText(event.summary);
    if (!event.description.isEmpty())
        lines << QStringLiteral("DESCRIPTION:") + EscapeCalendarText(event.description);
    // LOCATION is written even when every part was blank, unlike DESCRIPTION above.
    lines << QStringLiteral("LOCATION:") + EscapeCalendarText(location.join(QStringLiteral(", ")));
    // ORGANIZER and ATTENDEE appear only when their address is not blank.
    if (!office.email.trimmed().isEmpty())
        lines << QStringLiteral("ORGANIZER;CN=%1:%2").arg(Parameter(office.name), MailTo(office.email));
    if (!event.attendeeEmail.trimmed().isEmpty())
        lines << QStringLiteral("ATTENDEE;CN=%1;ROLE=REQ-PARTICIPANT;RSVP=FALSE:%2")
                     .arg(Parameter(event.attendeeName), MailTo(event.attendeeEmail));
    lines << QStringLiteral("STATUS:") + (event.cancelled ? QStringLiteral("CANCELLED") : QStringLiteral("CONFIRMED"))
          << QStringLiteral("TRANSP:OPAQUE");
    // A cancellation carries no alarm; otherwise the alarm fires two hours before DTSTART.
    if (!event.cancelled)
        lines << QStringLiteral("BEGIN:VALARM") << QStringLiteral("ACTION:DISPLAY")
              << QStringLiteral("DESCRIPTION:") + EscapeCalendarText(event.summary) << QStringLiteral("TRIGGER:-PT2H")
              << QStringLiteral("END:VALARM");
    lines << QStringLiteral("END:VEVENT") << QStringLiteral("END:VCALENDAR");

    QByteArray out;
    for (const QString& line : lines)
        out += Folded(line);
    return out;
}
