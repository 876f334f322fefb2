/*
 * The list window of saved prescriptions. It reads table RECEITA, keyed by ID_RECEITA, through
 * TfDAC::DSReceita, and shows type, date, validity and the professional and patient with their
 * names. New prescriptions are issued in a TfEmitirReceita2 window. A saved prescription is
 * printed by its key, under a base name built from the "Receita_" prefix.
 */
#include "documents/tfemitirreceita.h"

#include "documents/documentfilenames.h"
#include "documents/reportmodules.h"
#include "documents/tfemitirreceita2.h"
#include "documents/tfreports.h"

#include <QLineEdit>

TfEmitirReceita::TfEmitirReceita(QWidget* parent)
    : DocumentListRegister(QStringLiteral("fEmitirReceita"), QStringLiteral("Emitir Receitas"), 240, &TfDAC::DSReceita,
                           QStringLiteral("RECEITA"), QStringLiteral("ID_RECEITA"), parent)
{
    // The key comes from the saved record and is never typed.
    addKeyField(QStringLiteral("ID Receita"))->setReadOnly(true);
    addShownField(QStringLiteral("Tipo"), QStringLiteral("TIPO"));
    addShownField(QStringLiteral("Data"), QStringLiteral("DATA"));
    addShownField(QStringLiteral("Validade (dias)"), QStringLiteral("VALIDADE"));
    addShownKey(QStringLiteral("ID Profissional"), QStringLiteral("ID_PROFISSIONAL"), QStringLiteral("NO_PROFISSIONAL"));
    addShownKey(QStringLiteral("ID Paciente"), QStringLiteral("ID_PACIENTE"), QStringLiteral("NO_PACIENTE"));
    addShownField(QStringLiteral("ID Agenda"), QStringLiteral("ID_AGENDA"));
    // Query order: ID_RECEITA, TIPO, DATA, VALIDADE, ID_PROFISSIONAL, ID_PACIENTE, ID_AGENDA,
    // NO_PROFISSIONAL, NO_PACIENTE.
    setColumnLayout({80, 80, 90, 90, -1, -1, -1, 220, 220});
}

ConsultationDocumentWindow* TfEmitirReceita::NewIssuingWindow()
{
    return new TfEmitirReceita2;
}

void TfEmitirReceita::PrintSaved(const QString& key)
{
    // Null rows plus a key make the report read the saved prescription and its items from the
    // database.
    ProgramReports().Receita(nullptr, key, QString(), DocumentBaseName(QStringLiteral("Receita_"), key),
                           QStringLiteral("frx"), true, 0);
}
