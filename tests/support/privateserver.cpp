/*
 * Starts, stops and restarts a further Firebird server by running the project's firebird-server.sh
 * with bash, giving each run the server's state folder, password and wire-encryption setting
 * through its environment. The constructor's "start" run prints the chosen port on standard
 * output, and that port is kept. The port is zero when starting failed, so running() and
 * startAgain() can tell. Each run's standard error is added to the log.
 */
#include "privateserver.h"

#include <QProcess>
#include <QProcessEnvironment>

QString PrivateServer::SourceDir()
{
    // A non-empty QUELVO_SOURCE_DIR in the environment wins over the folder built in at compile
    // time.
    const QString fromEnvironment = qEnvironmentVariable("QUELVO_SOURCE_DIR");
    return fromEnvironment.isEmpty() ? QStringLiteral(QUELVO_SOURCE_DIR) : fromEnvironment;
}

PrivateServer::PrivateServer(const Options& options) : m_options(options)
{
    QString output;
    // A nonzero exit or a crash leaves m_port at zero, so running() reports false and startAgain()
    // refuses.
    if (runScript(QStringLiteral("start"), &output) == 0)
        m_port = output.trimmed().toInt();
}

PrivateServer::~PrivateServer()
{
    // The "stop" run is skipped when the temporary folder could not be made.
    if (m_dir.isValid())
        runScript(QStringLiteral("stop"), nullptr);
}

void PrivateServer::stopServer() { runScript(QStringLiteral("stop"), nullptr); }

bool PrivateServer::startAgain()
{
    QString output;
    // It asks the script for the same port and succeeds only if the script prints that port back.
    // A server that never started (port 0) is not started here.
    return m_port > 0 && runScript(QStringLiteral("start"), &output, m_port) == 0 && output.trimmed().toInt() == m_port;
}

int PrivateServer::runScript(const QString& command, QString* output, int port)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The server's state lives under this object's temporary folder, so it goes when the object
    // does.
    environment.insert(QStringLiteral("QUELVO_FB_STATE"), m_dir.path() + QStringLiteral("/server"));
    // A free port, not the tests' server's (or the port it had, to start it again).
    environment.remove(QStringLiteral("QUELVO_FB_PORT"));
    if (port > 0)
        environment.insert(QStringLiteral("QUELVO_FB_PORT"), QString::number(port));
    environment.insert(QStringLiteral("QUELVO_FB_PASSWORD"), m_options.password);
    environment.insert(QStringLiteral("QUELVO_FB_WIRECRYPT"), m_options.wireCrypt);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/bin/bash"), {SourceDir() + QStringLiteral("/scripts/firebird-server.sh"), command});
    process.waitForFinished(60000);
    // Standard error accumulates across every run, so log() holds the start, stop and restart
    // messages together.
    m_log += QString::fromLocal8Bit(process.readAllStandardError());
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    // A crashed or killed script gives -1, which no caller takes as success.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
