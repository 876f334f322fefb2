#include "data/newdatabase.h"

#include "core/appglobals.h"
#include "core/messageservice.h"
#include "core/programend.h"
#include "core/startupfolders.h"
#include "data/fbdatabase.h"
#include "data/fbquery.h"
#include "data/fbtransaction.h"
#include "data/schemascripts.h"
#include "data/sqlscript.h"
#include "data/unitofwork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

const QString DefaultDatabase = QStringLiteral("Database/QUELVO.FDB");
constexpr int LockWaitMs = 120000;

QString LockPath(const QString& databasePath) { return databasePath + QStringLiteral(".lock"); }

void Step(const QString& step)
{
    if (NewDatabaseStepProbe())
        NewDatabaseStepProbe()(step);
}

// Runs one script of the first schema step in its own committed transaction;
// any failed statement stops the build.
void RunCommitted(FbDatabase& database, const QString& script)
{
    FbTransaction transaction(database);
    UnitOfWork work(transaction);
    SqlScript runner(transaction);
    runner.setText(script);
    if (runner.execute() != 0)
        throw std::runtime_error(QStringLiteral("Não foi possível criar o banco de dados:\r\n%1")
                                     .arg(runner.errors().constFirst())
                                     .toStdString());
    work.commit();
}

// Flushes a file, or with a folder the names in it, to the disk.
void Sync(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | flags);
    if (fd < 0)
        throw std::runtime_error(QStringLiteral("Não foi possível gravar \"%1\".").arg(path).toStdString());
    const int result = ::fsync(fd);
    ::close(fd);
    if (result != 0)
        throw std::runtime_error(QStringLiteral("Não foi possível gravar \"%1\".").arg(path).toStdString());
}

void SyncFile(const QString& path) { Sync(path, 0); }

// Makes the rename itself survive a power cut, where the file system allows it.
void SyncFolder(const QString& folder)
{
    try {
        Sync(folder, O_DIRECTORY);
    } catch (const std::exception&) {
        // the database is complete under its name either way
    }
}

qint64 Number(FbDatabase& database, const QString& sql)
{
    FbTransaction transaction(database, FbTransaction::Mode::ReadOnly);
    transaction.start();
    FbQuery query(transaction);
    query.prepare(sql);
    query.open();
    const qint64 value = query.next() ? query.value(0).toLongLong() : 0;
    transaction.commit();
    return value;
}

QStringList UserTables(FbDatabase& database)
{
    FbTransaction transaction(database, FbTransaction::Mode::ReadOnly);
    transaction.start();
    FbQuery query(transaction);
    query.prepare(QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                                 "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null"));
    query.open();
    QStringList tables;
    while (query.next())
        tables << query.value(0).toString();
    transaction.commit();
    return tables;
}

// The first step's data script writes the version row last, with the seed rows,
// in one transaction: with it the database is complete.
bool HasVersionRow(FbDatabase& database, const QStringList& tables)
{
    return tables.contains(QStringLiteral("CONTROLE_VERSAO"))
           && Number(database, QStringLiteral("select count(*) from CONTROLE_VERSAO where ID = 1")) > 0;
}

bool AllEmpty(FbDatabase& database, const QStringList& tables)
{
    for (const QString& table : tables)
        if (Number(database, QStringLiteral("select count(*) from (select first 1 1 as X from \"%1\")")
                                 .arg(QString(table).replace(u'"', QStringLiteral("\"\"")))) > 0)
            return false;
    return true;
}

void FillFirstStep(FbDatabase& database)
{
    RunCommitted(database, SchemaScripts().value(1));
    Step(QStringLiteral("schema"));
    RunCommitted(database, DataScripts().value(1));
    Step(QStringLiteral("rows"));
}

QString Clean(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

} // namespace

std::function<void(const QString&)>& NewDatabaseStepProbe()
{
    static std::function<void(const QString&)> probe;
    return probe;
}

QString BuildingPath(const QString& databasePath) { return databasePath + QStringLiteral(".tmp"); }

