#pragma once
// The tests' own version server: /usr/bin/python3 running versionserver.py on
// 127.0.0.1 and a free port, serving a folder of its own, over https when given a
// certificate and its key; ended by its pid.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class VersionServer {
public:
    explicit VersionServer(const QString& certificate = QString(), const QString& key = QString());
    ~VersionServer();
    bool running() const { return m_port > 0; }
    // "http(s)://127.0.0.1:<port>" followed by the misbehaviour's path ("", "/short", ...).
    QString site(const QString& mode = QString()) const;
    QString folder() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }
    void publish(const QString& name, const QByteArray& content) const;
    QStringList requests() const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    QString m_scheme;
    int m_port = 0;
};
