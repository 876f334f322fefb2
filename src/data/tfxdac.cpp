/*
 * Implements the base data-access module. The constructor registers the instance with
 * TfxDACManager and attaches through IniciaConexao, which reads the connection definition from the
 * ini file and ends the program on any setup failure. Transactions are chosen by name: "Update",
 * in any case, picks the read-write one, and every other name picks the read-only one. Statement
 * helpers create an FbQuery bound to the chosen transaction, starting it when asked, and return
 * first-row text, numbers or the open query. Catalogue helpers read the rdb$ system tables, and a
 * registry of "name;SQL" lines serves GetSelectText.
 */
#include "data/tfxdac.h"

#include "core/appglobals.h"
#include "core/messageservice.h"
#include "core/programend.h"
#include "core/sqlliterals.h"
#include "data/dataset.h"
#include "data/datasetdefinitions.h"
#include "data/fberror.h"
#include "data/fieldtext.h"
#include "data/newdatabase.h"
#include "data/sqlscript.h"
#include "data/tfxdacmanager.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Appended to messages shown just before a ProgramEnd.
const QString EndLine = QStringLiteral("\r\nA aplicação será finalizada!");

// Said once per file in a run of the program, not at every reconnection.
void WarnOnceWhenPasswordExposed(const ConnectionDefinition& definition, const QString& iniPath)
{
    // Shared by all module instances for the whole run; a path is recorded only once its warning
    // has actually been shown.
    static QSet<QString> warned;
    const QString warning = ExposedPasswordWarning(definition, iniPath);
    if (warning.isEmpty() || warned.contains(iniPath))
        return;
    warned.insert(iniPath);
    ShowMessage(warning);
}

bool IsUpdate(const QString& transactionName)
{
    // Any other name, including an empty or misspelt one, selects the Default transaction.
    return transactionName.compare(QLatin1String("Update"), Qt::CaseInsensitive) == 0;
}

// Nth ";"-separated part, counting from 1, trimmed.
QString Part(const QString& text, int n)
{
    // Example: Part("ID_A; ID_B;", 2) gives "ID_B". An n of 3 gives the empty trailing part, and
    // an n of 0 or 4 gives an empty string; an empty part is what ends the loops in GetTableValue.
    const QStringList parts = text.split(QLatin1Char(';'));
    return n >= 1 && n <= parts.size() ? parts.at(n - 1).trimmed() : QString();
}

bool IsKeyLiteral(const QString& value)
{
    // Accepts an optionally signed integer or decimal such as "-12" or "3.5" (no exponent), a
    // single-quoted text with doubled inner quotes such as "'it''s'", or null in any case.
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+(\\.\\d+)?$"));
    static const QRegularExpression quoted(QStringLiteral("^'([^']|'')*'$"));
    return number.match(value).hasMatch() || quoted.match(value).hasMatch()
           || value.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0;
}

} // namespace

TfxDAC::TfxDAC()
{
    // Registered before connecting. When connecting throws, this destructor never runs, so the
    // catch unregisters the instance before rethrowing.
    TfxDACManager::Register(this);
    try {
        // A false result means there is no connection name or the attach did not take; other
        // failures throw from inside IniciaConexao.
        if (!IniciaConexao()) {
            ShowMessage(QStringLiteral("Não foi possível configurar ADConnection.") + EndLine);
            throw ProgramEnd(QStringLiteral("ADConnection"));
        }
    } catch (...) {
        TfxDACManager::Unregister(this);
        throw;
    }
}

TfxDAC::~TfxDAC()
{
    // Unregisters first, then disconnects; errors while disconnecting are swallowed so that none
    // leave the destructor.
    TfxDACManager::Unregister(this);
    try {
        Disconnect();
    } catch (...) {
    }
}