bool IsFirstStart(const QString& databasePath)
{
    const QString target = Clean(databasePath);
    const bool isDefault = target == Clean(QDir(AppFolder).absoluteFilePath(DefaultDatabase))
                           || (!DatabaseFolder.isEmpty() && target == Clean(DatabaseFolder + "QUELVO.FDB"));
    if (!isDefault || EarlierStartRecorded())
        return false;
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    if (!folder.exists())
        return false;
    // Only what an interrupted build leaves behind may already be there.
    const QStringList ours{QFileInfo(BuildingPath(target)).fileName(), QFileInfo(LockPath(target)).fileName()};
    for (const QString& entry :
         folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        if (!ours.contains(entry))
            return false;
    return true;
}

void BuildNewDatabase(const FbConnectParams& params)
{
    const QString target = params.database;
    // Two copies of the program started at once build one database between them.
    QLockFile lock(LockPath(target));
    lock.setStaleLockTime(0);   // a lock left by a dead process is taken over at once
    if (!lock.tryLock(LockWaitMs))
        throw std::runtime_error(
            QStringLiteral("Não foi possível criar o banco de dados \"%1\": outro processo o está criando.")
                .arg(target)
                .toStdString());
    if (QFileInfo::exists(target))
        return;

    const QString building = BuildingPath(target);
    if (QFileInfo::exists(building) && !QFile::remove(building))
        throw std::runtime_error(QStringLiteral("Não foi possível remover o arquivo incompleto \"%1\".")
                                     .arg(building)
                                     .toStdString());
    try {
        // Built without waiting for the disk at every page; the finished file is
        // then switched to forced writes and flushed once, before it is named.
        FbConnectParams buildParams = params;
        buildParams.database = building;
        buildParams.forcedWrites = 0;
        FbDatabase database;
        database.create(buildParams);
        Step(QStringLiteral("created"));
        FillFirstStep(database);
        database.detach();
        buildParams.forcedWrites = 1;
        database.attach(buildParams);
        database.detach();
        // The engine makes its files 0660 whatever the process's mask: patient data is
        // its user's alone.
        QFile::setPermissions(building, QFile::ReadOwner | QFile::WriteOwner);
        SyncFile(building);
    } catch (...) {
        QFile::remove(building);
        throw;
    }

    if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(building);
        throw std::runtime_error(QStringLiteral("Não foi possível criar o banco de dados \"%1\": %2")
                                     .arg(target, reason)
                                     .toStdString());
    }
    SyncFolder(QFileInfo(target).absolutePath());
    Step(QStringLiteral("named"));
}

void EnsureEmbeddedDatabase(const FbConnectParams& params)
{
    const QString target = params.database;
    if (QFileInfo::exists(target))
        return;
    if (!IsFirstStart(target)) {
        const QString path = QDir::toNativeSeparators(target);
        if (!AskYesNo(QStringLiteral("O arquivo do banco de dados não foi encontrado:\r\n%1\r\n"
                                     "Criar um banco de dados novo e vazio?")
                          .arg(path),
                      QStringLiteral("No"))) {
            ShowMessage(QStringLiteral("Banco de dados não encontrado:\r\n%1\r\n"
                                       "Verifique a chave Database de anydac.ini.\r\n"
                                       "A aplicação será finalizada!")
                            .arg(path));
            throw ProgramEnd(QStringLiteral("Database"));
        }
    }
    BuildNewDatabase(params);
}

void CompleteServerDatabase(const FbConnectParams& params)
{
    FbDatabase database;
    database.attach(params);
    QStringList tables = UserTables(database);
    if (HasVersionRow(database, tables))
        return;
    // Rows of any kind: not a new database of ours, and never ours to remake.
    if (!AllEmpty(database, tables))
        return;
    if (!tables.isEmpty()) {
        // A fill cut short may leave what no statement can see (an index of a
        // table never committed): the file is made again from nothing.
        database.drop();
        database.create(params);
        Step(QStringLiteral("created"));
    }
    try {
        FillFirstStep(database);
    } catch (const std::exception&) {
        // Another workstation may have filled it meanwhile.
        FbDatabase again;
        again.attach(params);
        if (!HasVersionRow(again, UserTables(again)))
            throw;
    }
}
