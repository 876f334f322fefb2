#pragma once
// "Salvar PDF assinado": a saved prescription, certificate or exam request
// written again as a PDF signed with its professional's A1 certificate, in the
// work folder beside the unsigned one ("Receita_12_assinada.pdf").
#include <QString>

class QWidget;
class SigningPrompter;
class TfDAC;

enum class SignedDocumentKind { Prescription, Certificate, ExamRequest };

// The kind of the documents whose files start with the prefix ("Receita_",
// "Atestado_", "Pedido_Exame_") or live in the table ("RECEITA", ...).
bool SignedDocumentKindOf(const QString& prefixOrTable, SignedDocumentKind* kind);

// WorkFolder + "Receita_12_assinada.pdf", "Atestado_12_assinado.pdf", "Pedido_Exame_12_assinado.pdf".
QString SignedDocumentFile(SignedDocumentKind kind, const QString& key);

// Signs the saved document `key` (empty: not saved, refused with a message),
// asking through the prompter (nullptr: the program's dialogs). Every outcome
// reaches the user. True when the signed file was written.
bool SaveSignedPdf(TfDAC& dac, SignedDocumentKind kind, const QString& key, QWidget* parent,
                   SigningPrompter* prompter = nullptr);
