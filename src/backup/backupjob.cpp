/*
 * Backs up, test-restores and restores a database through the engine's service and its client
 * connections. RunBackup streams the engine's backup into a private scratch file, sealing it when
 * a passphrase is given, and names it only once it is complete. It then restores the copy into a
 * scratch database and compares CountRows per table with the counts taken before. RestoreToNewFile
 * restores beside the database and insists on the program's own tables. ReplaceDatabase then swaps
 * local files, while ReplaceServerDatabase checks attachments, keeps a backup of the current
 * database and restores over it. Trail writes go through WriteQuietly, which turns every exception
 * into false.
 */
#include "backup/backupjob.h"

#include "backup/backupcipher.h"
#include "backup/backupfiles.h"
#include "core/tooluser.h"
#include "data/audittrail.h"
#include "data/fbdatabase.h"
#include "data/fberror.h"
#include "data/fbquery.h"
#include "data/fbtransaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QVariant>

#include <unistd.h>

namespace {

// Tables every database of this program has; a backup without them is another program's.
const QStringList OwnTables = {QStringLiteral("CONTROLE_VERSAO"), QStringLiteral("PACIENTE"),
                               QStringLiteral("PROFISSIONAL"), QStringLiteral("AGENDA"), QStringLiteral("USUARIO")};

// Everything before ":service_mgr", colon included, becomes the database's prefix:
// "db1:service_mgr" with "/data/x.fdb" gives "db1:/data/x.fdb". A service string that starts with
// that text, or lacks it, leaves the path bare. Only a database through a server requires wire
// encryption.
FbConnectParams Params(const BackupTarget& target, const QString& database)
{
    FbConnectParams params;
    const QString prefix = target.service.serviceManager;
    const qsizetype colon = prefix.lastIndexOf(QStringLiteral(":service_mgr"));
    params.database = colon > 0 ? prefix.left(colon + 1) + database : database;
    params.user = target.service.user;
    params.password = target.service.password;
    params.wireCryptRequired = !target.embedded;
    return params;
}

// A name beside `base` that nothing uses yet on this machine; through a server
// the random part keeps it apart from the server's files.
QString FreshName(const QString& base, const QString& suffix, bool local)
{
    // Existence on a server cannot be checked from here, so eight random hex digits go before the
    // suffix instead, as in "x.verifica-0a1b2c3d.fdb".
    if (!local)
        return base + QStringLiteral("-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')) + suffix;
    QString name = base + suffix;
    // Local names take the first free one of base+suffix, base-2+suffix, base-3+suffix and so on.
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QStringLiteral("-%1").arg(n) + suffix;
    return name;
}

QString EngineFolder(const QString& database)
{
    // Splits on '/' in the engine's path string: "/data/BANCO.FDB" gives "/data", and a bare name
    // gives ".".
    const qsizetype slash = database.lastIndexOf(u'/');
    return slash >= 0 ? database.left(slash) : QStringLiteral(".");
}

QString EngineBaseName(const QString& database)
{
    QString name = database.mid(database.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // "/data/BANCO.FDB" gives "BANCO"; dot > 0 keeps a name like ".fdb" whole.
    return dot > 0 ? name.left(dot) : name;
}

// Removes a scratch database: through the engine (it may sit on a server),
// else as a file of this machine.
void DropQuietly(const BackupTarget& target, const QString& database)
{
    // An empty name means nothing was created yet.
    if (database.isEmpty())
        return;
    // Attach or drop failures are swallowed. Only an embedded database then falls back to deleting
    // the file, because a server's path is not a file of this machine.
    try {
        FbDatabase scratch;
        scratch.attach(Params(target, database));
        scratch.drop();
        return;
    } catch (const std::exception&) {
    }
    if (target.embedded)
        QFile::remove(database);
}

// Share done from the bytes moved against the size expected, told at most
// every 50 ms (and at every line worth showing).
class ByteProgress {
public:
    // m_progress is a reference, so an instance must not outlive the handler it was given; every
    // use here is a local within the call that received it.
    ByteProgress(qint64 expected, const ProgressHandler& progress) : m_expected(expected), m_progress(progress)
    {
        m_clock.start();
    }
    void moved(qint64 bytes) { setDone(m_done + bytes); }
    void setDone(qint64 done)
    {
        m_done = done;
        // Reports at most once per 50 ms, and any report, including a line, restarts the clock.
        if (m_progress && m_clock.elapsed() >= 50)
            report({});
    }
    void line(const QString& text)
    {
        if (m_progress)
            report(text);
    }

private:
    void report(const QString& text)
    {
        // The fraction is capped at 0.99, so only the caller's final 1.0 shows completion; with
        // 1000 expected and 1200 done it still shows 0.99. An expected size of 0 reports -1, the
        // unknown share.
        m_progress(text, m_expected > 0 ? qMin(0.99, double(m_done) / double(m_expected)) : -1.0);
        m_clock.restart();
    }
    qint64 m_expected;
    qint64 m_done = 0;
    const ProgressHandler& m_progress;
    QElapsedTimer m_clock;
};

// The database's size as a guess of the backup's: only for the progress bar.
qint64 ExpectedSize(const BackupTarget& target)
{
    // For a 500 MB embedded database it expects 300 MB; through a server the size is unknown, so
    // it returns 0 and the bar is indeterminate.
    return target.embedded ? QFileInfo(target.database).size() * 6 / 10 : 0;
}

// Restores the backup file (sealed or plain) into a new database.
void RestoreFileInto(const BackupTarget& target, const QString& backupFile, const QString& database,
                     const QString& passphrase, const ProgressHandler& progress, bool replace = false)
{
    QFile file(backupFile);
    if (!file.open(QIODevice::ReadOnly))
        throw BackupError(QStringLiteral("Não foi possível ler o arquivo de backup \"%1\".").arg(backupFile));
    std::unique_ptr<BackupCipher::Reader> opened;
    // peek leaves the first 16 bytes unread, so both the Reader and the plain path start from the
    // file's beginning.
    if (BackupCipher::IsSealed(file.peek(16)))
        opened = std::make_unique<BackupCipher::Reader>(file, passphrase);
    // Progress follows file.pos(), so a sealed file is measured in the sealed bytes consumed.
    ByteProgress bytes(file.size(), progress);
    FbService service(target.service);
    service.restoreFromStream(
        database,
        [&](char* buffer, qsizetype capacity) -> qsizetype {
            // qMax keeps read's error value of -1 from being returned as a negative count.
            const qsizetype got = opened ? opened->read(buffer, capacity) : qMax<qint64>(0, file.read(buffer, capacity));
            bytes.setDone(file.pos());
            return got;
        },
        [&](const QString& line) {
            // Only the per-table lines reach the progress text.
            if (line.contains(QStringLiteral("restoring data for table")))
                bytes.line(line.trimmed());
            return true;
        },
        replace);
}

// Runs one statement on the target's database in a transaction of its own;
// false when it could not (an older database without the table, say).
bool WriteQuietly(const BackupTarget& target, const QString& statement, const QVariantList& params)
{
    // Each call opens its own connection and commits only after the statement runs. Any exception,
    // an attach failure included, yields false without a commit.
    try {
        FbDatabase connection;
        connection.attach(Params(target, target.database));
        FbTransaction transaction(connection, FbTransaction::Mode::ReadWrite);
        transaction.start();
        FbQuery query(transaction);
        query.prepare(statement);
        query.setParams(params);
        query.execute();
        transaction.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Every workstation's status line shows it; a database of an older version
// without the table simply has no date to show.
void RecordVerifiedBackup(const BackupTarget& target, const QDateTime& when, const QString& file)
{
    // Only the row with ID 1 is updated, and the result is ignored. The time goes as text cast in
    // SQL; only the file name goes, cut to 250 characters.
    WriteQuietly(target,
                 QStringLiteral("update CONTROLE_BACKUP set DT_ULTIMO_BACKUP = cast(? as timestamp), ARQUIVO = ? "
                                "where ID = 1"),
                 {when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QFileInfo(file).fileName().left(250)});
}

QVariant TextOrNull(const QString& text, int size)
{
    const QString trimmed = text.trimmed();
    // A blank value becomes SQL NULL; anything else is trimmed, then cut: "  ana  " with size 60
    // gives "ana".
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed.left(size));
}

} // namespace

bool RecordInTrail(const BackupTarget& target, const QString& action, const QString& detail)
{
    const ToolUser user = ToolUserFromEnvironment(QStringLiteral("BackupRestore"));
    // An empty user id becomes NULL; a non-numeric one becomes 0 through toInt. Every text is cut
    // to a fixed length before the insert.
    return WriteQuietly(target,
                        QStringLiteral("insert into AUDITORIA (ID_USUARIO, USUARIO, PERFIL, ESTACAO, ACAO, DETALHE) "
                                       "values (?, ?, ?, ?, ?, ?)"),
                        {user.id.isEmpty() ? QVariant() : QVariant(user.id.toInt()), TextOrNull(user.name, 60),
                         TextOrNull(user.profile, 20), TextOrNull(Audit::Workstation(), 60), action.left(40),
                         TextOrNull(detail, 120)});
}

bool RecordRestoreInTrail(const BackupTarget& target, const QString& backupFile, const QString& copyBeside)
{
    const QString backup = QFileInfo(backupFile).fileName();
    // The detail carries file names only: "de X", or "de X em Y" when a copy beside was kept.
    return RecordInTrail(target, Audit::Restore,
                         copyBeside.isEmpty()
                             ? QStringLiteral("de %1").arg(backup)
                             : QStringLiteral("de %1 em %2").arg(backup, QFileInfo(copyBeside).fileName()));
}

QString RestoreNotInTrailText()
{
    return QStringLiteral("A restauração não pôde ser registrada na auditoria do banco de dados.");
}

namespace {

bool NoRoomText(const QString& text)
{
    // Matches the engine's English message, or a Portuguese word in a message, ignoring case.
    return text.contains(QStringLiteral("No space left"), Qt::CaseInsensitive)
           || text.contains(QStringLiteral("espaço"), Qt::CaseInsensitive);
}

} // namespace

TableCounts CountRows(const BackupTarget& target, const QString& database)
{
    FbDatabase connection;
    connection.attach(Params(target, database));
    // The listing and all counts run in this one read-only transaction.
    FbTransaction transaction(connection, FbTransaction::Mode::ReadOnly);
    transaction.start();
    QStringList tables;
    {
        FbQuery list(transaction);
        // trim strips the padding of the name column; a system flag of 0 with no view BLR leaves
        // user tables only.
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
        // Doubling any quote inside the name keeps it one quoted identifier.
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
    const QString advice = QStringLiteral("Feche o Quelvo 2016 em todas as estações e tente novamente.");
    qint64 others = 0;
    // Counts other user attachments in the monitoring table, excluding this connection and the
    // engine's own system attachments.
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
        // Login and network failures are reported as the engine's failure, not as "in use".
        if (error.has(FbCode::LoginFailed) || error.has(FbCode::Unavailable) || error.has(FbCode::NetworkError)
            || error.has(FbCode::NetworkFailure) || error.has(FbCode::ConnectReject))
            throw BackupError(EngineFailureText(error));
        // Any other engine error counts as "in use", unless an embedded database has no file yet.
        // Exceptions other than FbError pass through.
        if (!target.embedded || QFileInfo::exists(target.database))
            throw BackupError(QStringLiteral("O banco de dados \"%1\" está em uso e não pode ser substituído.\n%2")
                                  .arg(target.database, advice));
        return;   // nothing there yet: a restore may create it
    }
    if (others > 0)
        throw BackupError(QStringLiteral("O banco de dados \"%1\" está aberto em %2 conexão(ões) e não pode ser "
                                         "substituído.\n%3")
                              .arg(target.database)
                              .arg(others)
                              .arg(advice));
}

BackupReport RunBackup(const BackupTarget& target, const QString& folder, const ProgressHandler& progress,
                       const BackupOptions& options)
{
    PrepareBackupFolder(folder);
    const QFileInfo database(target.database);
    const QStorageInfo storage(folder);
    // Only for a local database file: at least half its size must be free, so a 2 GB database
    // needs 1 GB in the backup folder.
    if (target.embedded && database.isFile() && storage.isValid() && storage.bytesAvailable() < database.size() / 2)
        throw BackupError(QStringLiteral("Espaço insuficiente na pasta de backup \"%1\": %2 MB livres.")
                              .arg(folder)
                              .arg(storage.bytesAvailable() / (1024 * 1024)));

    BackupReport report;
    const bool sealed = !options.passphrase.isEmpty();
    const QDateTime when = QDateTime::currentDateTime();
    // Chopping ".fbk" (4) or ".fbk.aes" (8) leaves the base, and FreshName appends the suffix
    // again, putting "-2" before it when the name is taken, which BackupPattern accepts.
    report.file = FreshName(QDir(folder).absoluteFilePath(BackupFileName(target.database, when, sealed)
                                                              .chopped(sealed ? 8 : 4)),
                            sealed ? QStringLiteral(".fbk.aes") : QStringLiteral(".fbk"), true);
    TableCounts before;
    try {
        // The counts are taken before the copy, for comparison with the test restore.
        before = CountRows(target, target.database);
    } catch (const std::exception& error) {
        throw BackupError(QStringLiteral("Não foi possível abrir o banco de dados \"%1\".\n\n%2")
                              .arg(target.database, EngineFailureText(error)));
    }

    // The bytes go to a scratch name first: only a backup the engine finished
    // carries a backup's name.
    const QString partial = FreshName(report.file, QStringLiteral(".parcial"), true);
    QElapsedTimer clock;
    clock.start();
    try {
        std::unique_ptr<QFile> out = CreatePrivateFile(partial);
        std::unique_ptr<BackupCipher::Writer> seal;
        if (sealed)
            seal = std::make_unique<BackupCipher::Writer>(*out, options.passphrase);
        ByteProgress bytes(ExpectedSize(target), progress);
        if (progress)
            progress(QStringLiteral("Copiando o banco de dados..."), 0);
        FbService service(target.service);
        // Each block from the engine goes through the seal, or straight to the file, where a short
        // write throws.
        service.backupToStream(target.database, [&](const char* data, qsizetype size) {
            if (seal)
                seal->write(data, size);
            else if (out->write(data, size) != size)
                throw BackupError(QStringLiteral("Não foi possível gravar o backup em \"%1\": %2.")
                                      .arg(folder, out->errorString()));
            bytes.moved(size);
        });
        // finish seals the last chunk; without it the Reader refuses the file as cut.
        if (seal)
            seal->finish();
        // flush empties Qt's buffer and fsync puts the bytes on disk before the rename gives them
        // a backup's name.
        if (!out->flush() || ::fsync(out->handle()) != 0)
            throw BackupError(QStringLiteral("Não foi possível gravar o backup em \"%1\": %2.")
                                  .arg(folder, out->errorString()));
        out->close();
        if (!QFile::rename(partial, report.file))
            throw BackupError(QStringLiteral("Não foi possível dar nome ao backup \"%1\".").arg(report.file));
    } catch (const std::exception& error) {
        // out lives in the try block, so the file is already closed when the partial file is
        // removed here.
        QFile::remove(partial);
        throw BackupError(QStringLiteral("O backup falhou; nenhum arquivo de backup foi gravado e o banco de dados "
                                         "não foi alterado.\n\n")
                          + EngineFailureText(error));
    }
    // Times only the copy; verification is timed separately.
    report.milliseconds = clock.elapsed();
    report.size = QFileInfo(report.file).size();
    // Without verification the file keeps the name without the not-verified mark.
    if (!options.verify) {
        RecordInTrail(target, Audit::Backup, QFileInfo(report.file).fileName());
        if (progress)
            progress(QStringLiteral("Backup gravado."), 1.0);
        return report;
    }

    // The copy is good only when it restores and holds the tables and rows. The
    // trial database goes beside the database, where the engine writes.
    const auto keepNotVerified = [&](const QString& reason) {
        const QString renamed = FreshName(QDir(folder).absoluteFilePath(BackupFileName(target.database, when, sealed, false)
                                                                            .chopped(sealed ? 8 : 4)),
                                          sealed ? QStringLiteral(".fbk.aes") : QStringLiteral(".fbk"), true);
        if (QFile::rename(report.file, renamed))
            report.file = renamed;
        report.verified = false;
        report.notVerifiedReason = reason;
        RecordInTrail(target, Audit::Backup, QFileInfo(report.file).fileName());
        return report;
    };
    const QString scratchFolder = EngineFolder(target.database);
    if (target.embedded) {
        const QStorageInfo scratchStorage(scratchFolder);
        // A 1 GB database needs 1032 MB free: its size plus 8 MB.
        if (scratchStorage.isValid() && scratchStorage.bytesAvailable() < database.size() + (8 << 20))
            return keepNotVerified(QStringLiteral("Não há espaço livre em \"%1\" para a restauração de teste "
                                                  "(%2 MB livres, %3 MB necessários).")
                                       .arg(scratchFolder)
                                       .arg(scratchStorage.bytesAvailable() / (1024 * 1024))
                                       .arg((database.size() >> 20) + 8));
    }
    clock.restart();
    // For "/data/BANCO.FDB" the trial database is "/data/BANCO.verifica.fdb", or gets a number or
    // random hex when that is taken or on a server.
    const QString scratch = FreshName(scratchFolder + u'/' + EngineBaseName(target.database) + QStringLiteral(".verifica"),
                                      QStringLiteral(".fdb"), target.embedded);
    try {
        if (progress)
            progress(QStringLiteral("Verificando a cópia..."), -1);
        // No handler is passed, so the caller sees only the indeterminate "Verificando" step.
        RestoreFileInto(target, report.file, scratch, options.passphrase, {});
        report.counts = CountRows(target, scratch);
    } catch (const std::exception& error) {
        DropQuietly(target, scratch);
        const QString text = EngineFailureText(error);
        // Both the translated text and the raw what() are searched. A space failure keeps the
        // backup as not verified; any other failure deletes it.
        if (NoRoomText(text) || NoRoomText(QString::fromUtf8(error.what())))
            return keepNotVerified(QStringLiteral("Faltou espaço para a restauração de teste.\n\n") + text);
        QFile::remove(report.file);
        throw BackupError(QStringLiteral("A cópia gravada não pôde ser restaurada na verificação e foi descartada.\n\n")
                          + text);
    }
    DropQuietly(target, scratch);
    report.verifyMilliseconds = clock.elapsed();
    // The table sets must match exactly: a table missing or added discards the copy.
    if (report.counts.keys() != before.keys()) {
        QFile::remove(report.file);
        throw BackupError(QStringLiteral("A cópia gravada não contém as mesmas tabelas do banco de dados e foi descartada."));
    }
    // Row count differences are listed in the report but do not fail the check.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (report.counts.value(it.key()) != it.value())
            report.differences << it.key();
    report.verified = true;
    // The verified date is recorded for the status line before the trail entry.
    RecordVerifiedBackup(target, when, report.file);
    RecordInTrail(target, Audit::Backup, QFileInfo(report.file).fileName());
    if (progress)
        progress(QStringLiteral("Backup verificado."), 1.0);
    return report;
}

RestoreReport RestoreToNewFile(const BackupTarget& target, const QString& backupFile, const ProgressHandler& progress,
                               const QString& passphrase)
{
    if (!QFileInfo(backupFile).isFile())
        throw BackupError(QStringLiteral("Arquivo de backup não encontrado: \"%1\".").arg(backupFile));
    // Opened and closed only to fail early on an unreadable file; RestoreFileInto opens its own.
    QFile probe(backupFile);
    if (!probe.open(QIODevice::ReadOnly))
        throw BackupError(QStringLiteral("Não foi possível ler o arquivo de backup \"%1\".").arg(backupFile));
    probe.close();
    const QString folder = EngineFolder(target.database);
    if (target.embedded) {
        const QStorageInfo storage(folder);
        // At least the backup's size must be free beside an embedded database; a server's folder
        // is neither checked nor created.
        if (storage.isValid() && storage.bytesAvailable() < QFileInfo(backupFile).size())
            throw BackupError(QStringLiteral("Espaço insuficiente para restaurar em \"%1\": %2 MB livres.")
                                  .arg(folder)
                                  .arg(storage.bytesAvailable() / (1024 * 1024)));
        if (!QDir().mkpath(folder))
            throw BackupError(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(folder));
    }

    // For "/data/BANCO.FDB" the copy is "/data/BANCO.restaurado.fdb", or "BANCO-2.restaurado.fdb"
    // when that exists.
    RestoreReport report;
    // Never a name in use: a restored copy kept from an earlier run stays as it is.
    report.restoredFile = FreshName(folder + u'/' + EngineBaseName(target.database), QStringLiteral(".restaurado.fdb"),
                                    target.embedded);
    QElapsedTimer clock;
    clock.start();
    try {
        // Progress is passed here, so the restore shows its per-table lines.
        RestoreFileInto(target, backupFile, report.restoredFile, passphrase, progress);
        report.milliseconds = clock.elapsed();
        report.counts = CountRows(target, report.restoredFile);
    } catch (const std::exception& error) {
        DropQuietly(target, report.restoredFile);
        throw BackupError(QStringLiteral("A restauração falhou; o banco de dados não foi alterado.\n\n")
                          + EngineFailureText(error));
    }
    // Every one of the five own tables must be present; otherwise the restored copy is dropped,
    // even after a successful restore.
    for (const QString& table : OwnTables)
        if (!report.counts.contains(table)) {
            DropQuietly(target, report.restoredFile);
            throw BackupError(QStringLiteral("O arquivo \"%1\" não é um backup do banco de dados do Quelvo 2016 "
                                             "(falta a tabela %2). Nada foi alterado.")
                                  .arg(QFileInfo(backupFile).fileName(), table));
        }
    return report;
}

QString ReplaceDatabase(const QString& database, const QString& restoredFile)
{
    const QFileInfo info(database);
    QString previous;
    if (info.exists()) {
        // The current file is renamed, not copied, to "<base>.anterior-<date-time>.fdb" in its
        // folder, numbered when that name is taken.
        previous = FreshName(info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".anterior-")
                                 + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")),
                             QStringLiteral(".fdb"), true);
        if (!QFile::rename(database, previous))
            throw BackupError(QStringLiteral("Não foi possível renomear o banco de dados \"%1\"; ele não foi alterado.\n"
                                             "O banco restaurado está em \"%2\".")
                                  .arg(database, restoredFile));
    }
    // When moving the copy in fails, the previous file is put back. When that fails too, the error
    // names both paths. The return is empty when no database existed.
    if (!QFile::rename(restoredFile, database)) {
        if (!previous.isEmpty() && !QFile::rename(previous, database))
            throw BackupError(QStringLiteral("Não foi possível colocar o banco restaurado no lugar de \"%1\", nem "
                                             "devolver o banco anterior.\nO banco anterior está em \"%2\" e o "
                                             "restaurado em \"%3\": renomeie um deles para \"%1\".")
                                  .arg(database, previous, restoredFile));
        throw BackupError(QStringLiteral("Não foi possível colocar o banco restaurado no lugar de \"%1\"; "
                                         "o banco de dados não foi alterado.\nO banco restaurado está em \"%2\".")
                              .arg(database, restoredFile));
    }
    return previous;
}

QString ReplaceServerDatabase(const BackupTarget& target, const QString& backupFile, const QString& restoredFile,
                              const QString& passphrase)
{
    // Replacing a database someone has open is refused before anything is touched.
    EnsureNotInUse(target);
    const QString kept = EngineFolder(target.database) + u'/' + EngineBaseName(target.database)
                         + QStringLiteral(".anterior-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".fbk");
    try {
        FbService service(target.service);
        // The current database is backed up on the server first; a failure here leaves it
        // unchanged.
        service.backup(target.database, kept, 20000, {});
    } catch (const std::exception& error) {
        throw BackupError(QStringLiteral("Não foi possível guardar o banco atual antes de substituí-lo; nada foi "
                                         "alterado.\nO banco restaurado está no servidor em \"%1\".\n\n%2")
                              .arg(restoredFile, EngineFailureText(error)));
    }
    try {
        // Restores from the backup file again, over the live database with replace set. The counts
        // are discarded: CountRows only checks that the result opens and every table can be
        // counted.
        RestoreFileInto(target, backupFile, target.database, passphrase, {}, true);
        CountRows(target, target.database);
    } catch (const std::exception& error) {
        throw BackupError(QStringLiteral("A substituição do banco de dados no servidor falhou.\n"
                                         "O banco restaurado e conferido está no servidor em \"%1\" e o banco "
                                         "anterior foi guardado em \"%2\": peça ao responsável pelo servidor "
                                         "que coloque um deles no lugar de \"%3\".\n\n%4")
                              .arg(restoredFile, kept, target.database, EngineFailureText(error)));
    }
    // The restored copy is dropped only once the replacement succeeded; the returned path is the
    // server-side backup of the previous database.
    DropQuietly(target, restoredFile);
    return kept;
}
