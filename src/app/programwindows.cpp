#include "app/programwindows.h"

#include "agenda/appointmenteditor.h"
#include "agenda/tfagendar.h"
#include "agenda/tfconsultar.h"
#include "agenda/tfparametrizarprofissional.h"
#include "app/actionwindows.h"
#include "app/tflogin.h"
#include "agenda/tfrealizarconsulta.h"
#include "documents/tfemitirrecibo.h"
#include "documents/tfrptemitirrecibo.h"
#include "documents/tfrptpacienteagenda.h"
#include "documents/tfrptprofissionalagenda.h"
#include "registers/tfcadastrarconvenio.h"
#include "registers/tfcadastrarespecialidade.h"
#include "registers/tfcadastrarespecializacao.h"
#include "registers/tfcadastrarexame.h"
#include "registers/tfcadastrargrupomedicamento.h"
#include "registers/tfcadastrarlocal.h"
#include "registers/tfcadastrarmedicamento.h"
#include "registers/tfcadastrarmodeloatestado.h"
#include "registers/tfcadastrarpaciente.h"
#include "registers/tfcadastrarprofissional.h"
#include "registers/tfcadastrarusuario.h"
#include "app/tfmain.h"
#include "update/tfatualizarversao.h"

#include <QApplication>

#include <QLineEdit>

namespace {

template <class Window>
void Register(const char* action)
{
    RegisterActionWindow(QString::fromLatin1(action), [] { return new Window; });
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

} // namespace

void RegisterProgramWindows()
{
    Register<TfLogin>("acLogin");
    Register<TfCadastrarLocal>("acCadastrarLocal");
    Register<TfCadastrarGrupoMedicamento>("acCadastrarGrupoMedicamento");
    Register<TfCadastrarMedicamento>("acCadastrarMedicamento");
    Register<TfCadastrarConvenio>("acCadastrarConvenio");
    Register<TfCadastrarEspecialidade>("acCadastrarEspecialidade");
    Register<TfCadastrarProfissional>("acCadastrarProfissional");
    Register<TfCadastrarEspecializacao>("acCadastrarEspecializacao");
    Register<TfCadastrarPaciente>("acCadastrarPaciente");
    Register<TfCadastrarModeloAtestado>("acCadastrarModeloAtestado");
    Register<TfCadastrarExame>("acCadastrarExame");
    Register<TfCadastrarUsuario>("acCadastrarUsuario");
    Register<TfAgendar>("acAgendar");
    Register<TfConsultar>("acRealizarConsulta");
    Register<TfAtualizarVersao>("acAtualizarVersao");
    Register<TfEmitirRecibo>("acEmitirRecibo");
    Register<TfRptProfissionalAgenda>("acProfissionalAgenda");
    Register<TfRptPacienteAgenda>("acPacienteAgenda");

    TfAtualizarVersao::CloseChildWindows() = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<TfMain*>(window))
                main->CloseChildWindows();
    };

    TfAgendar::OpenEditor() = OpenAgendaEditor;
    TfRealizarConsulta::OpenDocument() = [](ConsultationDocument document, const ConsultationDocumentValues& values) {
        if (document == ConsultationDocument::Recibo)
            OpenReceiptFromDesk(values);
    };
    TfCadastrarProfissional::WorkingHoursWindow = [](QWidget* owner, const QString& idProfissional,
                                                     const QString& nome) -> QDialog* {
        auto* window = new TfParametrizarProfissional(owner);
        window->edIdProfissional->setText(idProfissional);
        window->edNome->setText(nome);
        return window;
    };
}
