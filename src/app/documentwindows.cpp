/*
 * Registers the document and report windows in the action registry and plugs the desk's document
 * opener into TfRealizarConsulta. Issuing windows opened from the desk get the consultation's ids
 * and names before exec. The receipt instead goes through TfRptEmitirRecibo::Open, parented to the
 * active window. RegisterDocumentWindows must run before these actions fire, or they open nothing.
 */
#include "app/documentwindows.h"

#include "agenda/tfrealizarconsulta.h"
#include "app/actionwindows.h"
#include "documents/tfemitirreceita.h"
#include "documents/tfemitirreceita2.h"
#include "documents/tfemitiratestado.h"
#include "documents/tfemitiratestado2.h"
#include "documents/tfemitirrecibo.h"
#include "documents/tfhistoricopaciente.h"
#include "documents/tfrptemitirrecibo.h"
#include "documents/tfrptlistaligacoes.h"
#include "documents/tfrptpacienteagenda.h"
#include "documents/tfrptprofissionalagenda.h"
#include "documents/tfsolicitarexame.h"
#include "documents/tfsolicitarexame2.h"

#include <QApplication>

#include <memory>

namespace {

// The issuing window, modal, on the desk's appointment and its people.
template <class Window>
void OpenIssuingWindow(const ConsultationDocumentValues& values)
{
    // The window has no parent; the unique_ptr frees it once exec returns.
    auto window = std::make_unique<Window>();
    window->SetConsultation(values.idAgenda, values.data, values.idProfissional, values.noProfissional,
                            values.idPaciente, values.noPaciente, values.idConvenio);
    window->exec();
}

// The desk's "Emitir Recibo": the receipt window over the consultation on the desk.
void OpenReceiptFromDesk(const ConsultationDocumentValues& values)
{
    ReceiptConsultation consultation;
    consultation.idAgenda = values.idAgenda;
    consultation.idProfissional = values.idProfissional;
    consultation.noProfissional = values.noProfissional;
    consultation.idPaciente = values.idPaciente;
    consultation.noPaciente = values.noPaciente;
    consultation.valor = values.valor;
    TfRptEmitirRecibo::Open(consultation, QApplication::activeWindow());
}

// The desk opens the "2" variants of the issuing windows, while the menu actions registered below
// create the plain classes.
void OpenDeskDocument(ConsultationDocument document, const ConsultationDocumentValues& values)
{
    switch (document) {
    case ConsultationDocument::Receita:
        OpenIssuingWindow<TfEmitirReceita2>(values);
        break;
    case ConsultationDocument::Exame:
        OpenIssuingWindow<TfSolicitarExame2>(values);
        break;
    case ConsultationDocument::Atestado:
        OpenIssuingWindow<TfEmitirAtestado2>(values);
        break;
    case ConsultationDocument::Recibo:
        OpenReceiptFromDesk(values);
        break;
    }
}

} // namespace

// Each factory creates a new parentless window on every call.
void RegisterDocumentWindows()
{
    RegisterActionWindow(QStringLiteral("acEmitirReceita"), [] { return new TfEmitirReceita; });
    RegisterActionWindow(QStringLiteral("acSolicitarExame"), [] { return new TfSolicitarExame; });
    RegisterActionWindow(QStringLiteral("acEmitirAtestado"), [] { return new TfEmitirAtestado; });
    RegisterActionWindow(QStringLiteral("acHistoricoPaciente"), [] { return new TfHistoricoPaciente; });
    RegisterActionWindow(QStringLiteral("acEmitirRecibo"), [] { return new TfEmitirRecibo; });
    RegisterActionWindow(QStringLiteral("acProfissionalAgenda"), [] { return new TfRptProfissionalAgenda; });
    RegisterActionWindow(QStringLiteral("acPacienteAgenda"), [] { return new TfRptPacienteAgenda; });
    RegisterActionWindow(QStringLiteral("acListaLigacoes"), [] { return new TfRptListaLigacoes; });
    // This assignment replaces whatever opener was stored in TfRealizarConsulta::OpenDocument()
    // before.
    TfRealizarConsulta::OpenDocument() = OpenDeskDocument;
}
