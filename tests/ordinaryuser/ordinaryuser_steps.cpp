// Run by the tests as an ordinary user, in a working folder of that user's where the
// program has just made its database: a booking and a backup, as the program's windows
// and the backup tool do them, after the start both of them make. Prints what it did;
// a failure ends it with its text and exit code 1.
#include "agenda/appointmentstore.h"
#include "backup/backupjob.h"
#include "core/appglobals.h"
#include "core/privateprocess.h"
#include "data/schema.h"
#include "data/tfdac.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    PrepareProcess(QDir::currentPath());
    QCoreApplication application(argc, argv);
    const QString base = QDir::currentPath() + QLatin1Char('/');
    AppFolder = base;
    ExeFolder = base;
    DatabaseFolder = base + QStringLiteral("Database/");
    BackupFolder = base + QStringLiteral("Backup/");
    QDir().mkpath(BackupFolder);
    try {
        // The program may have been stopped before its schema check ran on the new
        // database; the check brings it up to date as any start does.
        CheckSchema();
        int booking = 0;
        {
            TfDAC module;
            module.ComandoExecute("insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (901, 'Dra. Inês', 1)",
                                  "Update");
            module.ComandoExecute("insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (901, 'João', 1)", "Update");
            module.CommitUpdateTransaction();
            AppointmentRecord record;
            record.motivo = QStringLiteral("Consulta");
            record.inicio = QDateTime(QDate(2024, 3, 25), QTime(8, 0));
            record.fim = record.inicio.addSecs(15 * 60);
            record.idProfissional = 901;
            record.idPaciente = 901;
            record.idConvenio = 1;
            booking = SaveAppointment(module, record);
        }
        BackupTarget target;
        target.database = DatabaseFolder + QStringLiteral("QUELVO.FDB");
        target.embedded = true;
        const BackupReport report = RunBackup(target, BackupFolder, {});
        std::printf("reserva=%d\nbackup=%s\nlock=%s\n", booking, qPrintable(report.file),
                    qgetenv("FIREBIRD_LOCK").constData());
        return 0;
    } catch (const BackupError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return 1;
}
