#pragma once
// The other running instances of this program: processes of the same user
// whose executable has the same file name (letter case ignored), found in /proc.
#include <QList>
#include <QString>

QList<qint64> OtherInstancesOf(const QString& executablePath);
// Asks each one to close as "Sair" does (SIGTERM); the count asked.
int EndOtherInstances(const QString& executablePath);
