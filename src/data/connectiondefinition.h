#pragma once
// The database connection as anydac.ini defines it, and the parameters the
// program adds to it.
#include <QString>
#include <QStringList>

struct FbConnectParams;

// Seconds a workstation waits for the database server before giving up.
constexpr int ServerConnectTimeout = 4;

struct ConnectionDefinition {
    QString connectionName;   // [Firebird] ConnectionName, trimmed
    QString port;             // [Firebird] Port
    QString serverType;       // [Firebird] ServerType, lower case
    QString database;
    QString protocol;
    QString server;
    QString sqlDialect;
    QString characterSet;
    QString extendedMetaData;
    QString driverId;
    QString userName;         // User_Name of the connection section; blank: "sysdba"
    QString password;         // Password of the connection section; blank: the default password
    QString baseDriverId;     // after the rewrite: "IB" or "FB"
    QString vendorLib;

    bool isEmbedded() const { return serverType == QLatin1String("embedded"); }
    // Through a database server over the network (not the embedded engine).
    bool usesServer() const { return !isEmbedded() && !server.isEmpty(); }
    // "host, porta N" for messages; the port is Firebird's 3050 when none is given.
    QString serverText() const;
    QString effectiveUser() const;
    QString effectivePassword(const QString& defaultPassword) const;
    // The connection parameters, in the order the program adds them; User_Name and
    // Password of the file win over the defaults.
    QStringList parameters(const QString& defaultPassword) const;
    // Where the client library attaches: the file for the embedded engine
    // (relative paths resolved against appFolder), "server/port:database" otherwise.
    QString attachTarget(const QString& appFolder) const;
    // Through a server the link must be encrypted: nothing crosses the network in clear.
    FbConnectParams connectParams(const QString& appFolder, const QString& defaultPassword) const;
};

// Reads the definition; a BaseDriverID other than exactly "IB" is written back as "FB".
ConnectionDefinition ReadConnectionDefinition(const QString& iniPath);

// The warning for an anydac.ini whose password the group or other users may read; empty
// when it holds no password or only its owner may read it.
QString ExposedPasswordWarning(const ConnectionDefinition& definition, const QString& iniPath);

// The password of the database server's sysdba user when anydac.ini gives none.
QString ServerPassword();
