#pragma once
// The engine's service manager (the same work the gbak command does): a
// backup or restore started with a service parameter block, its verbose
// output read line by line. Engine failures arrive as FbError.
#include <QString>

#include <functional>

namespace Firebird {
class IService;
class IXpbBuilder;
class ThrowStatusWrapper;
}

struct ServiceTarget {
    QString serviceManager = QStringLiteral("service_mgr");   // "host/port:service_mgr" through a server
    QString user = QStringLiteral("sysdba");
    QString password;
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

private:
    // Starts the job that `describe` puts in the service parameter block, then reads its output.
    void run(int verboseInterval, const LineHandler& lines,
             const std::function<void(Firebird::ThrowStatusWrapper*, Firebird::IXpbBuilder*)>& describe);
    // With output asked for, a job must end with the engine's closing line.
    void readOutput(const LineHandler& lines, bool requireEnd);

    Firebird::IService* m_service = nullptr;
};
