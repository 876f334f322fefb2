#pragma once
// The message for a file that could not be written.
#include <QString>

QString CannotWriteText(const QString& fileName, const QString& reason);
