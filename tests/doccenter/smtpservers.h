#pragma once
// The tests' own SMTP servers: /usr/bin/python3 running smtpservers.py with
// aiosmtpd on 127.0.0.1 (plain, STARTTLS, implicit TLS, a silent one and a
// closed port, and two that demand STARTTLS or a login first), with a test authority
// made by openssl; ended by its pid.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

class TestSmtpServers {
public:
    static inline const QString User = QStringLiteral("conta@quelvo.test");
    static inline const QString Password = QStringLiteral("Senha#2016");

    TestSmtpServers()
    {
        const QString script = qEnvironmentVariable("QUELVO_SOURCE_DIR") + "/tests/doccenter/smtpservers.py";
        m_process.start("/usr/bin/python3", {script, m_folder.path()});
        if (!m_process.waitForStarted(5000))
            return;
        for (int i = 0; i < 300 && !m_process.canReadLine(); ++i)
            m_process.waitForReadyRead(100);
        m_ports = QJsonDocument::fromJson(m_process.readLine()).object();
    }
    ~TestSmtpServers()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();   // its own pid
            m_process.waitForFinished(5000);
        }
    }
    bool running() const { return m_ports.contains("closed"); }
    int port(const QString& server) const { return m_ports.value(server).toInt(); }
    QString authority() const { return m_folder.filePath("ca.pem"); }
    QList<QJsonObject> messages() const { return records("messages.jsonl"); }
    QList<QJsonObject> authAttempts() const { return records("auth.log"); }
    // The connections the servers accepted (one line each).
    int connections() const
    {
        QFile file(m_folder.filePath("connections.log"));
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }
    void clearLogs() const
    {
        for (const char* name : {"messages.jsonl", "auth.log", "connections.log"})
            QFile::remove(m_folder.filePath(QString::fromLatin1(name)));
    }

private:
    QList<QJsonObject> records(const QString& name) const
    {
        QFile file(m_folder.filePath(name));
        QList<QJsonObject> found;
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    found << QJsonDocument::fromJson(line).object();
        return found;
    }

    QTemporaryDir m_folder;
    QProcess m_process;
    QJsonObject m_ports;
};