void TfxDAC::Disconnect()
{
    try {
        // Uncommitted work in the update transaction is discarded and the read-only transaction is
        // committed. If either call throws, detach still runs.
        ADUpdateTransaction.rollback();
        ADDefaultTransaction.commit();
    } catch (...) {
        // A lost connection has nothing left to end.
    }
    ADConnection.detach();
}

bool TfxDAC::ConnectionAlive() { return ADConnection.ping(); }

bool TfxDAC::Reconnect()
{
    // The handles are dropped without ending them, since the server that held them went away.
    ADUpdateTransaction.forget();
    ADDefaultTransaction.forget();
    ADConnection.forget();
    const ConnectionDefinition definition = ReadConnectionDefinition(AnyDacIniPath());
    // A missing name or database returns false quietly, where IniciaConexao would show a message.
    if (definition.connectionName.isEmpty() || definition.database.isEmpty())
        return false;
    try {
        ADConnection.attach(definition.connectParams(AppFolder, ServerPassword()));
    } catch (const std::exception&) {
        return false;
    }
    return ADConnection.isAttached();
}

bool TfxDAC::IniciaConexao()
{
    // An attached module returns at once, without rereading the ini file.
    if (Connected())
        return true;
    const ConnectionDefinition definition = ReadConnectionDefinition(AnyDacIniPath());
    // Without a connection name there is nothing to attach to: the module
    // never reports itself ready without a real attachment.
    if (definition.connectionName.isEmpty())
        return false;
    // Set before the database and server checks below, so it is taken from the file even when
    // those checks end the program.
    VendorLib = definition.vendorLib;
    WarnOnceWhenPasswordExposed(definition, AnyDacIniPath());

    if (definition.database.isEmpty()) {
        ShowMessage(QStringLiteral("Base de dados não informada!"));
        throw ProgramEnd(QStringLiteral("Database"));
    }
    // Embedded definitions need no server name; all others need one.
    if (definition.server.isEmpty() && !definition.isEmbedded()) {
        ShowMessage(QStringLiteral("Servidor não informado!"));
        throw ProgramEnd(QStringLiteral("Server"));
    }

    // Recorded before attaching, so ConnectionName holds the name even if the attach below fails.
    m_connectionName = definition.connectionName;
    const FbConnectParams params = definition.connectParams(AppFolder, ServerPassword());
    // The catch order matters. ProgramEnd is rethrown untouched ahead of the broader handlers.
    // Engine errors get a message built from the definition and the error, and any other standard
    // exception shows its own text plus EndLine.
    try {
        if (definition.isEmbedded())
            EnsureEmbeddedDatabase(params);
        else
            CompleteServerDatabase(params);
        ADConnection.attach(params);
    } catch (const ProgramEnd&) {
        throw;
    } catch (const FbError& error) {
        ShowMessage(ConnectionFailureMessage(definition, error));
        throw ProgramEnd(QStringLiteral("Connection"));
    } catch (const std::exception& error) {
        ShowMessage(QString::fromUtf8(error.what()) + EndLine);
        throw ProgramEnd(QStringLiteral("Connection"));
    }
    // Reports the attachment's actual state rather than assuming the attach succeeded.
    return ADConnection.isAttached();
}

// ---- transactions ----------------------------------------------------------

FbTransaction& TfxDAC::Transaction(const QString& transactionName)
{
    return IsUpdate(transactionName) ? ADUpdateTransaction : ADDefaultTransaction;
}

bool TfxDAC::StartDefaultTransaction()
{
    // Starts only when attached and not already running; the result is true in every case,
    // connected or not.
    if (Connected() && !ADDefaultTransaction.isActive())
        ADDefaultTransaction.start();
    return true;
}

bool TfxDAC::StartUpdateTransaction()
{
    // Same rule for the update transaction.
    if (Connected() && !ADUpdateTransaction.isActive())
        ADUpdateTransaction.start();
    return true;
}

