/*
 * Writes, lists the actions of, and purges the audit trail through a TfxDAC module. Write adds a
 * row in the module's update transaction and takes the user from the globals unless one is given.
 * WriteNow wraps Write in a unit of work of its own, and WriteLater defers WriteNow to the event
 * loop with the user captured at call time. Purge deletes old rows and records itself in one unit
 * of work.
 */
#include "data/audittrail.h"

#include "core/appglobals.h"
#include "data/tfxdac.h"
#include "data/unitofwork.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSysInfo>
#include <QTimer>
#include <QVariant>

namespace Audit {

namespace {

const QString Update = QStringLiteral("Update");

// Trims the text, turns blank text into NULL and cuts the rest to the column's size, so an
// over-long value is shortened instead of refused: 'abc' with size 2 gives 'ab'.
QVariant TextOrNull(const QString& text, int size)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed.left(size));
}

// Anything that does not parse as an int, blank text included, becomes NULL.
QVariant IntegerOrNull(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? QVariant(value) : QVariant();
}

} // namespace

QStringList Actions()
{
    return {LoginOk,          LoginFailed,       Logout,           Locked,          Unlocked,
            PasswordChanged,  LoginUnblocked,    PatientOpened,    PatientInserted, PatientChanged,
            PatientDeleted,   AppointmentInserted, AppointmentChanged, AppointmentDeleted, DocumentIssued,
            DocumentPreviewed, DocumentExported, DocumentPrinted,  DocumentMailed,  UserInserted,
            UserChanged,      UserDeleted,       Backup,           Restore,         Purged};
}

QString Workstation()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("?") : name;
}

void Write(TfxDAC& module, const Entry& entry, const QString& userId, const QString& userName)
{
    // If either name is given, the row uses both given values, even when one of them is empty, and
    // PERFIL is left NULL.
    const bool named = !userId.isEmpty() || !userName.isEmpty();
    module.ComandoExecute(
        QStringLiteral("insert into AUDITORIA (ID_USUARIO, USUARIO, PERFIL, ESTACAO, ACAO, TABELA, ID_REGISTRO, "
                       "ID_PACIENTE, DETALHE) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {IntegerOrNull(named ? userId : CurrentUserId), TextOrNull(named ? userName : CurrentUserName, 60),
         TextOrNull(named ? QString() : CurrentProfile, 20), TextOrNull(Workstation(), 60),
         TextOrNull(entry.action, 40), TextOrNull(entry.table, 31), TextOrNull(entry.rowKey, 40),
         IntegerOrNull(entry.patientId), TextOrNull(entry.detail, 120)},
        Update);
}

void WriteNow(const Entry& entry)
{
    // Every exception is caught and only logged, so the caller never sees a failure and the row
    // can be lost.
    try {
        TfxDAC module;
        UnitOfWork work(module);
        Write(module, entry);
        work.commit();
    } catch (const std::exception& error) {
        qWarning("Registro de auditoria não gravado: %s", error.what());
    } catch (...) {
        qWarning("Registro de auditoria não gravado.");
    }
}

void WriteLater(const Entry& entry)
{
    // Who is captured now: the user may change before the write runs.
    const QString userId = CurrentUserId, userName = CurrentUserName, profile = CurrentProfile;
    const QString settings = AnyDacIniPath();
    // A zero-delay single shot on the application object runs the lambda from the event loop after
    // the current event; every value it uses is captured by copy.
    QTimer::singleShot(0, QCoreApplication::instance(), [entry, userId, userName, profile, settings] {
        // The program was pointed at another database meanwhile: the row belongs to the earlier one.
        if (settings != AnyDacIniPath()) {
            qWarning("Registro de auditoria não gravado: a conexão mudou.");
            return;
        }
        // Write reads the user from the globals, so they are swapped for the captured values
        // around WriteNow and restored afterwards. WriteNow catches every exception, so the
        // restore always runs.
        const QString savedId = CurrentUserId, savedName = CurrentUserName, savedProfile = CurrentProfile;
        CurrentUserId = userId;
        CurrentUserName = userName;
        CurrentProfile = profile;
        WriteNow(entry);
        CurrentUserId = savedId;
        CurrentUserName = savedName;
        CurrentProfile = savedProfile;
    });
}

int Purge(TfxDAC& module, const QDate& before)
{
    // The cutoff is midnight of `before`, as text: before = 01/01/2024 gives '2024-01-01
    // 00:00:00', and only rows earlier than that go.
    const QString limit = QDateTime(before, QTime(0, 0)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    UnitOfWork work(module);
    // The delete trigger lets through, in this transaction only, rows older than the limit.
    module.ComandoExecute(QStringLiteral("execute block as declare variable done integer; begin "
                                         "done = rdb$set_context('USER_TRANSACTION', 'AUDITORIA_EXPURGO_ATE', '%1'); end")
                              .arg(limit),
                          Update);
    // Counted before the delete, in the same transaction and with the same cutoff; the count is
    // both the return value and part of the purge row's detail.
    const int count = module.ComandoSelectInt(
        QStringLiteral("select count(*) from AUDITORIA where DATA_HORA < '%1'").arg(limit), Update);
    module.ComandoExecute(QStringLiteral("delete from AUDITORIA where DATA_HORA < ?"), {limit}, Update);
    // The purge row is written after the delete, so the delete cannot remove it, and it commits or
    // rolls back together with the delete.
    Write(module, {Purged, QStringLiteral("AUDITORIA"), QString(), QString(),
                   QStringLiteral("%1 registros anteriores a %2").arg(count).arg(before.toString(QStringLiteral("dd/MM/yyyy")))});
    work.commit();
    return count;
}

} // namespace Audit
