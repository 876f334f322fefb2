#pragma once
// The call list's words for a patient's reminder: whether the e-mail went, is
// still to go, failed, or cannot go at all (no e-mail, notices refused), so the
// secretary knows whom to phone first.
#include <QDateTime>
#include <QString>

// `state` is the reminder's AVISO.SITUACAO (empty when none was queued).
QString ReminderStatusText(const QString& state, const QDateTime& sentAt, const QString& email,
                           const QString& refusesNotices);

// The patient's phones as the office dials them: mobile first, "/" between.
QString PatientPhonesText(const QString& mobile, const QString& landline);
