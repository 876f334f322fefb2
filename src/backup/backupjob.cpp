#include "backup/backupjob.h"

#include "data/fbdatabase.h"
#include "data/fberror.h"
#include "data/fbquery.h"
#include "data/fbtransaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

constexpr int VerboseInterval = 20000;

FbConnectParams Params(const BackupTarget& target, const QString& database)
{
    FbConnectParams params;
    const QString prefix = target.service.serviceManager;
    const qsizetype colon = prefix.lastIndexOf(QStringLiteral(":service_mgr"));
    params.database = colon > 0 ? prefix.left(colon + 1) + database : database;
    params.user = target.service.user;
    params.password = target.service.password;
    return params;
}

// A scratch name beside the file that does not exist yet.
QString FreshName(const QString& base, const QString& suffix)
{
    QString name = base + suffix;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QStringLiteral("-%1").arg(n) + suffix;
    return name;
}

void RemoveQuietly(const QString& path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

// The share done from the verbose output: table n of count.
class TableProgress {
public:
    TableProgress(int tables, ProgressHandler progress) : m_tables(tables), m_progress(std::move(progress)) {}
    bool operator()(const QString& line)
    {
        if (line.contains(QStringLiteral("writing data for table")) || line.contains(QStringLiteral("restoring data for table")))
            ++m_done;
        if (m_progress)
            m_progress(line.trimmed(), m_tables > 0 ? qMin(1.0, double(m_done) / m_tables) : -1.0);
        return true;
    }

private:
    int m_tables;
    int m_done = 0;
    ProgressHandler m_progress;
};

} // namespace

QString BackupFileName(const QString& database, const QDateTime& when)
{
    QString base = QFileInfo(database.section(u':', -1)).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("banco");
    return base + u'_' + when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + QStringLiteral(".fbk");
}

QString EngineFailureText(const std::exception& error)
{
    const auto* engine = dynamic_cast<const FbError*>(&error);
    if (!engine)
        return QString::fromUtf8(error.what());
    if (engine->has(FbCode::LoginFailed))
        return QStringLiteral("Usuário ou senha do servidor de banco de dados inválidos.");
    if (engine->has(FbCode::Unavailable) || engine->has(FbCode::NetworkError) || engine->has(FbCode::ConnectReject))
        return QStringLiteral("O servidor de banco de dados não está disponível.\n\n") + engine->message();
    return engine->message();
}

TableCounts CountRows(const BackupTarget& target, const QString& database)
{
    FbDatabase connection;
    connection.attach(Params(target, database));
    FbTransaction transaction(connection, FbTransaction::Mode::ReadOnly);
    transaction.start();
    QStringList tables;
    {
        FbQuery list(transaction);
        list.prepare(QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                                    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null "
                                    "order by 1"));
        list.open();
        while (list.next())
            tables << list.value(0).toString();
    }
    TableCounts counts;
    for (const QString& table : tables) {
        FbQuery count(transaction);
        count.prepare(QStringLiteral("select count(*) from \"%1\"").arg(QString(table).replace(u'"', QStringLiteral("\"\""))));
        count.open();
        count.next();
        counts.insert(table, count.value(0).toLongLong());
    }
    transaction.commit();
    return counts;
}

void EnsureNotInUse(const BackupTarget& target)
{
    qint64 others = 0;
    try {
        FbDatabase connection;
        connection.attach(Params(target, target.database));
        FbTransaction transaction(connection, FbTransaction::Mode::ReadOnly);
        transaction.start();
        FbQuery query(transaction);
        query.prepare(QStringLiteral("select count(*) from MON$ATTACHMENTS "
                                     "where MON$ATTACHMENT_ID <> current_connection and MON$SYSTEM_FLAG = 0"));
        query.open();
        query.next();
        others = query.value(0).toLongLong();
    } catch (const FbError& error) {
        // The embedded engine keeps a database to the process that opened it.
        if (error.has(FbCode::LoginFailed) || error.has(FbCode::Unavailable) || error.has(FbCode::NetworkError))
            throw BackupError(EngineFailureText(error));
        if (QFileInfo::exists(target.database))
            throw BackupError(QStringLiteral("O banco de dados \"%1\" está aberto por outro programa.\n"
                                             "Feche o Quelvo 2016 em todas as estações e tente novamente.\n\n%2")
                                  .arg(target.database, error.message()));
        return;   // nothing there yet: a restore may create it
    }
    if (others > 0)
        throw BackupError(QStringLiteral("O banco de dados \"%1\" está aberto em %2 conexão(ões).\n"
                                         "Feche o Quelvo 2016 em todas as estações e tente novamente.")
                              .arg(target.database)
                              .arg(others));
}

