/*
 * Reads the connection from anydac.ini into a ConnectionDefinition and derives from it the
 * parameter list, the attach target and the client's connect parameters. The [Firebird] section
 * names the connection section, whose keys fill most fields, and the driver section named by
 * DriverID supplies the base driver and the vendor library. Reading can write the driver section
 * back. Defaults (sysdba, a fallback password, dialect 3, WIN1252) apply only where the file
 * leaves a value blank.
 */
#include "data/connectiondefinition.h"

#include "core/inifile.h"
#include "data/fbdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString FirebirdSection = QStringLiteral("Firebird");

} // namespace

QString ServerPassword() { return QStringLiteral("plumtrove"); }

ConnectionDefinition ReadConnectionDefinition(const QString& iniPath)
{
    ConnectionDefinition d;
    d.connectionName = IniReadString(iniPath, FirebirdSection, QStringLiteral("ConnectionName"), QString()).trimmed();
    d.port = IniReadString(iniPath, FirebirdSection, QStringLiteral("Port"), QString()).trimmed();
    d.serverType = IniReadString(iniPath, FirebirdSection, QStringLiteral("ServerType"), QString()).trimmed().toLower();
    // Without a connection name, only the three [Firebird] values are filled and every other field
    // stays empty.
    if (d.connectionName.isEmpty())
        return d;

    const QString& section = d.connectionName;
    auto read = [&](const char* key) { return IniReadString(iniPath, section, QString::fromLatin1(key), QString()).trimmed(); };
    d.database = read("Database");
    d.protocol = read("Protocol");
    d.server = read("Server");
    d.sqlDialect = read("SQLDialect");
    d.characterSet = read("CharacterSet");
    d.extendedMetaData = read("ExtendedMetaData");
    d.driverId = read("DriverID");
    d.userName = read("User_Name");
    // A password may begin or end with blanks: only a blank value means "none".
    d.password = IniReadString(iniPath, section, QStringLiteral("Password"), QString());
    if (d.password.trimmed().isEmpty())
        d.password.clear();

    if (!d.driverId.isEmpty()) {
        // BaseDriverID is read untrimmed, with FB as the default, so an absent key gives FB and
        // nothing is written.
        d.baseDriverId = IniReadString(iniPath, d.driverId, QStringLiteral("BaseDriverID"), QStringLiteral("FB"));
        if (d.baseDriverId != QLatin1String("IB")) {
            // Only a value that is neither exactly IB nor exactly FB (for example 'fb' or ' IB')
            // is written back; the field becomes FB either way.
            const bool rewrite = d.baseDriverId != QLatin1String("FB");
            d.baseDriverId = QStringLiteral("FB");
            // The file may hold the database's password: written, it is its owner's alone.
            if (rewrite && IniWriteString(iniPath, d.driverId, QStringLiteral("BaseDriverID"), d.baseDriverId))
                QFile::setPermissions(iniPath, QFile::ReadOwner | QFile::WriteOwner);
        }
        d.vendorLib = IniReadString(iniPath, d.driverId, QStringLiteral("VendorLibWin32"), QString());
    }
    return d;
}

QString ExposedPasswordWarning(const ConnectionDefinition& definition, const QString& iniPath)
{
    if (definition.password.isEmpty())
        return {};
    const QFile::Permissions others = QFile::ReadGroup | QFile::ReadOther;
    // Only the group and other read bits are checked; write or execute bits alone give no warning.
    if (!(QFileInfo(iniPath).permissions() & others))
        return {};
    return QStringLiteral("O arquivo \"%1\" guarda a senha do banco de dados e pode ser lido por outros usuários "
                          "deste computador.\r\nDeixe-o legível só pelo usuário do programa (no terminal: "
                          "chmod 600 \"%1\").")
        .arg(QFileInfo(iniPath).absoluteFilePath());
}

QString ConnectionDefinition::serverText() const
{
    // Server 'srv' with no port gives 'srv, porta 3050'.
    return QStringLiteral("%1, porta %2").arg(server, port.isEmpty() ? QStringLiteral("3050") : port);
}

QString ConnectionDefinition::effectiveUser() const
{
    return userName.isEmpty() ? QStringLiteral("sysdba") : userName;
}

QString ConnectionDefinition::effectivePassword(const QString& defaultPassword) const
{
    return password.isEmpty() ? defaultPassword : password;
}

QStringList ConnectionDefinition::parameters(const QString& defaultPassword) const
{
    QStringList list;
    list << QStringLiteral("User_Name=") + effectiveUser()
         << QStringLiteral("Password=") + effectivePassword(defaultPassword)
         << QStringLiteral("Protocol=") + protocol << QStringLiteral("Database=") + database;
    // Server carries the port as 'host/port', for example 'srv/3051', and is left out for the
    // embedded engine or a blank server.
    if (!server.isEmpty() && !isEmbedded())
        list << QStringLiteral("Server=") + (port.isEmpty() ? server : server + "/" + port);
    // SqlDialect, CharacterSet and ExtendedMetaData are added only when the file leaves them
    // blank, so a value the file gives is never repeated here with a default.
    if (sqlDialect.isEmpty())
        list << QStringLiteral("SqlDialect=3");
    if (characterSet.isEmpty())
        list << QStringLiteral("CharacterSet=WIN1252");
    if (extendedMetaData.isEmpty())
        list << QStringLiteral("ExtendedMetaData=True");
    return list;
}

QString ConnectionDefinition::attachTarget(const QString& appFolder) const
{
    // With no server, even a non-embedded type attaches to the file directly: 'dados/Q.FDB' with
    // appFolder '/opt/q' gives '/opt/q/dados/Q.FDB'.
    if (isEmbedded() || server.isEmpty()) {
        if (QDir::isRelativePath(database) && !appFolder.isEmpty())
            return QDir::cleanPath(QDir(appFolder).absoluteFilePath(database));
        return database;
    }
    // For a server: 'srv/3051:/data/Q.FDB', or 'srv:/data/Q.FDB' when there is no port.
    return (port.isEmpty() ? server : server + "/" + port) + ":" + database;
}

FbConnectParams ConnectionDefinition::connectParams(const QString& appFolder, const QString& defaultPassword) const
{
    FbConnectParams params;
    params.database = attachTarget(appFolder);
    params.user = effectiveUser();
    params.password = effectivePassword(defaultPassword);
    // Only a network server gets required wire encryption and the short connect timeout; the
    // embedded engine and direct file attaches keep the struct's defaults.
    if (usesServer()) {
        params.wireCryptRequired = true;
        params.connectTimeout = ServerConnectTimeout;
    }
    params.charset = characterSet.isEmpty() ? QStringLiteral("WIN1252") : characterSet;
    bool ok = false;
    // A blank or non-numeric dialect falls back to 3.
    const int dialect = sqlDialect.toInt(&ok);
    params.dialect = ok ? dialect : 3;
    return params;
}