bool TfxDAC::CommitUpdateTransaction(bool retaining)
{
    // A retaining commit keeps the transaction context open after committing, while a plain commit
    // ends it.
    return retaining ? CommitRetainingTrans(QStringLiteral("Update")) : CommitTrans(QStringLiteral("Update"));
}

bool TfxDAC::RollbackUpdateTransaction(bool retaining)
{
    return retaining ? RollbackRetainingTrans(QStringLiteral("Update")) : RollbackTrans(QStringLiteral("Update"));
}

bool TfxDAC::CommitDefaultTransaction(bool retaining)
{
    return retaining ? CommitRetainingTrans(QStringLiteral("Default")) : CommitTrans(QStringLiteral("Default"));
}

bool TfxDAC::CommitTrans(const QString& transactionName)
{
    // The commit and rollback helpers do nothing while detached and return true either way; engine
    // errors from the transaction pass to the caller.
    if (Connected())
        Transaction(transactionName).commit();
    return true;
}

bool TfxDAC::CommitRetainingTrans(const QString& transactionName)
{
    if (Connected())
        Transaction(transactionName).commitRetaining();
    return true;
}

bool TfxDAC::RollbackTrans(const QString& transactionName)
{
    if (Connected())
        Transaction(transactionName).rollback();
    return true;
}

bool TfxDAC::RollbackRetainingTrans(const QString& transactionName)
{
    if (Connected())
        Transaction(transactionName).rollbackRetaining();
    return true;
}

qint64 TfxDAC::GetNextTransaction()
{
    // Checking MON$DATABASE first lets a database without the monitoring table read as 0.
    // TableCheck also commits the Default transaction along the way.
    if (!TableCheck(QStringLiteral("MON$DATABASE"), QStringLiteral("Default")))
        return 0;
    const QString text = ComandoSelect(QStringLiteral(" select MON$NEXT_TRANSACTION    from MON$DATABASE "),
                                       QStringLiteral("Default"));
    // An empty answer, or one that is not a number, gives 0.
    return text.isEmpty() ? 0 : text.toLongLong();
}

// ---- statement objects -----------------------------------------------------

std::unique_ptr<FbQuery> TfxDAC::InstanciaQuery(const QString& transactionName, bool start)
{
    FbTransaction& transaction = Transaction(transactionName);
    // A query made with start false on an inactive transaction is left for the caller to start.
    if (start && !transaction.isActive())
        transaction.start();
    return std::make_unique<FbQuery>(transaction);
}

std::unique_ptr<FbQuery> TfxDAC::InstanciaCommand(const QString& transactionName, bool start)
{
    // Commands and queries are the same FbQuery type; the two names only differ in intent.
    return InstanciaQuery(transactionName, start);
}

// The dialog flag is ignored; only start decides whether the transaction begins.
std::unique_ptr<SqlScript> TfxDAC::InstanciaScript(const QString& transactionName, bool, bool start)
{
    FbTransaction& transaction = Transaction(transactionName);
    if (start && !transaction.isActive())
        transaction.start();
    return std::make_unique<SqlScript>(transaction);
}

bool TfxDAC::ScriptExecute(SqlScript& script)
{
    // The count of failed statements is not passed on: the result is always true, and callers read
    // failedCount and errors from the script.
    script.execute();
    return true;
}

// ---- statements ------------------------------------------------------------

QString TfxDAC::FirstRowText(const QString& sql, const QString& transactionName, bool allColumns)
{
    // The transaction is started when needed, and the query is destroyed on return.
    auto query = InstanciaQuery(transactionName, true);
    query->prepare(sql);
    query->open();
    // No row gives an empty string, the same as a first row whose text is empty.
    if (!query->next())
        return QString();
    if (!allColumns)
        return FieldText(query->value(0));
    // With allColumns, each column's text is joined with ";", so a three-column row reads as
    // "a;b;c".
    QStringList parts;
    for (int i = 0; i < query->columnCount(); ++i)
        parts << FieldText(query->value(i));
    return parts.join(QLatin1Char(';'));
}

