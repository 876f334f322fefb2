/*
 * The list window of saved medical certificates. It reads table ATESTADO, keyed by ID_ATESTADO,
 * through TfDAC::DSAtestado, and shows the professional and patient keys together with their
 * names. New certificates are issued in a TfEmitirAtestado2 window. A saved certificate is printed
 * by its key, under a base name built from the "Atestado_" prefix.
 */
#include "documents/tfemitiratestado.h"

#include "documents/documentfilenames.h"
#include "documents/reportmodules.h"
#include "documents/tfemitiratestado2.h"
#include "documents/tfreports.h"

#include <QLineEdit>
#include <QPlainTextEdit>

TfEmitirAtestado::TfEmitirAtestado(QWidget* parent)
    : DocumentListRegister(QStringLiteral("fEmitirAtestado"), QStringLiteral("Emitir Atestados"), 260,
                           &TfDAC::DSAtestado, QStringLiteral("ATESTADO"), QStringLiteral("ID_ATESTADO"), parent)
{
    addKeyField(QStringLiteral("ID Atestado"))->setReadOnly(true);
    addShownField(QStringLiteral("Data"), QStringLiteral("DATA"));
    addShownKey(QStringLiteral("ID Profissional"), QStringLiteral("ID_PROFISSIONAL"), QStringLiteral("NO_PROFISSIONAL"));
    addShownKey(QStringLiteral("ID Paciente"), QStringLiteral("ID_PACIENTE"), QStringLiteral("NO_PACIENTE"));
    addShownField(QStringLiteral("ID Agenda"), QStringLiteral("ID_AGENDA"));
    addShownField(QStringLiteral("Dias de Repouso"), QStringLiteral("DIAS_REPOUSO"));
    addShownField(QStringLiteral("CID"), QStringLiteral("CID"));
    // The certificate text is shown in full but cannot be edited here.
    addField(QStringLiteral("Texto"), QStringLiteral("TEXTO"), new QPlainTextEdit)->setReadOnly(true);
    // Query order: ID_ATESTADO, DATA, TEXTO, DIAS_REPOUSO, CID, ID_PROFISSIONAL, ID_PACIENTE, ID_AGENDA,
    // NO_PROFISSIONAL, NO_PACIENTE.
    setColumnLayout({80, 90, -1, 100, -1, -1, -1, -1, 220, 220});
}

ConsultationDocumentWindow* TfEmitirAtestado::NewIssuingWindow()
{
    return new TfEmitirAtestado2;
}

void TfEmitirAtestado::PrintSaved(const QString& key)
{
    // Rows are null and a key is given, so the report reads the saved certificate rather than a
    // row held in memory.
    ProgramReports().Atestado(nullptr, key, QString(), DocumentBaseName(QStringLiteral("Atestado_"), key),
                              QStringLiteral("frx"), true, 0);
}
