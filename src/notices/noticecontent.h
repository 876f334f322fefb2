#pragma once
// The e-mail of one queued notice: the office's template of its kind filled
// with the appointment as it was queued, and the calendar invitation (REQUEST,
// or CANCEL for a cancellation) with the appointment's own UID and the
// notice's SEQUENCE. Or the reason it must not go at all.
#include "agenda/noticequeue.h"
#include "doccenter/mailmessage.h"

class TfDAC;

struct PreparedNotice {
    MailMessage mail;
    QString refusal; // why it is not sent (no e-mail, refused notices, past appointment); empty when it goes
};

// Reads the notice, its patient, professional and office and the template of
// its kind (the shipped text when the office has none) through the module's
// read transaction. `fromAddress` and `fromName` sign the message; `now` decides
// whether the appointment is still to come.
PreparedNotice PrepareNotice(TfDAC& module, const NoticeKey& key, const QString& fromAddress,
                             const QString& fromName, const QDateTime& now);

// The office's template of a kind, read through the read transaction; the
// shipped one when the database has none.
NoticeTemplate ReadNoticeTemplate(TfDAC& module, const QString& kind);
// Stores the office's template (and the reminder's days) in one unit of work.
void SaveNoticeTemplate(TfDAC& module, const NoticeTemplate& model);
// Several at once: all are stored, or none.
void SaveNoticeTemplates(TfDAC& module, const QList<NoticeTemplate>& models);
