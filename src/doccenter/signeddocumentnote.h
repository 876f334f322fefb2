#pragma once
// The work folder's digitally signed documents ("Receita_12_assinada.pdf",
// "Atestado_3_assinado.pdf", ...): how the list shows them and what an e-mail
// that carries them says by default.
#include <QStringList>

class QListWidget;

bool IsSignedDocumentFile(const QString& name);
// Marks the list's signed documents (bold, with a tooltip); their texts stay the file names.
void MarkSignedDocuments(QListWidget* list);
// The message for attachments that include signed documents: which ones, and how
// the receiver validates them; empty when none is signed.
QString SignedDocumentMailText(const QStringList& names);
