/*
 * Turns the audit window's filter into one select on AUDITORIA. Each filled field adds one
 * condition, joined with 'and', and each value goes through the literal helpers. The column list
 * is shared with the window's titles, which must keep the same order and count.
 */
#include "data/auditquery.h"

#include "core/sqlliterals.h"

#include <QDateTime>

const QStringList& AuditColumns()
{
    static const QStringList columns{
        QStringLiteral("DATA_HORA"), QStringLiteral("ID_USUARIO"),  QStringLiteral("USUARIO"),
        QStringLiteral("PERFIL"),    QStringLiteral("ESTACAO"),     QStringLiteral("ACAO"),
        QStringLiteral("TABELA"),    QStringLiteral("ID_REGISTRO"), QStringLiteral("ID_PACIENTE"),
        QStringLiteral("DETALHE")};
    return columns;
}

const QStringList& AuditColumnTitles()
{
    // One title per entry of AuditColumns, at the same position; changing one list without the
    // other puts headers over the wrong columns.
    static const QStringList titles{QStringLiteral("Data / Hora"), QStringLiteral("ID Usuário"),
                                    QStringLiteral("Usuário"),     QStringLiteral("Perfil"),
                                    QStringLiteral("Estação"),     QStringLiteral("Ação"),
                                    QStringLiteral("Tabela"),      QStringLiteral("Registro"),
                                    QStringLiteral("ID Paciente"), QStringLiteral("Detalhe")};
    return titles;
}

QString AuditSelect(const AuditFilter& filter, int limit)
{
    QStringList where;
    if (!filter.patientId.trimmed().isEmpty())
        where << QStringLiteral("ID_PACIENTE = ") + SqlIntegerOrNull(filter.patientId);
    if (!filter.userId.trimmed().isEmpty())
        where << QStringLiteral("ID_USUARIO = ") + SqlIntegerOrNull(filter.userId);
    if (filter.from.isValid())
        where << QStringLiteral("DATA_HORA >= ") + SqlTimestamp(QDateTime(filter.from, QTime(0, 0)));
    // The upper bound is exclusive at midnight after the chosen day, so the whole day is kept: to
    // = 05/03/2024 gives DATA_HORA before midnight of 06/03/2024.
    if (filter.to.isValid())
        where << QStringLiteral("DATA_HORA < ") + SqlTimestamp(QDateTime(filter.to.addDays(1), QTime(0, 0)));
    // The action is trimmed before it is quoted, so it must match the stored name exactly apart
    // from outer blanks.
    if (!filter.action.trimmed().isEmpty())
        where << QStringLiteral("ACAO = ") + SqlString(filter.action.trimmed());

    QString sql = QStringLiteral("select ");
    // Firebird's 'first N' caps the rows; a limit of 0 or less reads every match.
    if (limit > 0)
        sql += QStringLiteral("first %1 ").arg(limit);
    sql += AuditColumns().join(QStringLiteral(", ")) + QStringLiteral(" from AUDITORIA");
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    // Ordered along the index that serves the filter, so the first screen reads only its rows.
    if (!filter.patientId.trimmed().isEmpty())
        sql += QStringLiteral(" order by ID_PACIENTE desc, DATA_HORA desc");
    else if (!filter.userId.trimmed().isEmpty())
        sql += QStringLiteral(" order by ID_USUARIO desc, DATA_HORA desc");
    else
        sql += QStringLiteral(" order by DATA_HORA desc");
    return sql;
}
