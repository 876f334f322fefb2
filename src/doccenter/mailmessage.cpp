/*
 * Builds a complete MIME message as raw bytes ready for SMTP: headers, a base64 text part, an
 * optional calendar invitation and base64 attachments, all with CRLF line ends. ComposeMessage
 * drives the helpers in the anonymous namespace, which keep typed text from breaking header
 * syntax: OneLine removes line breaks, Mailbox and EncodedHeaderText switch to RFC 2047 encoded
 * words for non-ASCII text, and Parameter switches to RFC 2231. ParseAddressList and
 * PlausibleAddress read and check typed recipient lists. Attachments are read from disk while the
 * message is composed, so an unreadable file or a refusing callback ends composition with an empty
 * result.
 */
#include "doccenter/mailmessage.h"

#include <QFile>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QByteArray CRLF("\r\n");

// Only 0x20 to 0x7E pass; a tab, a line break or any non-ASCII character makes the text need
// encoding.
bool PrintableAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// A header's text on one line: every run of CR and LF becomes one blank, so nothing typed
// can start a header of its own.
QString OneLine(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    // Copies first, because replace works in place and the argument is const.
    return QString(text).replace(breaks, QStringLiteral(" "));
}

// Base64 in lines of 76 characters.
QByteArray Base64Lines(const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray lines;
    // Reserves room for the CRLF after every 76-character line, plus one for the last line.
    lines.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    // A 100-byte input encodes to 136 characters, giving a line of 76 and a line of 60, each ended
    // by CRLF.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + CRLF;
    return lines;
}

// An address header: "Name <address>" with the name encoded when needed.
QByteArray Mailbox(const QString& typedName, const QString& address)
{
    const QString name = OneLine(typedName);
    // A blank name, or one equal to the address, gives the bare address with no angle brackets.
    if (name.trimmed().isEmpty() || name.trimmed() == address)
        return address.toUtf8();
    QString plain = name.trimmed();
    if (PrintableAscii(plain)) {
        // Backslashes are doubled before quotes are escaped, so the escapes just added are not
        // doubled again.
        plain.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        return '"' + plain.toUtf8() + "\" <" + address.toUtf8() + '>';
    }
    // A name with non-ASCII characters goes out as encoded words instead of a quoted string.
    return EncodedHeaderText(plain) + " <" + address.toUtf8() + '>';
}

// A parameter of a MIME header: quoted when it is printable ASCII without quotes or
// backslashes, otherwise RFC 2231 (name*=UTF-8''percent-encoded), so no typed character
// can end the quoted text or the header.
QByteArray Parameter(const QByteArray& key, const QString& value)
{
    QString safe = value;
    // Line breaks are dropped, not replaced with blanks.
    safe.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (PrintableAscii(safe) && !safe.contains(QLatin1Char('"')) && !safe.contains(QLatin1Char('\\')))
        return key + "=\"" + safe.toLatin1() + '"';
    // toPercentEncoding keeps only unreserved ASCII characters, so quotes, semicolons and spaces
    // come out as %XX.
    return key + "*=UTF-8''" + safe.toUtf8().toPercentEncoding();
}

QByteArray PriorityHeaders(MailPriority priority)
{
    switch (priority) {
    case MailPriority::High:
        return "X-Priority: 1 (Highest)\r\nImportance: High\r\n";
    case MailPriority::Low:
        return "X-Priority: 5 (Lowest)\r\nImportance: Low\r\n";
    case MailPriority::Normal:
        break;
    }
    // Normal falls through to priority 3.
    return "X-Priority: 3 (Normal)\r\nImportance: Normal\r\n";
}

QByteArray DateHeader(const QDateTime& when)
{
    const QDateTime local = when.isValid() ? when : QDateTime::currentDateTime();
    // offsetFromUtc is in seconds; in minutes, -180 gives "-0300" and 330 gives "+0530".
    const int offset = local.offsetFromUtc() / 60;
    const QString zone = QString::asprintf("%c%02d%02d", offset < 0 ? '-' : '+', qAbs(offset) / 60, qAbs(offset) % 60);
    // The C locale keeps day and month names in English, as mail dates require, whatever the
    // user's locale.
    return QLocale::c().toString(local, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1() + zone.toLatin1();
}

QByteArray AddressList(const QStringList& addresses)
{
    QByteArray list;
    for (const QString& address : addresses) {
        // Each address after the first goes on a folded line, CRLF followed by a space, which
        // keeps long lists within line limits.
        if (!list.isEmpty())
            list += ",\r\n ";
        list += address.toUtf8();
    }
    return list;
}

} // namespace

QStringList ParseAddressList(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    static const QRegularExpression angle(QStringLiteral("<([^<>]*)>"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList addresses;
    for (const QString& piece : text.split(separators, Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch bracketed = angle.match(piece);
        // Only the first bracketed address in a piece is taken, and its display name is dropped.
        if (bracketed.hasMatch()) {
            addresses << bracketed.captured(1).trimmed();
            continue;
        }
        // A quoted display name cut by a comma leaves a piece without "@".
        if (piece.contains(QLatin1Char('"')) && !piece.contains(QLatin1Char('@')))
            continue;
        addresses << piece.split(blanks, Qt::SkipEmptyParts);
    }
    // Drops the empty capture an empty "<>" leaves.
    addresses.removeAll(QString());
    return addresses;
}

bool PlausibleAddress(const QString& address)
{
    // Exactly one "@" with at least one character on each side and no blanks, brackets, separators
    // or quotes; the domain is not checked further.
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s<>,;\"]+@[^@\\s<>,;\"]+$"));
    return pattern.match(address).hasMatch();
}

QByteArray EncodedHeaderText(const QString& text)
{
    // Printable ASCII passes unchanged, so an ASCII subject is never encoded.
    if (PrintableAscii(text))
        return text.toLatin1();
    // Encoded words of at most 75 characters, never splitting a character.
    QByteArray header;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!header.isEmpty())
            header += "\r\n ";
        header += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString one(text.at(i));
        // A surrogate pair is kept together, so a four-byte UTF-8 character is never split across
        // two words.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            one += text.at(++i);
        const QByteArray bytes = one.toUtf8();
        // 45 bytes encode to 60 base64 characters; with the 10 of "=?UTF-8?B?" and the 2 of "?=",
        // each word stays at 72, within 75.
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
    }
    flush();
    return header;
}

