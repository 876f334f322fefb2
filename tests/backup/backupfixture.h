#pragma once
// What the backup tests read back: a file's checksum and every row of every
// user table of a database, through the engine the target names.
#include "backup/backupjob.h"
#include "data/fbdatabase.h"
#include "data/fbquery.h"
#include "data/fbtransaction.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QStringList>

inline QByteArray Checksum(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

inline FbConnectParams Params(const BackupTarget& target, const QString& database)
{
    FbConnectParams params;
    const qsizetype colon = target.service.serviceManager.lastIndexOf(":service_mgr");
    params.database = colon > 0 ? target.service.serviceManager.left(colon + 1) + database : database;
    params.user = target.service.user;
    params.password = target.service.password;
    return params;
}

// Every row of every user table, as text, in a fixed order.
inline QMap<QString, QStringList> AllRows(const BackupTarget& target, const QString& database)
{
    FbDatabase connection;
    connection.attach(Params(target, database));
    FbTransaction transaction(connection, FbTransaction::Mode::ReadOnly);
    transaction.start();
    QMap<QString, QStringList> rows;
    for (const QString& table : CountRows(target, database).keys()) {
        FbQuery query(transaction);
        query.prepare(QStringLiteral("select * from \"%1\"").arg(table));
        query.open();
        QStringList lines;
        while (query.next()) {
            QStringList values;
            for (const QVariant& value : query.row())
                values << (value.isNull() ? QStringLiteral("<null>") : value.toString());
            lines << values.join(u'|');
        }
        lines.sort();
        rows.insert(table, lines);
    }
    return rows;
}