QString TfxDAC::ComandoSelect(const QString& sql, const QString& transactionName)
{
    return FirstRowText(sql, transactionName, false);
}

int TfxDAC::ComandoSelectInt(const QString& sql, const QString& transactionName)
{
    auto query = InstanciaQuery(transactionName, true);
    query->prepare(sql);
    query->open();
    // No row gives 0, so an empty result and a stored zero look alike.
    return query->next() ? query->value(0).toInt() : 0;
}

double TfxDAC::ComandoSelectDbl(const QString& sql, const QString& transactionName)
{
    auto query = InstanciaQuery(transactionName, true);
    query->prepare(sql);
    query->open();
    return query->next() ? query->value(0).toDouble() : 0.0;
}

QString TfxDAC::ComandoSelectExt(const QString& sql, const QString& transactionName)
{
    return FirstRowText(sql, transactionName, true);
}

bool TfxDAC::QueryExecute(const QString& sql, const QString& transactionName)
{
    // Same as ComandoExecute with no parameters.
    return ComandoExecute(sql, transactionName);
}

bool TfxDAC::ComandoExecute(const QString& sql, const QString& transactionName)
{
    return ComandoExecute(sql, QVariantList(), transactionName);
}

bool TfxDAC::ComandoExecute(const QString& sql, const QVariantList& params, const QString& transactionName)
{
    // Always true: a failing statement throws instead of returning false.
    auto command = InstanciaCommand(transactionName, true);
    command->prepare(sql);
    command->setParams(params);
    command->execute();
    return true;
}

bool TfxDAC::ComandoExecute(FbQuery& command)
{
    // A blank command runs nothing.
    if (command.sql().trimmed().isEmpty())
        return true;
    FbTransaction& transaction = command.transaction();
    if (!transaction.isActive())
        transaction.start();
    // Each statement runs as its own FbQuery on the command's transaction; blank pieces are
    // skipped.
    auto run = [&](const QString& statement) {
        const QString text = statement.trimmed();
        if (text.isEmpty())
            return;
        FbQuery single(transaction);
        single.prepare(text);
        single.execute();
    };
    QString collected;
    // Splits by lines: lines without ";" accumulate, and a line holding ";" closes the statement
    // with only its last ";" removed. Example: the lines "update T", " set A = 1;" and "delete
    // from U;" run as two statements.
    const QStringList lines = command.sql().split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype semicolon = line.lastIndexOf(QLatin1Char(';'));
        if (semicolon < 0) {
            collected += line + QLatin1Char('\n');
            continue;
        }
        collected += line.left(semicolon) + line.mid(semicolon + 1);
        run(collected);
        collected.clear();
    }
    // Runs whatever followed the last line with ";", so a script without a final ";" still runs
    // its last statement.
    run(collected);
    return true;
}

std::unique_ptr<FbQuery> TfxDAC::GetSelectDataSet(const QString& sql, const QString& transactionName)
{
    // Returned already open and owned by the caller, who walks the rows with next().
    auto query = InstanciaQuery(transactionName, true);
    query->prepare(sql);
    query->open();
    return query;
}

std::unique_ptr<DataSet> TfxDAC::GetUpdateDataSet(const QString& sql, const QString& table,
                                                  const QString& transactionName)
{
    // The definition is built here rather than looked up. Its name keeps the caller's case,
    // updateTable is uppercased and the key fields come from the table's primary key, so a table
    // without a primary key gets an empty key list.
    DataSetDef definition;
    definition.name = table;
    definition.sql = sql;
    definition.updateTable = table.toUpper();
    definition.keyFields = GetKeyNames(table, transactionName).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    auto dataSet = std::make_unique<DataSet>(*this, definition);
    dataSet->open();
    return dataSet;
}

// ---- catalogue and lookups -------------------------------------------------

