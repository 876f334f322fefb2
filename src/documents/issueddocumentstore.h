#pragma once
// Saving a document made of a header row and numbered items (a prescription,
// an exam request): a new key, the header and every item written in one unit
// of work with plain inserts. When another workstation takes the same key
// first, the work is rolled back and written again under the next key, so no
// document ever overwrites another; a failing item undoes the header too.
#include <QList>
#include <QString>
#include <QVariant>

class TfxDAC;

struct IssuedDocumentStatements {
    QString maxKeySql;      // " select max(ID_RECEITA) from RECEITA "
    QString headerInsert;   // the key first, then the header's values, as "?"
    QString itemInsert;     // the key, the item number (from 1), then the item's values; empty for a single row
};

struct IssuedDocument {
    QVariantList header;        // the header's values after the key
    QList<QVariantList> items;  // each item's values after the key and the number
    QString patientId;          // for the access trail, written in the same unit of work
};

// Returns the key the document was saved under. Database errors pass on after
// the rollback: nothing of the document is left written.
int SaveIssuedDocument(TfxDAC& module, const IssuedDocumentStatements& statements, const IssuedDocument& document);
