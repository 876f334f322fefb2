/*
 * Maps the names of main-window actions to bundled icon names and turns those names into QIcons.
 * Pictures is a single static table built on first use. ActionIconName reads it, and ActionIcon
 * adds the choice of colour. A name missing from the table gives an empty name and a null icon, so
 * callers need no special case. Several actions share a picture; acFeriados and
 * acProfissionalAgenda both use x-office-calendar.
 */
#include "app/actionicons.h"

#include "forms/bundledicons.h"

#include <QHash>

namespace {

// Action → picture. Breeze has no pill: the medications take its laboratory flask.
const QHash<QString, QString>& Pictures()
{
    // Keys are action object names, and values are picture file names without ".svg". Giving an
    // action a picture takes one entry here; a duplicate key would leave only one of its values in
    // the hash.
    static const QHash<QString, QString> pictures = {
        {u"acCadastrarLocal"_qs, u"go-home"_qs},
        {u"acCadastrarGrupoMedicamento"_qs, u"folder-green"_qs},
        {u"acCadastrarMedicamento"_qs, u"applications-science"_qs},
        {u"acCadastrarConvenio"_qs, u"preferences-security"_qs},
        {u"acCadastrarEspecialidade"_qs, u"applications-education"_qs},
        {u"acCadastrarProfissional"_qs, u"preferences-system-user-sudo"_qs},
        {u"acCadastrarEspecializacao"_qs, u"preferences-desktop-default-applications"_qs},
        {u"acCadastrarPaciente"_qs, u"preferences-desktop-user"_qs},
        {u"acCadastrarModeloAtestado"_qs, u"application-certificate"_qs},
        {u"acCadastrarExame"_qs, u"applications-education-science"_qs},
        {u"acAgendar"_qs, u"office-calendar"_qs},
        {u"acLembretes"_qs, u"internet-mail"_qs},
        {u"acFeriados"_qs, u"x-office-calendar"_qs},
        {u"acRealizarConsulta"_qs, u"preferences-smart-status"_qs},
        {u"acHistoricoPaciente"_qs, u"preferences-log"_qs},
        {u"acEmitirReceita"_qs, u"accessories-text-editor"_qs},
        {u"acSolicitarExame"_qs, u"x-office-document"_qs},
        {u"acEmitirAtestado"_qs, u"application-certificate"_qs},
        {u"acEmitirRecibo"_qs, u"homebank"_qs},
        {u"acProfissionalAgenda"_qs, u"x-office-calendar"_qs},
        {u"acPacienteAgenda"_qs, u"x-office-contact"_qs},
        {u"acListaLigacoes"_qs, u"x-office-contact"_qs},
        {u"acPreferences"_qs, u"preferences-system"_qs},
        {u"acBackupRestore"_qs, u"preferences-system-backup"_qs},
        {u"acCentralDocumentos"_qs, u"internet-mail"_qs},
        {u"acArquivosPDF"_qs, u"application-pdf"_qs},
        {u"acArquivosHTML"_qs, u"text-html"_qs},
        {u"acArquivosXLS"_qs, u"x-office-spreadsheet"_qs},
        {u"acArquivosDOC"_qs, u"x-office-document"_qs},
        {u"acArquivosTXT"_qs, u"text-plain"_qs},
        {u"acArquivosZIP"_qs, u"application-zip"_qs},
        {u"acArquivosTodos"_qs, u"folder-documents"_qs},
        {u"acCadastrarUsuario"_qs, u"system-users"_qs},
        {u"acAuditoria"_qs, u"preferences-security"_qs},
        {u"acLogin"_qs, u"preferences-desktop-user-password"_qs},
        {u"acSair"_qs, u"application-exit"_qs},
        {u"acSobre"_qs, u"help-about"_qs},
        {u"acManualCHM"_qs, u"help-browser"_qs},
        {u"acManualPDF"_qs, u"application-pdf"_qs},
        {u"acInformacoes"_qs, u"dialog-information"_qs},
        {u"acAtualizarVersao"_qs, u"system-software-update"_qs},
        {u"acHistoricoVersoes"_qs, u"preferences-releasenotes"_qs},
        {u"acWelcome"_qs, u"face-smile"_qs},
        {u"WindowCascade"_qs, u"window-duplicate"_qs},
        {u"WindowTileHorizontal"_qs, u"view-split-top-bottom"_qs},
        {u"WindowTileVertical"_qs, u"view-split-left-right"_qs},
    };
    return pictures;
}

// Line drawings are drawn in Breeze's blue, which reads on light and dark styles alike.
const QColor LineColor(0x3d, 0xae, 0xe9);

} // namespace

// QHash::value returns an empty QString for a name not in the table, which is where the empty
// result comes from.
QString ActionIconName(const QString& actionName) { return Pictures().value(actionName); }

QIcon ActionIcon(const QString& actionName)
{
    const QString picture = ActionIconName(actionName);
    if (picture.isEmpty())
        return {};
    // In the table only view-split-top-bottom and view-split-left-right start with this prefix, so
    // only WindowTileHorizontal and WindowTileVertical are drawn in LineColor.
    if (picture.startsWith(u"view-split"))
        return BundledIcon(picture, LineColor);
    return BundledIcon(picture);
}
