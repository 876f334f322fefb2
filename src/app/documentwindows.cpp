#include "app/documentwindows.h"

#include "agenda/tfrealizarconsulta.h"
#include "app/actionwindows.h"
#include "core/messageservice.h"
#include "documents/tfemitirreceita.h"
#include "documents/tfemitirreceita2.h"
#include "documents/tfhistoricopaciente.h"
#include "documents/tfsolicitarexame.h"
#include "documents/tfsolicitarexame2.h"

#include <memory>

namespace {

// The issuing window, modal, on the desk's appointment and its people.
template <class Window>
void OpenIssuingWindow(const ConsultationDocumentValues& values)
{
    auto window = std::make_unique<Window>();
    window->SetConsultation(values.idAgenda, values.data, values.idProfissional, values.noProfissional,
                            values.idPaciente, values.noPaciente, values.idConvenio);
    window->exec();
}

void OpenDeskDocument(ConsultationDocument document, const ConsultationDocumentValues& values)
{
    switch (document) {
    case ConsultationDocument::Receita:
        OpenIssuingWindow<TfEmitirReceita2>(values);
        break;
    case ConsultationDocument::Exame:
        OpenIssuingWindow<TfSolicitarExame2>(values);
        break;
    default:
        ShowMessage(QStringLiteral("Este documento ainda não pode ser emitido por esta versão do programa."));
        break;
    }
}

} // namespace

void RegisterDocumentWindows()
{
    RegisterActionWindow(QStringLiteral("acEmitirReceita"), [] { return new TfEmitirReceita; });
    RegisterActionWindow(QStringLiteral("acSolicitarExame"), [] { return new TfSolicitarExame; });
    RegisterActionWindow(QStringLiteral("acHistoricoPaciente"), [] { return new TfHistoricoPaciente; });
    TfRealizarConsulta::OpenDocument() = OpenDeskDocument;
}
