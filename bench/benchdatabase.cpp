/*
 * Builds, caches and selects the benchmark databases. CachedDatabase returns a cached file when
 * one with the matching name exists. Otherwise it fills a TempDatabase through the caller's
 * populate, turns forced writes off and recomputes index statistics, copies the file out under a
 * ".part" name and renames it into place. One process-wide empty TempDatabase from Folders() then
 * holds the program's folders, and UseDatabase or UseDatabaseThroughServer rewrite its ini so that
 * later modules open the chosen file. The Populate helpers write rows with execute blocks through
 * a TfDAC module's update transaction, and TakeSizeArguments runs before Qt and the benchmark
 * library read argv.
 */
#include "benchdatabase.h"

#include "data/fbclient.h"
#include "data/schema.h"
#include "data/tfdac.h"
#include "tempdatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>

using namespace Firebird;

namespace {

// QUELVO_BENCH_CACHE wins over XDG_CACHE_HOME, which wins over /tmp. The folder is made on every
// call, so a fresh machine needs no setup.
QString CacheFolder()
{
    QString folder = qEnvironmentVariable("QUELVO_BENCH_CACHE");
    if (folder.isEmpty()) {
        const QString xdg = qEnvironmentVariable("XDG_CACHE_HOME");
        folder = xdg.isEmpty() ? QStringLiteral("/tmp/quelvo-bench") : xdg + QStringLiteral("/quelvo-bench");
    }
    QDir().mkpath(folder);
    return folder;
}

// Page writes of the filling run go out without waiting for the disk: a lost
// benchmark database is simply made again.
void TurnForcedWritesOff(const QString& path)
{
    // Forced writes is a setting kept in the database itself, so attaching once with
    // isc_dpb_force_write 0 and detaching right away is enough. The builder is disposed once
    // attachDatabase has taken its buffer.
    FbClient::guarded([&](ThrowStatusWrapper* status) {
        IXpbBuilder* dpb = FbClient::util()->getXpbBuilder(status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(status, isc_dpb_user_name, "sysdba");
        dpb->insertInt(status, isc_dpb_force_write, 0);
        const QByteArray target = path.toLocal8Bit();
        IAttachment* attachment = FbClient::provider()->attachDatabase(
            status, target.constData(), dpb->getBufferLength(status), dpb->getBuffer(status));
        dpb->dispose();
        attachment->detach(status);
    });
}

// Index statistics as a restored backup has them, so the engine plans with the real selectivities.
void RecomputeIndexStatistics()
{
    TfDAC module;
    // One query joins every non-system index name into a single ';'-separated string through
    // list(). Each name then gets its own set statistics statement, and the single commit at the
    // end applies them all.
    const QStringList indexes =
        module.ComandoSelect(QStringLiteral("select list(trim(RDB$INDEX_NAME), ';') from RDB$INDICES "
                                            "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"),
                             QStringLiteral("Default"))
            .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& index : indexes)
        module.ComandoExecute(QStringLiteral("set statistics index ") + index, QStringLiteral("Update"));
    module.CommitUpdateTransaction();
}

// Made on first use and kept until the program ends, this empty database only supplies the folders
// and ini that UseDatabase, UseDatabaseThroughServer and CachedDatabase make current.
TempDatabase& Folders()
{
    static std::unique_ptr<TempDatabase> folders;
    if (!folders)
        folders = std::make_unique<TempDatabase>(TempDatabase::Content::Empty);
    return *folders;
}

} // namespace

QString CachedDatabase(const QString& kind, int size, int contentVersion, const std::function<void(int)>& populate)
{
    // For example, kind "audit", size 5000000 and contentVersion 1 give
    // audit-5000000-schema<SchemaVersion>-v1.fdb. A change to any of the four parts leads to a new
    // file instead of reuse.
    const QString path = CacheFolder()
                         + QStringLiteral("/%1-%2-schema%3-v%4.fdb").arg(kind).arg(size).arg(SchemaVersion).arg(contentVersion);
    // An existing file is taken as complete, because only a finished copy ever receives this name
    // through the rename below.
    if (QFileInfo::exists(path))
        return path;
    std::fprintf(stderr, "Preparing %s once; later runs reuse it...\n", qPrintable(path));
    QElapsedTimer clock;
    clock.start();
    const QString partial = path + QStringLiteral(".part");
    // A .part file left by an interrupted run is removed first, because QFile::copy does not
    // overwrite an existing file.
    QFile::remove(partial);
    {
        // The inner scope ends maker's life before the shared folders are made current again. A
        // failed copy or rename throws out of the same scope.
        TempDatabase maker;
        // Forced writes go off before populate runs, so every page the filling run writes skips
        // the wait.
        TurnForcedWritesOff(maker.databasePath());
        populate(size);
        RecomputeIndexStatistics();
        // Every module of the filling run is gone, so the file is no longer attached.
        if (!QFile::copy(maker.databasePath(), partial) || !QFile::rename(partial, path))
            throw std::runtime_error("could not store the benchmark database in the cache folder");
    }
    // While maker existed the program pointed at its database. This line hands the program back to
    // the shared folders.
    Folders().makeCurrent();
    std::fprintf(stderr, "  made in %.1f s\n", clock.elapsed() / 1000.0);
    return path;
}

