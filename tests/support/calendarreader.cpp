/*
 * Writes an iCalendar text to a temporary file, runs the embedded Python script on it with
 * python3-icalendar, and returns the fields the library read back as "NAME=value" lines. Any
 * exception in the script, such as a KeyError when an event lacks LOCATION, ends Python with a
 * nonzero code, and the caller then gets one line holding Python's error output instead.
 */
#include "calendarreader.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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

} // namespace

QStringList ParsedInvitation(const QByteArray& invitation)
{
    // The temporary folder and the file in it are removed when this function returns, so python
    // must have finished reading by then.
    QTemporaryDir dir;
    QFile file(dir.filePath("convite.ics"));
    if (!file.open(QIODevice::WriteOnly))
        return {"unwritable"};
    file.write(invitation);
    file.close();
    QProcess python;
    // The script goes in through -c and the file's path becomes sys.argv[1], which is what the
    // script opens.
    python.start("/usr/bin/python3", {"-c", Reader, file.fileName()});
    python.waitForFinished(30000);
    // A Python exception gives a nonzero exit code, so any property the script indexes and does
    // not find makes the whole reading fail, not just that line.
    if (python.exitCode() != 0)
        return {"parser failed: " + QString::fromUtf8(python.readAllStandardError())};
    // The script joins its lines without a trailing newline, so splitting gives no empty last
    // entry.
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n');
}

