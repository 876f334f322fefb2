#pragma once
// The public keys whose signatures this program accepts for an update: built in,
// never read from a file. A test build adds the key pair its tests make.
#include <QByteArray>
#include <QList>

QList<QByteArray> TrustedReleaseKeys();

// Keys a test executable adds; the program itself has none.
QList<QByteArray> TestReleaseKeys();
