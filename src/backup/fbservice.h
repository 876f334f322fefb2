#pragma once
// The engine's service manager (the same work the gbak command does): a
// backup or restore started with a service parameter block, its verbose
// output read line by line. Engine failures arrive as FbError.
#include <QString>

#include <functional>
#include <stdexcept>

namespace Firebird {
class IService;
class IXpbBuilder;
class ThrowStatusWrapper;
}

// A job the engine reported as failed in its output lines, or that stopped
// before its closing line (a damaged or cut backup).
class ServiceJobError : public std::runtime_error {
public:
    ServiceJobError(bool incomplete, const QString& lines)
        : std::runtime_error(lines.toStdString()), m_incomplete(incomplete), m_lines(lines) {}
    bool incomplete() const { return m_incomplete; }
    const QString& lines() const { return m_lines; }

private:
    bool m_incomplete;
    QString m_lines;
};

struct ServiceTarget {
    QString serviceManager = QStringLiteral("service_mgr");   // "host/port:service_mgr" through a server
    QString user = QStringLiteral("sysdba");
    QString password;
    bool wireCryptRequired = false;   // through a server: nothing crosses the network in clear
};

class FbService {
public:
    explicit FbService(const ServiceTarget& target);   // attaches; throws FbError
    ~FbService();
    FbService(const FbService&) = delete;
    FbService& operator=(const FbService&) = delete;

    // Each output line is handed on; a false answer stops reading (the engine
    // still ends the job). Returns when the service has no more output.
    using LineHandler = std::function<bool(const QString& line)>;

    // Every "verboseInterval" records a line reports progress (0: no output at
    // all, and then nothing checks that the job ran to its end).
    void backup(const QString& database, const QString& backupFile, int verboseInterval, const LineHandler& lines);
    // Restores into a new file (never over an existing one).
    void restore(const QString& backupFile, const QString& database, int verboseInterval, const LineHandler& lines);

    // The backup's bytes come back through the service connection, so they land on
    // this machine even when the engine runs on a server. A throwing sink stops the
    // job (the engine ends it when the connection closes).
    using ChunkSink = std::function<void(const char* data, qsizetype size)>;
    void backupToStream(const QString& database, const ChunkSink& sink);
    // The backup's bytes go up through the service connection as the engine asks
    // for them; the source fills the buffer and answers how many bytes (0 at the end).
    using ChunkSource = std::function<qsizetype(char* buffer, qsizetype capacity)>;
    // With `replace`, an existing database of that name is replaced (the engine
    // refuses one in use); otherwise the database must be new.
    void restoreFromStream(const QString& database, const ChunkSource& source, const LineHandler& lines,
                           bool replace = false);

private:
    // Starts the job that `describe` puts in the service parameter block, then reads its output.
    void run(int verboseInterval, const LineHandler& lines,
             const std::function<void(Firebird::ThrowStatusWrapper*, Firebird::IXpbBuilder*)>& describe);
    // With output asked for, a job must end with the engine's closing line.
    void readOutput(const LineHandler& lines, bool requireEnd);
    void start(const std::function<void(Firebird::ThrowStatusWrapper*, Firebird::IXpbBuilder*)>& describe);

    Firebird::IService* m_service = nullptr;
};
