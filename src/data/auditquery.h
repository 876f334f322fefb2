#pragma once
// The trail as the audit window reads it: a period, a user, a patient and an
// action, newest rows first. Built from literals only (no typed text reaches the SQL raw).
#include <QDate>
#include <QString>
#include <QStringList>

struct AuditFilter {
    QDate from;          // inclusive; invalid: no lower bound
    QDate to;            // inclusive; invalid: no upper bound
    QString userId;      // empty: every user
    QString patientId;   // empty: every patient
    QString action;      // empty: every action
};

// The columns the window and the report show, in query order.
const QStringList& AuditColumns();
const QStringList& AuditColumnTitles();

// The select of the rows matching the filter, newest first; `limit` > 0 keeps that many.
QString AuditSelect(const AuditFilter& filter, int limit);
