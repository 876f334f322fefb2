/*
 * Marks SENHA and SENHA_HASH as secret only in data sets that update USUARIO. Both names compare
 * case-insensitively, and the column name is trimmed first.
 */
#include "data/secretfields.h"

#include "data/datasetdefinitions.h"

#include <QStringList>

bool IsSecretField(const DataSetDef& dataSet, const QString& fieldName)
{
    static const QStringList UserSecrets{QStringLiteral("SENHA"), QStringLiteral("SENHA_HASH")};
    return dataSet.updateTable.compare(QLatin1String("USUARIO"), Qt::CaseInsensitive) == 0
           && UserSecrets.contains(fieldName.trimmed(), Qt::CaseInsensitive);
}
