#pragma once
// The texts of the appointment notices as the office edits them: a subject and
// a text per kind, with placeholders for the patient, the professional, the
// appointment's day and time and the office. Plain text work.
#include <QList>
#include <QString>

namespace NoticeKind {
inline const QString Confirmation = QStringLiteral("Confirmação");
inline const QString Reminder = QStringLiteral("Lembrete");
inline const QString Change = QStringLiteral("Alteração");
inline const QString Cancellation = QStringLiteral("Cancelamento");
} // namespace NoticeKind

// The four kinds, in the order the office sees them.
const QList<QString>& NoticeKinds();

struct NoticeTemplate {
    QString kind;
    QString subject;
    QString text;
    int daysBefore = -1; // the reminder's: how many days before (0 = no reminder); -1 for the others
};

// The texts a new database starts with, one per kind.
QList<NoticeTemplate> DefaultNoticeTemplates();
NoticeTemplate DefaultNoticeTemplate(const QString& kind);

// The reminder's days when the office has not said: one day before.
constexpr int DefaultReminderDays = 1;

struct NoticeValues {
    QString paciente;
    QString profissional;
    QString data;       // dd/MM/yyyy
    QString diaSemana;  // "terça-feira"
    QString hora;       // HH:mm
    QString consultorio;
    QString endereco;
    QString telefone;
};

// The placeholders a template may hold, each with what it stands for.
const QList<std::pair<QString, QString>>& NoticePlaceholders();

// The text with every placeholder (letter case ignored, each occurrence)
// replaced by its value; anything else in angle brackets stays as written.
QString FillNoticeTemplate(const QString& text, const NoticeValues& values);
