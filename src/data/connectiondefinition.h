#pragma once
// The database connection as anydac.ini defines it, and the parameters the
// program adds to it.
#include <QString>
#include <QStringList>

struct FbConnectParams;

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
    QString baseDriverId;     // after the rewrite: "IB" or "FB"
    QString vendorLib;

    bool isEmbedded() const { return serverType == QLatin1String("embedded"); }
    // The connection parameters, in the order the program adds them.
    QStringList parameters(const QString& password) const;
    // Where the client library attaches: the file for the embedded engine
    // (relative paths resolved against appFolder), "server/port:database" otherwise.
    QString attachTarget(const QString& appFolder) const;
    FbConnectParams connectParams(const QString& appFolder, const QString& password) const;
};

// Reads the definition; a BaseDriverID other than exactly "IB" is written back as "FB".
ConnectionDefinition ReadConnectionDefinition(const QString& iniPath);

// The password of the database server's sysdba user.
QString ServerPassword();
