#include "agenda/appointmentstore.h"

#include "data/fberror.h"
#include "data/fbquery.h"
#include "data/tfdac.h"

namespace {

const QString Update = QStringLiteral("Update");
constexpr int Attempts = 20;

bool StartTaken(TfDAC& module, int idProfissional, const QDateTime& start)
{
    FbQuery query(module.ADUpdateTransaction);
    query.prepare(QStringLiteral("select ID_AGENDA from AGENDA where ID_PROFISSIONAL = ? and HH_INICIAL = ?"));
    query.setParams({idProfissional, start});
    query.open();
    return query.next();
}

void Write(TfDAC& module, const AppointmentRecord& r, bool inserting)
{
    FbQuery command(module.ADUpdateTransaction);
    if (inserting) {
        command.prepare(QStringLiteral(
            "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, ANOTACAO, SITUACAO, VR_CONSULTA, "
            "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    } else {
        command.prepare(QStringLiteral(
            "update or insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, ANOTACAO, SITUACAO, "
            "VR_CONSULTA, ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "matching (ID_AGENDA)"));
    }
    command.setParams({r.idAgenda, r.inicio, r.fim, r.motivo, Contexto(r.motivo, r.situacao), r.anotacao, r.situacao,
                       qRound64(r.vrConsulta * 100) / 100.0, r.idProfissional, r.idPaciente, r.idConvenio});
    command.execute();
}

bool IsCollision(const FbError& error)
{
    return error.has(FbCode::UniqueKey) || error.has(FbCode::UniqueIndex) || error.has(FbCode::LockConflict)
           || error.has(FbCode::UpdateConflict) || error.has(FbCode::Deadlock);
}

} // namespace

SlotTakenError::SlotTakenError()
    : std::runtime_error(QStringLiteral("Este horário acabou de ser agendado em outra estação. "
                                        "A agenda será atualizada; escolha outro horário.")
                             .toStdString())
{
}

QString Contexto(const QString& motivo, const QString& situacao) { return motivo + QLatin1Char('/') + situacao; }

double ProposedFee(const QString& motivo, const QString& idConvenio, double standardFee)
{
    const bool consultation = motivo == QLatin1String("Consulta") || motivo == QLatin1String("Encaixe-Consulta");
    return consultation && idConvenio.trimmed() == QLatin1String("1") ? standardFee : 0.0;
}

int SaveAppointment(TfDAC& module, AppointmentRecord& record)
{
    if (record.idAgenda > 0) {
        module.StartUpdateTransaction();
        try {
            Write(module, record, false);
            module.CommitUpdateTransaction();
        } catch (...) {
            module.RollbackUpdateTransaction();
            throw;
        }
        return record.idAgenda;
    }

    for (int attempt = 1;; ++attempt) {
        AppointmentRecord candidate = record;
        module.StartUpdateTransaction();
        try {
            candidate.idAgenda = module.GetMaxInteger(QStringLiteral(" select max(ID_AGENDA) from AGENDA "), Update);
            if (candidate.isFitIn()) {
                QDateTime minute = record.inicio.addSecs(60);
                while (StartTaken(module, candidate.idProfissional, minute))
                    minute = minute.addSecs(60);
                candidate.inicio = minute;
                candidate.fim = minute;
            } else if (StartTaken(module, candidate.idProfissional, candidate.inicio)) {
                throw SlotTakenError();
            }
            Write(module, candidate, true);
            module.CommitUpdateTransaction();
            record = candidate;
            return record.idAgenda;
        } catch (const FbError& error) {
            module.RollbackUpdateTransaction();
            if (!IsCollision(error) || attempt >= Attempts)
                throw;
            // Another workstation took the key or the minute first: the main slot is
            // then really taken; a key or a fit-in minute is simply taken again.
            if (!candidate.isFitIn() && error.has(FbCode::UniqueIndex))
                throw SlotTakenError();
        } catch (...) {
            module.RollbackUpdateTransaction();
            throw;
        }
    }
}

void DeleteAppointment(TfDAC& module, int idAgenda)
{
    module.StartUpdateTransaction();
    try {
        module.ComandoExecute(QStringLiteral(" delete from AGENDA   where ID_AGENDA = ?"), {idAgenda}, Update);
        module.CommitUpdateTransaction();
    } catch (...) {
        module.RollbackUpdateTransaction();
        throw;
    }
}
