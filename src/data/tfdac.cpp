/*
 * Builds the application's data module on top of the base module. The base constructor connects
 * first; then each named data set is created from its registered definition and bound to this
 * module. The constructor then fills the select-text registry, hooks the password rule on
 * DSUsuario and attaches audit handlers to the patient, appointment and user data sets. Last, it
 * runs the transaction-limit guard, which may throw ProgramEnd. The lookup methods return ID lists
 * or single IDs as text, read through the Default transaction.
 */
#include "data/tfdac.h"

#include "core/messageservice.h"
#include "core/programend.h"
#include "core/sqlliterals.h"
#include "data/audittrail.h"
#include "data/passwordhash.h"
#include "data/userpasswords.h"

#include <QDateTime>
#include <QLocale>

namespace {

// Dereferences the lookup result directly, so every name passed here must have a registered
// definition; each data set receives its own copy of it.
DataSetDef Def(const char* name) { return *FindDataSetDef(QString::fromLatin1(name)); }

} // namespace

// A function-local static: one probe shared by every instance for the whole run. It is empty until
// a test assigns it, and while empty the real counter read is used.
std::function<qint64(TfDAC&)>& TfDAC::NextTransactionProbe()
{
    static std::function<qint64(TfDAC&)> probe;
    return probe;
}

TfDAC::TfDAC()
    : DSLocal(*this, Def("DSLocal")),
      DSProfissional(*this, Def("DSProfissional")),
      DSEspecialidade(*this, Def("DSEspecialidade")),
      DSGrupoMedicamento(*this, Def("DSGrupoMedicamento")),
      DSMedicamento(*this, Def("DSMedicamento")),
      DSPaciente(*this, Def("DSPaciente")),
      DSReceita(*this, Def("DSReceita")),
      DSModeloAtestado(*this, Def("DSModeloAtestado")),
      DSAtestado(*this, Def("DSAtestado")),
      DSAgenda(*this, Def("DSAgenda")),
      DSEspecializacao(*this, Def("DSEspecializacao")),
      DSConvenio(*this, Def("DSConvenio")),
      DSParametro(*this, Def("DSParametro")),
      DSExame(*this, Def("DSExame")),
      DSPedidoExame(*this, Def("DSPedidoExame")),
      DSUsuario(*this, Def("DSUsuario"))
{
    // Takes every definition that ApplicationDataSets yields, by address, for the registry that
    // GetSelectText reads.
    QList<const DataSetDef*> definitions;
    for (const DataSetDef& definition : ApplicationDataSets())
        definitions << &definition;
    BuildSelectTextRegistry(definitions);
    // Bound here so that every post on DSUsuario, insert or edit, goes through the password rule
    // below.
    DSUsuario.beforePost = [this](DataSet& dataSet) { DSUsuarioBeforePost(dataSet); };
    AuditWrites();
    // Runs last, after the hooks are in place. If it throws ProgramEnd, the members built so far
    // and the base part are destroyed, and the base destructor unregisters and disconnects the
    // module.
    CheckTransactionLimit();
}

TfDAC::~TfDAC()
{
    // Data sets close their cursors before the connection goes.
    for (DataSet* dataSet : {&DSLocal, &DSProfissional, &DSEspecialidade, &DSGrupoMedicamento, &DSMedicamento,
                             &DSPaciente, &DSReceita, &DSModeloAtestado, &DSAtestado, &DSAgenda, &DSEspecializacao,
                             &DSConvenio, &DSParametro, &DSExame, &DSPedidoExame, &DSUsuario}) {
        // Each close is guarded on its own, so one failing cursor neither stops the others from
        // closing nor lets an exception leave the destructor.
        try {
            dataSet->close();
        } catch (...) {
        }
    }
}

void TfDAC::CheckTransactionLimit()
{
    // Without an attachment there is no counter to read, so the guard passes.
    if (!Connected())
        return;
    // Example: with no probe set and MON$DATABASE missing, GetNextTransaction gives 0 and the
    // guard passes.
    const qint64 next = NextTransactionProbe() ? NextTransactionProbe()(*this) : GetNextTransaction();
    // Strictly greater: a counter of exactly 2,146,000,000 still runs, while 2,146,000,001 shows
    // the message and ends the program.
    if (next > TransactionLimit) {
        ShowMessage(QStringLiteral("O limite de transações superou 2.146.000.000.\r\n"
                                   "Providencie um backup/restore da base de dados.\r\n"
                                   "Por segurança, a aplicação não será executada!"));
        throw ProgramEnd(QStringLiteral("TransactionLimit"));
    }
}

DataSet* TfDAC::DataSetNamed(const QString& name)
{
    // Linear search over the sixteen members; the first one whose name matches without regard to
    // case is returned.
    for (DataSet* dataSet : {&DSLocal, &DSProfissional, &DSEspecialidade, &DSGrupoMedicamento, &DSMedicamento,
                             &DSPaciente, &DSReceita, &DSModeloAtestado, &DSAtestado, &DSAgenda, &DSEspecializacao,
                             &DSConvenio, &DSParametro, &DSExame, &DSPedidoExame, &DSUsuario})
        if (dataSet->name().compare(name, Qt::CaseInsensitive) == 0)
            return dataSet;
    return nullptr;
}