QString TfxDAC::GetKeyNames(const QString& table, const QString& transactionName)
{
    // Primary-key columns are listed in index order, so a two-column key reads as "ID_A;ID_B".
    const QString sql =
        QStringLiteral(" select i.rdb$field_name as fldName    from rdb$relation_constraints r    join "
                       "rdb$index_segments i on (r.rdb$index_name = i.rdb$index_name)   where "
                       "upper(r.rdb$relation_name) = ")
        + SqlString(table.toUpper())
        + QStringLiteral("    and r.rdb$constraint_type      = 'PRIMARY KEY' ")
        + QStringLiteral("  order by i.rdb$field_position ");
    auto query = InstanciaQuery(transactionName, true);
    query->prepare(sql);
    query->open();
    QStringList names;
    while (query->next())
        names << query->value(0).toString().trimmed();
    return names.join(QLatin1Char(';'));
}

int TfxDAC::GetMaxInteger(const QString& sql, const QString& transactionName)
{
    // Narrows the 64-bit result with int().
    return int(GetMaxLargeint(sql, transactionName));
}

qint64 TfxDAC::GetMaxLargeint(const QString& sql, const QString& transactionName)
{
    auto query = InstanciaQuery(transactionName, true);
    query->prepare(sql);
    query->open();
    // Returns the value after the maximum: no row or a null maximum gives 1, and a maximum of 41
    // gives 42.
    if (!query->next())
        return 1;
    const QVariant value = query->value(0);
    return (value.isValid() && !value.isNull() ? value.toLongLong() : 0) + 1;
}

bool TfxDAC::TableCheck(const QString& table, const QString& transactionName)
{
    bool exists = true;
    {
        // The inner block destroys the query before the commit below.
        auto query = InstanciaQuery(transactionName, true);
        try {
            query->prepare(QStringLiteral(" select * from ") + table + QStringLiteral(" where 0 = 1 "));
            query->open();
        } catch (const FbError& error) {
            query.reset();
            CommitTrans(transactionName);
            if (!error.isObjectMissing())
                throw;
            return false;
        }
    }
    // Success also commits the named transaction, so any open work the caller has in it is
    // committed too.
    CommitTrans(transactionName);
    return exists;
}

bool TfxDAC::TableCheckA(const QString& table, const QString& transactionName, bool start)
{
    auto query = InstanciaQuery(transactionName, start);
    // Unlike TableCheck, this asks the catalogue through a parameter, using the trimmed,
    // uppercased name. It commits nothing and starts the transaction only when start is true.
    query->prepare(QStringLiteral("select 1 from rdb$relations where rdb$relation_name = ?"));
    query->setParams({table.trimmed().toUpper()});
    query->open();
    return query->next();
}

bool TfxDAC::FieldCheck(const QString& table, const QString& column, const QString& transactionName)
{
    // An empty table name checks the columns of RDB$RELATIONS itself.
    const QString tableName = table.trimmed().isEmpty() ? QStringLiteral("RDB$RELATIONS") : table;
    const QString sql = QStringLiteral(" select rdb$field_name    from rdb$relation_fields   where "
                                       "upper(rdb$relation_name) = ")
                        + SqlString(tableName.toUpper())
                        + QStringLiteral("    and upper(rdb$field_name)    = ") + SqlString(column.toUpper());
    // True when the catalogue has a row for that table and column, both compared uppercased.
    return !ComandoSelect(sql, transactionName).isEmpty();
}

