#pragma once
// The message the document center sends: headers encoded for any text
// (UTF-8, RFC 2047 words, RFC 2231 file names), a plain-text body (with an
// invitation beside it, when there is one) and the documents as base64
// attachments, all in one multipart/mixed message.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

enum class MailPriority { High, Normal, Low };

struct MailAttachment {
    QString name;   // the name the recipient sees
    QString path;   // the file read at composition
};

struct MailMessage {
    QString fromName;
    QString fromAddress;
    QStringList to;
    QStringList cc;
    QString subject;
    QString body;
    MailPriority priority = MailPriority::Normal;
    QList<MailAttachment> attachments;
    QDateTime date;   // the current time when not set
    // An iCalendar invitation (RFC 5545): offered beside the text as a
    // text/calendar part with its METHOD, and attached as "convite.ics", so
    // that every mail program puts it into the calendar.
    QByteArray calendar;
    QByteArray calendarMethod;   // "REQUEST" or "CANCEL"
};

// The addresses of a typed list: separated by ",", ";" or blanks, each either
// plain or "Name <address>". Blank pieces are dropped; the rest are returned
// as typed, so the caller can refuse an implausible one.
QStringList ParseAddressList(const QString& text);
// True for a plausible single address (something@something, no blanks or controls).
bool PlausibleAddress(const QString& address);

// The header value, plain when it is printable ASCII, otherwise encoded words.
QByteArray EncodedHeaderText(const QString& text);

// Told the name of each attachment before it is read; false stops the composition.
using AttachingStep = std::function<bool(const QString& name)>;

// The whole message with CRLF line ends. Attachments are read from their
// files; a missing or unreadable one stops the composition with its name in
// *failedAttachment (and an empty result).
QByteArray ComposeMessage(const MailMessage& message, QString* failedAttachment = nullptr,
                          const AttachingStep& attaching = {});
