/*
 * Fills the action-window registry and the static hooks through which windows of different areas
 * open one another. Each Register call stores a factory that builds a window of the given type
 * with its default constructor. The hooks it sets are in place only once RegisterProgramWindows
 * has run. They cover the document center's opener, the update window's closing of child windows,
 * the agenda editor and the professional's working hours.
 */
#include "app/programwindows.h"

#include "agenda/appointmenteditor.h"
#include "agenda/tfagendar.h"
#include "agenda/tfconsultar.h"
#include "agenda/tfferiados.h"
#include "agenda/tfparametrizarprofissional.h"
#include "app/actionwindows.h"
#include "app/documentwindows.h"
#include "app/fileopener.h"
#include "app/tfauditoria.h"
#include "app/tfbackuprestore.h"
#include "app/tfhistoricoversoes.h"
#include "app/tfinformacoes.h"
#include "doccenter/tfcentraldocumentos.h"
#include "documents/saveddocumentfiles.h"
#include "notices/tflembretes.h"
#include "app/tflogin.h"
#include "app/tfpreferences.h"
#include "app/tfsobre.h"
#include "app/tfwelcome.h"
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
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <QLineEdit>

namespace {

template <class Window>
void Register(const char* action)
{
    // A captureless lambda, so the factory holds nothing and each call makes a fresh window.
    RegisterActionWindow(QString::fromLatin1(action), [] { return new Window; });
}

// "Central Documentos": the document center, whose documents open with the
// program the system associates with them.
void RegisterDocumentCenter()
{
    Register<TfCentralDocumentos>("acCentralDocumentos");
    // The document center's static opener and describer are set here, outside its own area.
    TfzCentralDocumentos::OpenDocument() = [](const QString& path) {
        // The work folder itself (the tool bar's button) or a document.
        if (QFileInfo(path).isDir())
            return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return OpenWithAssociatedProgram(path);
    };
    TfzCentralDocumentos::DescribeDocuments() = DescribeWorkFolderDocuments;
}

// The preference window and the shell's small windows.
void RegisterShellWindows()
{
    Register<TfPreferences>("acPreferences");
    Register<TfBackupRestore>("acBackupRestore");
    Register<TfSobre>("acSobre");
    Register<TfInformacoes>("acInformacoes");
    Register<TfHistoricoVersoes>("acHistoricoVersoes");
    Register<TfWelcome>("acWelcome");
}

} // namespace

void RegisterProgramWindows()
{
    // Each line binds one action name from the action table to its window type.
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
    Register<TfAuditoria>("acAuditoria");
    Register<TfAgendar>("acAgendar");
    Register<TfConsultar>("acRealizarConsulta");
    Register<TfLembretes>("acLembretes");
    Register<TfFeriados>("acFeriados");
    Register<TfAtualizarVersao>("acAtualizarVersao");
    RegisterDocumentWindows();
    RegisterDocumentCenter();
    RegisterShellWindows();

    // Walks all top-level widgets and asks each main window among them to close its child windows,
    // so the update window reaches every open main window without holding one.
    TfAtualizarVersao::CloseChildWindows() = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<TfMain*>(window))
                main->CloseChildWindows();
    };

    // The agenda gets its appointment editor through this hook.
    TfAgendar::OpenEditor() = OpenAgendaEditor;
    // Creates the dialog owned by the given widget, fills in the professional's number and name,
    // and returns it without showing it.
    TfCadastrarProfissional::WorkingHoursWindow = [](QWidget* owner, const QString& idProfissional,
                                                     const QString& nome) -> QDialog* {
        auto* window = new TfParametrizarProfissional(owner);
        window->edIdProfissional->setText(idProfissional);
        window->edNome->setText(nome);
        return window;
    };
}
