#pragma once
// A fresh embedded database in a temporary base folder, with an anydac.ini
// beside it, and the program's folders pointed there. By default it already
// holds the schema and seed rows (copied from one made per test run).
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <functional>

class TempDatabase {
public:
    enum class Content { Empty, Schema };

    explicit TempDatabase(Content content = Content::Schema);
    ~TempDatabase();

    QString folder() const { return m_dir.path() + "/"; }
    QString databasePath() const { return folder() + "Database/QUELVO.FDB"; }
    QString iniPath() const { return folder() + "anydac.ini"; }

    // Rewrites anydac.ini; keys of [QUELVO] and [Firebird] override the embedded default.
    void writeIni(const QMap<QString, QString>& connectionKeys, const QMap<QString, QString>& firebirdKeys = {});
    // Points anydac.ini at the same file through the loopback server; a user and
    // password, when given, go into the connection section.
    void useServer(int port = 3051, const QString& user = {}, const QString& password = {});
    // Points the program's folders back here after another TempDatabase took them.
    void makeCurrent();

    // One database for the whole process, filled once by `populate` (benchmarks).
    static TempDatabase& Shared(const std::function<void()>& populate);

    static int ServerPort();   // QUELVO_FB_PORT or 3051
    // Whether something listens on the loopback server port (./test.sh starts the server).
    static bool ServerListening();

private:
    QTemporaryDir m_dir;
};
