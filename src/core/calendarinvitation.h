#pragma once
// An appointment as an iCalendar (RFC 5545) invitation that every mail program
// puts into the patient's calendar: METHOD REQUEST for a booking or a change,
// CANCEL for a cancellation; one UID per appointment kept across changes and a
// SEQUENCE raised at each; start and end in the office's time zone with its
// VTIMEZONE; an alarm two hours before; the office as location and organizer.
// Plain text work, no database and no network.
#include <QByteArray>
#include <QDateTime>
#include <QString>

struct InvitationOffice {
    QString name;
    QString address; // street, district, city
    QString phone;
    QString email;    // the organizer's address
    QString timeZone; // IANA id ("America/Sao_Paulo"); empty for the computer's own
};

struct InvitationEvent {
    QString uid;      // the appointment's own, kept across changes
    int sequence = 0; // raised at each change
    bool cancelled = false;
    QDateTime start; // the office's wall-clock time
    QDateTime end;
    QString summary; // "Consulta com Dra. Inês"
    QString description;
    QString attendeeName;
    QString attendeeEmail;
    QDateTime stamp; // when the invitation is made (DTSTAMP)
};

// The UID of an appointment: stable for its key and the office's domain.
QString AppointmentUid(int idAgenda, const QString& officeEmail);

// The whole VCALENDAR, lines ended by CRLF and folded at 75 octets.
QByteArray BuildInvitation(const InvitationEvent& event, const InvitationOffice& office);

// TEXT value escaping: backslash, semicolon, comma and line breaks.
QString EscapeCalendarText(const QString& text);
