/*
 * Builds the two SQL scripts of one schema step: the DDL that adds the holiday table, the
 * appointment series column and its index, a descending key index, the patient's notice opt-out
 * and the notice table, and the data script that fills the holidays and records the schema
 * version. The data script has to run after the DDL, because it inserts into FERIADO and updates
 * CONTROLE_VERSAO.
 */
#include "data/agendaextrasschema.h"

#include "core/nationalholidays.h"
#include "core/sqlliterals.h"

QString AgendaExtrasSchemaScript()
{
    return QStringLiteral(R"SQL(
CREATE TABLE FERIADO (
    DATA DATE NOT NULL,
    DESCRICAO VARCHAR(60),
    CONSTRAINT PK_FERIADO PRIMARY KEY (DATA)
);

ALTER TABLE AGENDA ADD ID_SERIE INTEGER;

CREATE ASC INDEX IDX_AGENDA_SERIE ON AGENDA (ID_SERIE, HH_INICIAL);

/* The largest key at once: new appointment keys read max(ID_AGENDA). */
CREATE DESCENDING INDEX IDX_AGENDA_ID_DESC ON AGENDA (ID_AGENDA);

ALTER TABLE PACIENTE ADD NAO_AVISAR CHAR(1) DEFAULT 'N';

CREATE TABLE AVISO (
    ID_AGENDA INTEGER NOT NULL,
    TIPO VARCHAR(12) NOT NULL,
    SEQUENCIA INTEGER NOT NULL,
    SITUACAO VARCHAR(10) NOT NULL,
    PROXIMA TIMESTAMP,
    TENTATIVAS SMALLINT DEFAULT 0 NOT NULL,
    DONO VARCHAR(40),
    ENVIADO_EM TIMESTAMP,
    RESULTADO VARCHAR(500),
    CONSTRAINT PK_AVISO PRIMARY KEY (ID_AGENDA, TIPO, SEQUENCIA)
);

CREATE ASC INDEX IDX_AVISO_PROXIMA ON AVISO (SITUACAO, PROXIMA);
)SQL");
}

QString AgendaExtrasDataScript(int year, int schemaVersion)
{
    QString script;
    // Two years of holidays, one INSERT per holiday: year 2024 writes those of 2024 and 2025, each
    // statement ending in ';' and a newline.
    for (int y = year; y <= year + 1; ++y) {
        for (const Holiday& day : BrazilNationalHolidays(y))
            script += QStringLiteral("INSERT INTO FERIADO (DATA, DESCRICAO) VALUES (%1, %2);\n")
                          .arg(SqlDate(day.date), SqlString(day.name));
    }
    // The version row is updated last, after every holiday insert in the script.
    script += QStringLiteral("UPDATE CONTROLE_VERSAO SET ID_VERSAO = %1 WHERE ID = 1;\n").arg(schemaVersion);
    return script;
}
