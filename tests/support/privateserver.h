#pragma once
// A further private Firebird server on loopback, made and stopped by the project's
// scripts/firebird-server.sh in a folder of its own, for tests that need a server with
// another SYSDBA password or another wire-encryption setting than the tests' own.
#include <QString>
#include <QTemporaryDir>

class PrivateServer {
public:
    struct Options {
        QString password = QStringLiteral("plumtrove");
        QString wireCrypt;   // "Disabled", "Enabled", "Required"; empty: the engine's default
    };
    explicit PrivateServer(const Options& options);
    ~PrivateServer();   // stops the server by its process id and removes its folder
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    int port() const { return m_port; }
    // Stops the server (as a power cut or a restart of the office server would) and
    // starts it again on the same port; false when it did not come back.
    void stopServer();
    bool startAgain();
    bool running() const { return m_port > 0; }
    const QString& log() const { return m_log; }

    // The project's folder (scripts, tests' helpers).
    static QString SourceDir();

private:
    int runScript(const QString& command, QString* output, int port = 0);

    QTemporaryDir m_dir;
    Options m_options;
    int m_port = 0;
    QString m_log;
};
