#pragma once
// The notices of a period (by the appointment's day) as the "Lembretes" window
// lists them, and the settings of the program's own sending.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class TfDAC;

struct NoticeListRow {
    int idAgenda = 0;
    QString kind;
    int sequence = 0;
    QDateTime appointment;
    QString patient;
    QString email;
    QString professional;
    QString state;
    int attempts = 0;
    QDateTime sentAt;
    QDateTime nextTry;
    QString result;
};

// The notices of appointments from `from` to `to` (whole days), in one state
// or all (empty), by the appointment's time.
QList<NoticeListRow> ListNotices(TfDAC& module, const QDate& from, const QDate& to, const QString& state = {});

// The alias of emails.ini the program sends the notices through (uxPreferences.ini).
QString NoticeAccountAlias();
bool SetNoticeAccountAlias(const QString& alias);   // false when the file cannot be written
