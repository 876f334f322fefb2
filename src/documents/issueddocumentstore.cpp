/*
 * Writes a document's header and numbered items inside the key allocation of InsertWithNewKey. It
 * records an issue entry in the audit trail on the same update transaction.
 */
#include "documents/issueddocumentstore.h"

#include "data/audittrail.h"
#include "data/fbquery.h"
#include "data/newkey.h"
#include "data/tfxdac.h"

int SaveIssuedDocument(TfxDAC& module, const IssuedDocumentStatements& statements, const IssuedDocument& document)
{
    return InsertWithNewKey(module, statements.maxKeySql, [&](int key, int) {
        FbQuery header(module.ADUpdateTransaction);
        header.prepare(statements.headerInsert);
        header.setParams(QVariantList{key} + document.header);
        header.execute();
        // The table name is the third word before the first "(": "insert into RECEITA (ID_RECEITA,
        // …)" gives "RECEITA".
        const QString table = statements.headerInsert.section(QLatin1Char('('), 0, 0).simplified().section(QLatin1Char(' '), 2, 2);
        Audit::Write(module, {Audit::DocumentIssued, table, QString::number(key), document.patientId, QString()});

        if (document.items.isEmpty())
            return;
        FbQuery item(module.ADUpdateTransaction);
        item.prepare(statements.itemInsert);
        int number = 0;
        for (const QVariantList& values : document.items) {
            // Items are numbered from 1 in list order, so the first item's parameters are the key,
            // 1, then its values.
            item.setParams(QVariantList{key, ++number} + values);
            item.execute();
        }
    });
}