void UseDatabase(const QString& path)
{
    Folders().makeCurrent();
    // Only the Database key is written, so the program opens the file embedded.
    Folders().writeIni({{QStringLiteral("Database"), path}});
}

void UseDatabaseThroughServer(const QString& path, int port)
{
    Folders().makeCurrent();
    // The Server, ServerType and Port keys send the same file through the Firebird server on
    // localhost at the given port.
    Folders().writeIni({{QStringLiteral("Server"), QStringLiteral("localhost")}, {QStringLiteral("Database"), path}},
                       {{QStringLiteral("ServerType"), QStringLiteral("server")},
                        {QStringLiteral("Port"), QString::number(port)}});
}

// For example, "prog 100000 --benchmark_filter=x 0" yields sizes {100000}, and leaves argv as
// "prog --benchmark_filter=x 0" with argc 3. argv[0] is always kept.
QList<int> TakeSizeArguments(int& argc, char** argv, const QList<int>& defaults)
{
    QList<int> sizes;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        bool number = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&number);
        // Zero, negative numbers and anything toInt rejects, such as "12k", stay in argv for later
        // parsers.
        if (number && size > 0)
            sizes << size;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return sizes.isEmpty() ? defaults : sizes;
}

void PopulateOfficePeople(TfDAC& module)
{
    module.ComandoExecute(
        "execute block as declare i int = 1; begin "
        "while (i <= 20) do begin insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, CPF, ID_LOCAL) "
        "values (:i, 'Profissional D''Ávila ' || :i, '12345678909', 1); i = i + 1; end "
        "i = 1; while (i <= 300) do begin insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) "
        "values (:i, 'Paciente Conceição ' || :i, 1); i = i + 1; end end",
        "Update");
}

void PopulateAgenda(int appointments, const QDate& day)
{
    constexpr int Professionals = 50;
    constexpr int PerDay = 60;   // 08:00 to 18:00, every 10 minutes
    const auto DateLiteral = [](const QDate& date) { return "'" + date.toString(Qt::ISODate) + "'"; };
    const QDate Day = day;
    // Days are rounded up from the daily capacity of 50 × 60 = 3000 slots. For 15000 appointments,
    // days is 5, first is day + 26, and the last booked day is day + 30.
    const int days = (appointments + Professionals * PerDay - 1) / (Professionals * PerDay);
    const QDate first = Day.addDays(30 - (days - 1));
    TfDAC module;
    module.ComandoExecute(
        "execute block as declare i int = 1; begin "
        "while (i <= 50) do begin insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (:i, 'Prof ' || :i, 1); i = i + 1; end "
        "i = 1; while (i <= 500) do begin insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (:i, 'Paciente ' || :i, 1); i = i + 1; end "
        "end",
        "Update");
    // Row i goes to professional mod(i,50)+1, day offset i/3000 and minute mod(i/50,60)×10 after
    // 08:00, and lasts 10 minutes. For example, i=3051 gives professional 2 on first+1 at 08:10,
    // and the last slot of a day starts at 17:50.
    module.ComandoExecute(
        "execute block as declare i int = 0; declare p int; declare d int; declare m int; begin "
        "while (i < " + QString::number(appointments) + ") do begin "
        "  p = mod(i, 50) + 1; d = i / (50 * 60); m = mod(i / 50, 60) * 10; "
        "  insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) "
        "  values (:i + 1, dateadd(:m + 480 minute to cast(" + DateLiteral(first) + " as timestamp) + :d), "
        "          dateadd(:m + 490 minute to cast(" + DateLiteral(first) + " as timestamp) + :d), 'Consulta', 'Consulta/Pendente', 'Pendente', :p, mod(:i, 500) + 1, 1); "
        "  i = i + 1; end end",
        "Update");
    // Twenty fit-ins on the measured day of professional 1, between the slots.
    module.ComandoExecute(
        "execute block as declare i int = 0; begin while (i < 20) do begin "
        "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) "
        "values (" + QString::number(appointments + 1) + " + :i, dateadd(485 + :i * 30 minute to cast(" + DateLiteral(Day) + " as timestamp)), "
        "        dateadd(490 + :i * 30 minute to cast(" + DateLiteral(Day) + " as timestamp)), 'Encaixe-Consulta', 'Encaixe-Consulta/Pendente', 'Pendente', 1, 1, 1); "
        "i = i + 1; end end",
        "Update");
    // A single commit covers the people, the slots and the fit-ins.
    module.CommitUpdateTransaction();
}
