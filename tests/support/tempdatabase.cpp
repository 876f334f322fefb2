/*
 * Gives each test a base folder of its own, with the program's folders pointed into it and an
 * anydac.ini written beside it. By default the database is copied from a schema template that is
 * built once per process and kept in a static temporary folder. Building the template itself makes
 * an empty TempDatabase and runs CheckSchema there. writeIni merges caller keys over the embedded
 * defaults, and useServer rewrites them to reach the same file through a loopback server.
 */
#include "tempdatabase.h"

#include "core/appglobals.h"
#include "data/schema.h"

#include <QDir>
#include <QFile>

#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QTextStream>
#include <stdexcept>

namespace {

// Folder values end with a slash, as folder() gives them, so each subfolder is base plus name. All
// eight subfolders are created if absent.
void PointFoldersAt(const QString& base)
{
    AppFolder = base;
    ExeFolder = base;
    BackupFolder = base + "Backup/";
    DatabaseFolder = base + "Database/";
    HelpFolder = base + "Help/";
    ProfilesFolder = base + "Perfis/";
    ReportsFolder = base + "Reports/";
    TempFolder = base + "Temp/";
    WorkFolder = base + "Work/";
    WorkspaceFolder = base + "Workspace/";
    for (const QString& folder : {BackupFolder, DatabaseFolder, HelpFolder, ProfilesFolder, ReportsFolder, TempFolder,
                                  WorkFolder, WorkspaceFolder})
        QDir().mkpath(folder);
}

// One database with the schema, made once per test run and copied for each test.
QString SchemaTemplate()
{
    static QTemporaryDir dir;
    static QString path;
    // The template is built only on the first call; later calls return the same path.
    if (path.isEmpty()) {
        const QString savedApp = AppFolder, savedExe = ExeFolder;
        {
            // An Empty maker points the program's folders at its own folder, so CheckSchema works
            // on the database there. The inner block ends maker, and its folder, only after the
            // file is copied out.
            TempDatabase maker(TempDatabase::Content::Empty);
            CheckSchema();
            path = dir.path() + "/QUELVO.FDB";
            if (!QFile::copy(maker.databasePath(), path))
                throw std::runtime_error("could not copy the schema template");
        }
        // Only these two are restored here. The Schema constructor calls PointFoldersAt right
        // after this returns, which re-points every folder.
        AppFolder = savedApp;
        ExeFolder = savedExe;
    }
    return path;
}

} // namespace

TempDatabase& TempDatabase::Shared(const std::function<void()>& populate)
{
    static std::unique_ptr<TempDatabase> db;
    // The database is made and populate runs only on the first call. populate therefore finds the
    // folders already pointed at this database, and later callers' populate is never run.
    if (!db) {
        db = std::make_unique<TempDatabase>();
        populate();
    }
    return *db;
}

int TempDatabase::ServerPort()
{
    const int port = qEnvironmentVariableIntValue("QUELVO_FB_PORT");
    return port > 0 ? port : 3051;
}

bool TempDatabase::ServerListening()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(ServerPort()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool listening = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return listening;
}

TempDatabase::TempDatabase(Content content)
{
    if (content == Content::Schema) {
        // SchemaTemplate must run before PointFoldersAt, because building the template moves the
        // folders to the maker's folder.
        const QString source = SchemaTemplate();
        PointFoldersAt(folder());
        // The file is set to owner and group read and write.
        QFile::copy(source, databasePath());
        QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    } else {
        // No database file is made here; only the folders and the ini exist.
        PointFoldersAt(folder());
    }
    // Every new TempDatabase starts with the embedded defaults in anydac.ini.
    writeIni({});
}

TempDatabase::~TempDatabase() = default;

void TempDatabase::writeIni(const QMap<QString, QString>& connectionKeys, const QMap<QString, QString>& firebirdKeys)
{
    // Keys of either section that are not in these defaults are added, not ignored. QMap writes
    // each section in key order. For example, useServer(3051) gives [Firebird]
    // ConnectionName=QUELVO, Port=3051, ServerType=server.
    QMap<QString, QString> firebird{{"ConnectionName", "QUELVO"}, {"ServerType", "embedded"}, {"Port", ""}};
    QMap<QString, QString> connection{{"DriverID", "FB_QUELVO"}, {"Database", "Database/QUELVO.FDB"},
                                      {"Protocol", ""},          {"Server", ""},
                                      {"SQLDialect", "3"},        {"CharacterSet", "WIN1252"}};
    for (auto it = firebirdKeys.begin(); it != firebirdKeys.end(); ++it)
        firebird[it.key()] = it.value();
    for (auto it = connectionKeys.begin(); it != connectionKeys.end(); ++it)
        connection[it.key()] = it.value();

    QFile file(iniPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("could not write anydac.ini");
    // Permissions are narrowed after open, so the file already exists, before any value is
    // written.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);   // it may hold a password
    QTextStream out(&file);
    out << "[Firebird]\n";
    for (auto it = firebird.begin(); it != firebird.end(); ++it)
        out << it.key() << "=" << it.value() << "\n";
    out << "\n[QUELVO]\n";
    for (auto it = connection.begin(); it != connection.end(); ++it)
        out << it.key() << "=" << it.value() << "\n";
    out << "\n[FB_QUELVO]\nBaseDriverID=FB\nVendorLibWin32=libfbclient.so.2\n";
}

void TempDatabase::makeCurrent() { PointFoldersAt(folder()); }

void TempDatabase::useServer(int port, const QString& user, const QString& password)
{
    // The database path is absolute here, where the embedded default is relative to the base
    // folder.
    writeIni({{"Server", "localhost"}, {"Database", databasePath()}, {"User_Name", user}, {"Password", password}},
             {{"ServerType", "server"}, {"Port", QString::number(port)}});
}