QString TfxDAC::GetTableValue(const QString& table, const QString& keyColumns, const QString& keyValues,
                              const QString& valueColumns, const QString& transactionName)
{
    QString where;
    // Builds the filter from keys and values paired by position: columns "ID_A;ID_B" with values
    // "1;'x'" give " where ID_A is not null and ID_A = 1  and ID_B = 'x' ". The loop stops at the
    // first empty column part, so no key columns means no where clause.
    for (int k = 1;; ++k) {
        const QString column = Part(keyColumns, k);
        if (column.isEmpty())
            break;
        // Key values arrive as SQL literals (numbers, or quoted texts). Anything else,
        // such as a typed "7 or 1=1", is no key: the lookup finds nothing.
        if (!IsKeyLiteral(Part(keyValues, k)))
            return QString();
        if (k == 1)
            where = QStringLiteral(" where ") + column + QStringLiteral(" is not null");
        where += QStringLiteral(" and ") + column + QStringLiteral(" = ") + Part(keyValues, k) + QStringLiteral(" ");
    }
    QStringList values;
    // The value columns are joined with ", ", and the first row comes back from ComandoSelectExt
    // as ";"-joined text.
    for (int k = 1;; ++k) {
        const QString column = Part(valueColumns, k);
        if (column.isEmpty())
            break;
        values << column;
    }
    try {
        return ComandoSelectExt(QStringLiteral(" select ") + values.join(QStringLiteral(", ")) + QStringLiteral(" from ")
                                    + table + where,
                                transactionName);
    } catch (const std::exception&) {
        return QString();   // an ID lookup never raises: unknown or malformed keys read as "not found"
    }
}

QString TfxDAC::GetTableValueEx(const QString& table, const QString& keyValues, const QString& valueColumns,
                                const QString& transactionName)
{
    // Key names are always read through the Default transaction, whatever transactionName says;
    // the values are then read with transactionName.
    return GetTableValue(table, GetKeyNames(table, QStringLiteral("Default")), keyValues, valueColumns,
                         transactionName);
}

void TfxDAC::BuildSelectTextRegistry(const QList<const DataSetDef*>& definitions)
{
    // Clears first, so each call replaces the registry. Duplicate names are kept, and the first
    // one wins in GetSelectText.
    tsSelectText.clear();
    for (const DataSetDef* definition : definitions)
        tsSelectText << definition->name + QLatin1Char(';') + definition->sql;
}

QString TfxDAC::GetSelectText(const QString& dataSetName) const
{
    const QString wanted = dataSetName.toUpper();
    for (const QString& line : tsSelectText) {
        // Splits at the first ";" only, so SQL that itself contains ";" comes back whole; the name
        // compares without regard to case.
        const qsizetype separator = line.indexOf(QLatin1Char(';'));
        if (line.left(separator).toUpper() == wanted)
            return line.mid(separator + 1).trimmed();
    }
    // Unknown names give an empty string.
    return QString();
}

QString TfxDAC::PreparaLocate(const DataSet& dataSet, const QString& keyNames) const
{
    // Values come out in the data set's field order, not in keyNames order: keys "ID_B;ID_A" over
    // fields ID_A, ID_B give ID_A's text first. A key listed twice adds its value twice.
    const QStringList keys = keyNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList values;
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        const QString name = dataSet.fieldName(i);
        for (const QString& key : keys)
            if (key.trimmed().compare(name, Qt::CaseInsensitive) == 0)
                values << FieldText(dataSet.fieldValue(name));
    }
    return values.join(QLatin1Char(';'));
}

bool TfxDAC::ExecutaLocate(DataSet& dataSet, const QString& keyNames, const QString& keyValues) const
{
    // Pending edits or inserts are cancelled before moving, so they are discarded rather than
    // posted.
    if (dataSet.state() == DataSet::State::Edit || dataSet.state() == DataSet::State::Insert)
        dataSet.cancel();
    const QStringList keys = keyNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Values are split without skipping empties, so positions stay paired with keys; missing
    // trailing values become empty strings.
    const QStringList values = keyValues.split(QLatin1Char(';'));
    QVariantList wanted;
    for (int i = 0; i < keys.size(); ++i)
        wanted << (i < values.size() ? values.at(i) : QString());
    dataSet.locate(keys, wanted);
    // True whether or not locate found a row.
    return true;
}
