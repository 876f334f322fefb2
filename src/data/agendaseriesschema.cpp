/*
 * Builds the DDL that adds the holiday table and an appointment's series column with its index,
 * and the data script that fills FERIADO with two years of national holidays and then sets the
 * schema version. FERIADO must exist before the data script runs.
 */
#include "data/agendaseriesschema.h"

#include "core/nationalholidays.h"
#include "core/sqlliterals.h"

QString AgendaSeriesSchemaScript()
{
    return QStringLiteral(R"SQL(
CREATE TABLE FERIADO (
    DATA DATE NOT NULL,
    DESCRICAO VARCHAR(60),
    CONSTRAINT PK_FERIADO PRIMARY KEY (DATA)
);

ALTER TABLE AGENDA ADD ID_SERIE INTEGER;

CREATE ASC INDEX IDX_AGENDA_SERIE ON AGENDA (ID_SERIE, HH_INICIAL);
)SQL");
}

QString AgendaSeriesDataScript(int year, int schemaVersion)
{
    QString script;
    // Two consecutive years: year 2024 writes the holidays of 2024 and 2025.
    for (int y = year; y <= year + 1; ++y) {
        for (const Holiday& day : BrazilNationalHolidays(y))
            script += QStringLiteral("INSERT INTO FERIADO (DATA, DESCRICAO) VALUES (%1, %2);\n")
                          .arg(SqlDate(day.date), SqlString(day.name));
    }
    script += QStringLiteral("UPDATE CONTROLE_VERSAO SET ID_VERSAO = %1 WHERE ID = 1;\n").arg(schemaVersion);
    return script;
}
