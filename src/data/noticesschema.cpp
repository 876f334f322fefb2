/*
 * Supplies the SQL for the notices schema step. A fixed script creates MODELO_AVISO and adds the
 * appointment columns and index to AVISO. A data script seeds one template row per default notice
 * template and then stamps the schema version.
 */
#include "data/noticesschema.h"

#include "core/noticetemplates.h"
#include "core/sqlliterals.h"

QString NoticesSchemaScript()
{
    return QStringLiteral(R"SQL(
CREATE TABLE MODELO_AVISO (
    TIPO VARCHAR(12) NOT NULL,
    ASSUNTO VARCHAR(150),
    TEXTO BLOB SUB_TYPE 1 SEGMENT SIZE 80,
    DIAS_ANTES SMALLINT,
    CONSTRAINT PK_MODELO_AVISO PRIMARY KEY (TIPO)
);

ALTER TABLE AVISO ADD HH_INICIAL TIMESTAMP;
ALTER TABLE AVISO ADD HH_FINAL TIMESTAMP;
ALTER TABLE AVISO ADD ID_PACIENTE INTEGER;
ALTER TABLE AVISO ADD ID_PROFISSIONAL INTEGER;

CREATE ASC INDEX IDX_AVISO_HH_INICIAL ON AVISO (HH_INICIAL);
)SQL");
}

QString NoticesDataScript(int schemaVersion)
{
    QString script;
    // A negative daysBefore is written as NULL.
    for (const NoticeTemplate& model : DefaultNoticeTemplates())
        script += QStringLiteral("INSERT INTO MODELO_AVISO (TIPO, ASSUNTO, TEXTO, DIAS_ANTES) VALUES (%1, %2, %3, %4);\n")
                      .arg(SqlString(model.kind), SqlString(model.subject), SqlString(model.text),
                           model.daysBefore < 0 ? QStringLiteral("NULL") : QString::number(model.daysBefore));
    // The version stamp comes last in the script, after all template rows.
    script += QStringLiteral("UPDATE CONTROLE_VERSAO SET ID_VERSAO = %1 WHERE ID = 1;\n").arg(schemaVersion);
    return script;
}