QByteArray ComposeMessage(const MailMessage& message, QString* failedAttachment, const AttachingStep& attaching)
{
    // '_' is not a base64 character, so the leading "=_" cannot appear inside any base64 part; the
    // random suffix keeps boundaries distinct from one message to the next.
    const QByteArray boundary = "=_quelvo_" + QByteArray::number(QRandomGenerator::global()->generate64(), 36)
                                + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    // The domain after the sender's '@' ends the Message-ID; when there is none, a fixed local
    // domain is used.
    const QString domain = message.fromAddress.section(QLatin1Char('@'), 1).trimmed();
    QByteArray mail;
    mail += "Date: " + DateHeader(message.date) + CRLF;
    mail += "From: " + Mailbox(message.fromName, message.fromAddress) + CRLF;
    mail += "To: " + AddressList(message.to) + CRLF;
    if (!message.cc.isEmpty())
        mail += "Cc: " + AddressList(message.cc) + CRLF;
    mail += "Subject: " + EncodedHeaderText(OneLine(message.subject)) + CRLF;
    mail += "Message-ID: <" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + '.'
            + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '@'
            + (domain.isEmpty() ? QByteArray("quelvo.local") : domain.toUtf8()) + '>' + CRLF;
    mail += PriorityHeaders(message.priority);
    mail += "MIME-Version: 1.0" + CRLF;
    mail += "Content-Type: multipart/mixed; boundary=\"" + boundary + '"' + CRLF;
    mail += CRLF;
    mail += "This is a multi-part message in MIME format." + CRLF;

    QString body = message.body;
    // Turns CRLF and lone CR into LF first and then every LF into CRLF, so mixed line ends become
    // uniform CRLF without doubling.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QByteArray text = Base64Lines(body.replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8());
    mail += "--" + boundary + CRLF;
    if (message.calendar.isEmpty()) {
        mail += "Content-Type: text/plain; charset=UTF-8" + CRLF;
        mail += "Content-Transfer-Encoding: base64" + CRLF + CRLF;
        mail += text;
    } else {
        // The text and the invitation as alternatives: calendars read the second.
        const QByteArray inner = "=_alt" + boundary;
        // The inner boundary is made from the outer one, so the two differ; with no method given,
        // the invitation is sent as REQUEST.
        const QByteArray method = message.calendarMethod.isEmpty() ? QByteArray("REQUEST") : message.calendarMethod;
        mail += "Content-Type: multipart/alternative; boundary=\"" + inner + '"' + CRLF + CRLF;
        mail += "--" + inner + CRLF;
        mail += "Content-Type: text/plain; charset=UTF-8" + CRLF;
        mail += "Content-Transfer-Encoding: base64" + CRLF + CRLF;
        mail += text;
        mail += "--" + inner + CRLF;
        mail += "Content-Type: text/calendar; charset=UTF-8; method=" + method + CRLF;
        mail += "Content-Transfer-Encoding: base64" + CRLF + CRLF;
        mail += Base64Lines(message.calendar);
        mail += "--" + inner + "--" + CRLF;
        // The same calendar bytes are attached again as a separate convite.ics part.
        mail += "--" + boundary + CRLF;
        mail += "Content-Type: application/ics; name=\"convite.ics\"" + CRLF;
        mail += "Content-Transfer-Encoding: base64" + CRLF;
        mail += "Content-Disposition: attachment; filename=\"convite.ics\"" + CRLF + CRLF;
        mail += Base64Lines(message.calendar);
    }

    const QMimeDatabase types;
    for (const MailAttachment& attachment : message.attachments) {
        // The callback is called before each attachment is read; false ends composition with an
        // empty result and leaves failedAttachment unset.
        if (attaching && !attaching(attachment.name))
            return {};
        QFile file(attachment.path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (failedAttachment)
                *failedAttachment = attachment.name;
            return {};
        }
        const QByteArray content = file.readAll();
        // A read error after a successful open also ends composition, reporting the attachment's
        // name.
        if (file.error() != QFileDevice::NoError) {
            if (failedAttachment)
                *failedAttachment = attachment.name;
            return {};
        }
        // The type is guessed from the attachment's name by extension only, never from its
        // content; a name with no known extension comes out as application/octet-stream.
        const QByteArray type = types.mimeTypeForFile(attachment.name, QMimeDatabase::MatchExtension).name().toLatin1();
        mail += "--" + boundary + CRLF;
        mail += "Content-Type: " + (type.isEmpty() ? QByteArray("application/octet-stream") : type) + "; "
                + Parameter("name", attachment.name) + CRLF;
        mail += "Content-Transfer-Encoding: base64" + CRLF;
        mail += "Content-Disposition: attachment; " + Parameter("filename", attachment.name) + CRLF + CRLF;
        mail += Base64Lines(content);
    }
    // The closing boundary, marked by the trailing "--", ends the multipart body.
    mail += "--" + boundary + "--" + CRLF;
    return mail;
}