BackupReport RunBackup(const BackupTarget& target, const QString& folder, const ProgressHandler& progress, bool verify)
{
    if (folder.trimmed().isEmpty())
        throw BackupError(QStringLiteral("A pasta de backup não foi informada."));
    if (!QDir().mkpath(folder))
        throw BackupError(QStringLiteral("Não foi possível criar a pasta de backup \"%1\".").arg(folder));
    const QFileInfo database(target.database);
    const QStorageInfo storage(folder);
    if (database.isFile() && storage.isValid() && storage.bytesAvailable() < database.size() / 2)
        throw BackupError(QStringLiteral("Espaço insuficiente na pasta de backup \"%1\": %2 MB livres.")
                              .arg(folder)
                              .arg(storage.bytesAvailable() / (1024 * 1024)));

    BackupReport report;
    report.file = QDir(folder).absoluteFilePath(BackupFileName(target.database, QDateTime::currentDateTime()));
    TableCounts before;
    try {
        before = CountRows(target, target.database);
    } catch (const std::exception& error) {
        throw BackupError(QStringLiteral("Não foi possível abrir o banco de dados \"%1\".\n\n%2")
                              .arg(target.database, EngineFailureText(error)));
    }
    QElapsedTimer clock;
    clock.start();
    try {
        FbService service(target.service);
        service.backup(target.database, report.file, VerboseInterval,
                       [counter = TableProgress(int(before.size()), progress)](const QString& line) mutable {
                           return counter(line);
                       });
    } catch (const std::exception& error) {
        RemoveQuietly(report.file);
        throw BackupError(QStringLiteral("O backup falhou; o banco de dados não foi alterado.\n\n")
                          + EngineFailureText(error));
    }
    report.milliseconds = clock.elapsed();
    report.size = QFileInfo(report.file).size();
    if (!verify)
        return report;

    // The copy is good only when it restores and holds the tables and rows.
    clock.restart();
    const QString scratch = FreshName(report.file, QStringLiteral(".verifica.fdb"));
    try {
        if (progress)
            progress(QStringLiteral("Verificando a cópia..."), -1);
        FbService service(target.service);
        service.restore(report.file, scratch, VerboseInterval, {});
        report.counts = CountRows(target, scratch);
    } catch (const std::exception& error) {
        RemoveQuietly(scratch);
        RemoveQuietly(report.file);
        throw BackupError(QStringLiteral("A cópia gravada não pôde ser restaurada na verificação e foi descartada.\n\n")
                          + EngineFailureText(error));
    }
    RemoveQuietly(scratch);
    report.verifyMilliseconds = clock.elapsed();
    if (report.counts.keys() != before.keys()) {
        RemoveQuietly(report.file);
        throw BackupError(QStringLiteral("A cópia gravada não contém as mesmas tabelas do banco de dados e foi descartada."));
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (report.counts.value(it.key()) != it.value())
            report.differences << it.key();
    return report;
}

RestoreReport RestoreToNewFile(const BackupTarget& target, const QString& backupFile, const ProgressHandler& progress)
{
    if (!QFileInfo(backupFile).isFile())
        throw BackupError(QStringLiteral("Arquivo de backup não encontrado: \"%1\".").arg(backupFile));
    QFile probe(backupFile);
    if (!probe.open(QIODevice::ReadOnly))
        throw BackupError(QStringLiteral("Não foi possível ler o arquivo de backup \"%1\".").arg(backupFile));
    probe.close();
    const QFileInfo database(target.database);
    const QStorageInfo storage(database.absolutePath());
    if (storage.isValid() && storage.bytesAvailable() < QFileInfo(backupFile).size())
        throw BackupError(QStringLiteral("Espaço insuficiente para restaurar em \"%1\": %2 MB livres.")
                              .arg(database.absolutePath())
                              .arg(storage.bytesAvailable() / (1024 * 1024)));
    if (!QDir().mkpath(database.absolutePath()))
        throw BackupError(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(database.absolutePath()));

    RestoreReport report;
    report.restoredFile = FreshName(database.absolutePath() + u'/' + database.completeBaseName(),
                                    QStringLiteral(".restaurado.fdb"));
    QElapsedTimer clock;
    clock.start();
    try {
        FbService service(target.service);
        service.restore(backupFile, report.restoredFile, VerboseInterval,
                        [counter = TableProgress(0, progress)](const QString& line) mutable { return counter(line); });
        report.milliseconds = clock.elapsed();
        report.counts = CountRows(target, report.restoredFile);
    } catch (const std::exception& error) {
        RemoveQuietly(report.restoredFile);
        throw BackupError(QStringLiteral("A restauração falhou; o banco de dados não foi alterado.\n\n")
                          + EngineFailureText(error));
    }
    return report;
}

QString ReplaceDatabase(const QString& database, const QString& restoredFile)
{
    const QFileInfo info(database);
    QString previous;
    if (info.exists()) {
        previous = FreshName(info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".anterior-")
                                 + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")),
                             QStringLiteral(".fdb"));
        if (!QFile::rename(database, previous))
            throw BackupError(QStringLiteral("Não foi possível renomear o banco de dados \"%1\"; ele não foi alterado.\n"
                                             "O banco restaurado está em \"%2\".")
                                  .arg(database, restoredFile));
    }
    if (!QFile::rename(restoredFile, database)) {
        if (!previous.isEmpty())
            QFile::rename(previous, database);
        throw BackupError(QStringLiteral("Não foi possível colocar o banco restaurado no lugar de \"%1\"; "
                                         "o banco de dados não foi alterado.\nO banco restaurado está em \"%2\".")
                              .arg(database, restoredFile));
    }
    return previous;
}
