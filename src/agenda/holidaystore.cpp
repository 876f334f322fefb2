/*
 * Reads and writes FERIADO, whose rows are told apart by DATA. Listing uses a query from
 * InstanciaQuery and then commits the default transaction. Each write opens a UnitOfWork, runs its
 * statements on ADUpdateTransaction and commits only at the end, so a refusal or error thrown
 * before that commits nothing.
 */
#include "agenda/holidaystore.h"

#include "data/fberror.h"
#include "data/fbquery.h"
#include "data/tfdac.h"
#include "data/unitofwork.h"

namespace {

bool Exists(TfDAC& module, const QDate& date)
{
    // Called only after a UnitOfWork is open, so it reads through the same update transaction as
    // the write that follows.
    FbQuery query(module.ADUpdateTransaction);
    query.prepare(QStringLiteral("select 1 from FERIADO where DATA = ?"));
    query.setParams({date});
    query.open();
    return query.next();
}

std::runtime_error Refusal(const QString& text) { return std::runtime_error(text.toStdString()); }

} // namespace

QList<Holiday> ListHolidays(TfDAC& module, int year)
{
    std::unique_ptr<FbQuery> query = module.InstanciaQuery(QStringLiteral("Default"), true);
    query->prepare(QStringLiteral("select DATA, DESCRICAO from FERIADO where DATA between ? and ? order by DATA"));
    // The whole calendar year, both ends included by between.
    query->setParams({QDate(year, 1, 1), QDate(year, 12, 31)});
    query->open();
    QList<Holiday> holidays;
    while (query->next())
        holidays << Holiday{query->value(0).toDate(), query->value(1).toString().trimmed()};
    query->close();
    module.CommitDefaultTransaction();
    return holidays;
}

void SaveHoliday(TfDAC& module, const QDate& previous, const Holiday& holiday)
{
    // Input is checked before any UnitOfWork opens, so a refused entry touches no transaction.
    if (!holiday.date.isValid())
        throw Refusal(QStringLiteral("Informe a data do feriado."));
    if (holiday.name.trimmed().isEmpty())
        throw Refusal(QStringLiteral("Informe a descrição do feriado."));
    // The length is counted after trimming, so 60 characters pass and 61 are refused.
    if (holiday.name.trimmed().size() > 60)
        throw Refusal(QStringLiteral("A descrição do feriado tem no máximo 60 caracteres."));
    UnitOfWork work(module);
    // An unchanged date skips the check, so editing only the description is not refused because of
    // the holiday's own row.
    if (holiday.date != previous && Exists(module, holiday.date))
        throw Refusal(QStringLiteral("Já existe um feriado em %1.").arg(holiday.date.toString("dd/MM/yyyy")));
    FbQuery command(module.ADUpdateTransaction);
    // With a previous date, the row found at the old date is rewritten and may move to the new
    // one.
    if (previous.isValid()) {
        command.prepare(QStringLiteral("update FERIADO set DATA = ?, DESCRICAO = ? where DATA = ?"));
        command.setParams({holiday.date, holiday.name.trimmed(), previous});
    } else {
        command.prepare(QStringLiteral("insert into FERIADO (DATA, DESCRICAO) values (?, ?)"));
        command.setParams({holiday.date, holiday.name.trimmed()});
    }
    try {
        command.execute();
    } catch (const FbError& error) {
        // A row with the same date added after the check fails here with the same message; any
        // other database error propagates.
        if (error.has(FbCode::UniqueKey))
            throw Refusal(QStringLiteral("Já existe um feriado em %1.").arg(holiday.date.toString("dd/MM/yyyy")));
        throw;
    }
    work.commit();
}

void DeleteHoliday(TfDAC& module, const QDate& date)
{
    UnitOfWork work(module);
    module.ComandoExecute(QStringLiteral("delete from FERIADO where DATA = ?"), {date}, QStringLiteral("Update"));
    work.commit();
}

int AddNationalHolidays(TfDAC& module, int year)
{
    UnitOfWork work(module);
    FbQuery command(module.ADUpdateTransaction);
    command.prepare(QStringLiteral("insert into FERIADO (DATA, DESCRICAO) values (?, ?)"));
    int added = 0;
    // Dates already registered are skipped, not overwritten, so their descriptions stay and only
    // new rows are counted.
    for (const Holiday& holiday : BrazilNationalHolidays(year)) {
        if (Exists(module, holiday.date))
            continue;
        command.setParams({holiday.date, holiday.name});
        // One prepared insert is reused, with fresh parameters for each holiday.
        command.execute();
        ++added;
    }
    work.commit();
    return added;
}
