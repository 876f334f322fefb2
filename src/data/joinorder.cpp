/*
 * Rewrites a data set's base SELECT into left joins, leaving any appended clauses untouched.
 */
#include "data/joinorder.h"

#include "data/datasetdefinitions.h"

QString LeftJoinForm(const QString& baseSql)
{
    QString result = baseSql;
    // Turning existing left joins back first avoids "LEFT LEFT JOIN": "A LEFT JOIN B JOIN C" ends
    // as "A LEFT JOIN B LEFT JOIN C".
    result.replace(QStringLiteral(" LEFT JOIN "), QStringLiteral(" JOIN "));
    result.replace(QStringLiteral(" JOIN "), QStringLiteral(" LEFT JOIN "));
    return result;
}

QString RunnableSql(const DataSetDef& definition, const QString& sql)
{
    if (!sql.startsWith(definition.sql) || !definition.sql.contains(QStringLiteral(" JOIN ")))
        return sql;
    return LeftJoinForm(definition.sql) + sql.mid(definition.sql.size());
}

QString RunnableSql(const QString& dataSetName, const QString& sql)
{
    const DataSetDef* definition = FindDataSetDef(dataSetName);
    return definition ? RunnableSql(*definition, sql) : sql;
}
