/*
 * Sets up the list of saved exam requests over the DSPedidoExame data set, keyed by
 * ID_PEDIDO_EXAME in PEDIDO_EXAME. It names TfSolicitarExame2 as the window that issues new
 * requests and prints a saved request through the program's report module.
 */
#include "documents/tfsolicitarexame.h"

#include "documents/documentfilenames.h"
#include "documents/reportmodules.h"
#include "documents/tfreports.h"

#include <QLineEdit>
#include "documents/tfsolicitarexame2.h"

TfSolicitarExame::TfSolicitarExame(QWidget* parent)
    : DocumentListRegister(QStringLiteral("fSolicitarExame"), QStringLiteral("Solicitar Exames"), 250,
                           &TfDAC::DSPedidoExame, QStringLiteral("PEDIDO_EXAME"), QStringLiteral("ID_PEDIDO_EXAME"),
                           parent)
{
    // addKeyField returns the key's edit box, which is made read-only here.
    addKeyField(QStringLiteral("ID Pedido Exame"))->setReadOnly(true);
    addShownField(QStringLiteral("Data"), QStringLiteral("DATA"));
    addShownField(QStringLiteral("Validade (dias)"), QStringLiteral("VALIDADE"));
    addShownKey(QStringLiteral("ID Profissional"), QStringLiteral("ID_PROFISSIONAL"), QStringLiteral("NO_PROFISSIONAL"));
    addShownKey(QStringLiteral("ID Paciente"), QStringLiteral("ID_PACIENTE"), QStringLiteral("NO_PACIENTE"));
    addShownField(QStringLiteral("ID Agenda"), QStringLiteral("ID_AGENDA"));
    // Query order: ID_PEDIDO_EXAME, DATA, VALIDADE, ID_PROFISSIONAL, ID_PACIENTE, ID_AGENDA,
    // NO_PROFISSIONAL, NO_PACIENTE.
    setColumnLayout({100, 90, 90, -1, -1, -1, 200, 200});
}

ConsultationDocumentWindow* TfSolicitarExame::NewIssuingWindow()
{
    // Each call creates a new window with no parent, so the caller takes ownership of it.
    return new TfSolicitarExame2;
}

void TfSolicitarExame::PrintSaved(const QString& key)
{
    // Passes no rows, only the key. The output goes to the on-screen preview with the dialog flag
    // on and 0 copies, and the file base name is "Pedido_Exame_" followed by the key.
    ProgramReports().PedidoExame(nullptr, key, QString(), DocumentBaseName(QStringLiteral("Pedido_Exame_"), key),
                               QStringLiteral("frx"), true, 0);
}
