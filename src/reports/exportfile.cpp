/*
 * Formats the write-failure message, giving the path with native separators and then the reason.
 */
#include "reports/exportfile.h"

#include <QDir>

QString CannotWriteText(const QString& fileName, const QString& reason)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
        .arg(QDir::toNativeSeparators(fileName), reason);
}
