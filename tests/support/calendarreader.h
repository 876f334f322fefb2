#pragma once
// An iCalendar text read back by a strict outside parser (python3-icalendar):
// the fields it sees, one "NAME=value" a line (METHOD, TZID and the zone's
// parts, UID, SEQUENCE, DTSTART with its TZID, DTEND, SUMMARY, DESCRIPTION,
// LOCATION, ORGANIZER, ATTENDEE, STATUS, ALARM), or one line saying why not.
#include <QByteArray>
#include <QStringList>

QStringList ParsedInvitation(const QByteArray& invitation);