QString TfDAC::IdList(const QString& sql)
{
    // Reads every row of the first column through the Default transaction, which is started when
    // needed.
    auto query = GetSelectDataSet(sql, QStringLiteral("Default"));
    QStringList ids;
    while (query->next())
        ids << query->value(0).toString();
    // No rows give an empty string, not "0=".
    if (ids.isEmpty())
        return QString();
    // The count, then "=", then each ID followed by ";": IDs 5, 8 and 9 give "3=5;8;9;".
    return QString::number(ids.size()) + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
}

QString TfDAC::RecuperarReceitas(const QString& idAgenda)
{
    return IdList(QStringLiteral(" select ID_RECEITA from RECEITA   where ID_AGENDA = ") + SqlIntegerOrNull(idAgenda));
}

QString TfDAC::RecuperarAtestados(const QString& idAgenda)
{
    return IdList(QStringLiteral(" select ID_ATESTADO from ATESTADO   where ID_AGENDA = ") + SqlIntegerOrNull(idAgenda));
}

QString TfDAC::RecuperarPedidosExame(const QString& idAgenda)
{
    return IdList(QStringLiteral(" select ID_PEDIDO_EXAME from PEDIDO_EXAME   where ID_AGENDA = ")
                  + SqlIntegerOrNull(idAgenda));
}

QString TfDAC::RecuperarIdAgenda(const QString& idProfissional, const QString& inicio)
{
    // The start arrives as the program shows it: dd/MM/yyyy hh:mm[:ss].
    QDateTime start = QDateTime::fromString(inicio.trimmed(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // Falls back to the pattern without seconds, so a text with only hours and minutes fails the
    // first parse and succeeds with the second.
    if (!start.isValid())
        start = QDateTime::fromString(inicio.trimmed(), QStringLiteral("dd/MM/yyyy hh:mm"));
    // Returns the first matching ID as text, or an empty string when no row matches.
    return ComandoSelect(QStringLiteral(" select ID_AGENDA from AGENDA   where ID_PROFISSIONAL = ")
                             + SqlIntegerOrNull(idProfissional) + QStringLiteral("    and HH_INICIAL      = ")
                             + SqlTimestamp(start),
                         QStringLiteral("Default"));
}

void TfDAC::DSUsuarioBeforePost(DataSet& dataSet)
{
    // SENHA shows only a marker (or the earlier digest). A newly typed password is
    // checked and stored as a salted hash; a row saved without retyping keeps it.
    const QString typed = dataSet.fieldValue(QStringLiteral("SENHA")).toString();
    // Only in Edit state is the typed text compared with the value stored for the current record.
    // An equal value means the password was not retyped, so the row keeps its hash; inserts always
    // go through the check.
    if (dataSet.state() == DataSet::State::Edit) {
        const QString stored = dataSet.value(dataSet.recNo(), QStringLiteral("SENHA")).toString();
        if (typed == stored)
            return;
    }
    // A non-empty problem text aborts the post by throwing DataSetError with that text.
    const QString problem = UserPasswords::NewPasswordProblem(typed);
    if (!problem.isEmpty())
        throw DataSetError(problem);
    // The hash is stored first, then the marker replaces the typed text, so the plain password is
    // not what SENHA holds when the row is posted.
    dataSet.setFieldValue(QStringLiteral("SENHA_HASH"), PasswordHash::Hash(typed));
    dataSet.setFieldValue(QStringLiteral("SENHA"), UserPasswords::HashedMarker);
}

void TfDAC::AuditWrites()
{
    // Factory for afterWrite handlers: each call captures its own action names and field names by
    // value, so the three data sets get independent handlers.
    const auto audit = [this](const QString& inserted, const QString& changed, const QString& deleted,
                              const QString& keyField, const QString& patientField) {
        return [this, inserted, changed, deleted, keyField, patientField](DataSet& dataSet, DataSet::Write write,
                                                                         const DataSet::FieldReader& value) {
            // Any write other than Inserted or Updated is recorded with the deleted action.
            const QString action = write == DataSet::Write::Inserted  ? inserted
                                   : write == DataSet::Write::Updated ? changed
                                                                      : deleted;
            // The trail row takes the action, the data set's update table, the key value and the
            // patient value. An empty patientField gives an empty patient entry instead of reading
            // a field.
            Audit::Write(*this, {action, dataSet.definition().updateTable, value(keyField).toString(),
                                 patientField.isEmpty() ? QString() : value(patientField).toString(), QString()});
        };
    };
    DSPaciente.afterWrite = audit(Audit::PatientInserted, Audit::PatientChanged, Audit::PatientDeleted,
                                  QStringLiteral("ID_PACIENTE"), QStringLiteral("ID_PACIENTE"));
    DSAgenda.afterWrite = audit(Audit::AppointmentInserted, Audit::AppointmentChanged, Audit::AppointmentDeleted,
                                QStringLiteral("ID_AGENDA"), QStringLiteral("ID_PACIENTE"));
    // Users have no patient field, so their trail rows carry no patient ID.
    DSUsuario.afterWrite = audit(Audit::UserInserted, Audit::UserChanged, Audit::UserDeleted,
                                 QStringLiteral("ID_USUARIO"), QString());
}
