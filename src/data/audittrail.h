#pragma once
// The access and change trail: one row in AUDITORIA per action on patient data,
// documents, users and the program's sessions, saying who (user, profile,
// workstation), when, what and which row. It never holds clinical text or passwords.
// Rows are only ever added; the database refuses changes and deletes, except the
// purge of rows older than the retention period.
#include <QDate>
#include <QString>

class TfxDAC;

namespace Audit {

// The actions, as the trail and its window name them.
inline const QString LoginOk = QStringLiteral("Login");
inline const QString LoginFailed = QStringLiteral("Login recusado");
inline const QString Logout = QStringLiteral("Logout");
inline const QString Locked = QStringLiteral("Bloqueio por inatividade");
inline const QString Unlocked = QStringLiteral("Desbloqueio");
inline const QString PasswordChanged = QStringLiteral("Senha alterada");
inline const QString LoginUnblocked = QStringLiteral("Tentativas liberadas");
inline const QString PatientOpened = QStringLiteral("Paciente aberto");
inline const QString PatientInserted = QStringLiteral("Paciente incluído");
inline const QString PatientChanged = QStringLiteral("Paciente alterado");
inline const QString PatientDeleted = QStringLiteral("Paciente excluído");
inline const QString AppointmentInserted = QStringLiteral("Agendamento incluído");
inline const QString AppointmentChanged = QStringLiteral("Agendamento alterado");
inline const QString AppointmentDeleted = QStringLiteral("Agendamento excluído");
inline const QString DocumentIssued = QStringLiteral("Documento emitido");
inline const QString DocumentPreviewed = QStringLiteral("Documento visualizado");
inline const QString DocumentExported = QStringLiteral("Documento exportado");
inline const QString DocumentPrinted = QStringLiteral("Documento impresso");
inline const QString DocumentMailed = QStringLiteral("Documento enviado por e-mail");
inline const QString UserInserted = QStringLiteral("Usuário incluído");
inline const QString UserChanged = QStringLiteral("Usuário alterado");
inline const QString UserDeleted = QStringLiteral("Usuário excluído");
inline const QString Backup = QStringLiteral("Backup");
inline const QString Restore = QStringLiteral("Restauração");
inline const QString Purged = QStringLiteral("Expurgo da auditoria");

// Every action above, in the order the window lists them.
QStringList Actions();

struct Entry {
    QString action;
    QString table;       // the row's table, when the action names one
    QString rowKey;      // its key
    QString patientId;   // the patient concerned, when there is one
    QString detail;      // a short non-clinical note (document kind, file format)
};

// The workstation's name as the trail records it.
QString Workstation();

// Adds the row in the module's update transaction: it commits or rolls back with
// the change it records. `userId`/`userName`, when given, name the user instead of
// the one logged in (a refused login names the typed number).
void Write(TfxDAC& module, const Entry& entry, const QString& userId = {}, const QString& userName = {});

// Adds the row at once in a unit of work of its own on a separate connection.
// Failures go to the warning log only: the user's work goes on.
void WriteNow(const Entry& entry);
// Adds the row in a unit of work of its own on a separate connection, after the
// current event is handled, so a window that only reads is not delayed. Failures
// are kept to the error log; the user's work goes on.
void WriteLater(const Entry& entry);

// Removes the rows older than `before`, and records the purge, in one unit of work.
// Returns how many rows went.
int Purge(TfxDAC& module, const QDate& before);

} // namespace Audit
