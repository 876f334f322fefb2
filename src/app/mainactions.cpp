/*
 * Holds the main window's action table and the menu, tool bar and group bar layouts as
 * function-local statics. Each is built once on first call and never changed, so references and
 * pointers into them stay valid. Actions are looked up by name, and the menus and the group bar
 * list only names. The first five menus reuse the group bar's groups, so editing a group changes
 * both places.
 */
#include "app/mainactions.h"

namespace {

// Tab, Modal and Command use the caption as the hint too, while the two helpers below take their
// hint separately or leave it empty.
MainActionDef Tab(const char* name, const QString& caption)
{
    return {QString::fromLatin1(name), caption, caption, ActionKind::Tab, {}, {}};
}

MainActionDef Modal(const char* name, const QString& caption)
{
    return {QString::fromLatin1(name), caption, caption, ActionKind::Modal, {}, {}};
}

MainActionDef Command(const char* name, const QString& caption)
{
    return {QString::fromLatin1(name), caption, caption, ActionKind::Command, {}, {}};
}

// The caption here is a short word such as "pdf" and the hint stays empty. The filter description
// and the patterns are kept apart, so the patterns matched need not be the ones written in the
// description.
MainActionDef OpenFile(const char* name, const char* caption, const char* filter, QStringList patterns)
{
    return {QString::fromLatin1(name), QString::fromLatin1(caption), QString(), ActionKind::OpenFile,
            QString::fromLatin1(filter), std::move(patterns)};
}

// Arrange actions carry a hint distinct from their caption.
MainActionDef Arrange(const char* name, const char* caption, const char* hint)
{
    return {QString::fromLatin1(name), QString::fromLatin1(caption), QString::fromLatin1(hint),
            ActionKind::Arrange, {}, {}};
}

} // namespace

const QList<MainActionDef>& MainActions()
{
    // This order is the order of MainActions(). FindMainAction returns the first entry with a
    // name, so a name listed twice would leave its later entry unreachable by name.
    static const QList<MainActionDef> actions = {
        Tab("acCadastrarLocal", u"Local"_qs),
        Tab("acCadastrarGrupoMedicamento", u"Grupos de Medicamentos"_qs),
        Tab("acCadastrarMedicamento", u"Medicamentos"_qs),
        Tab("acCadastrarConvenio", u"Convênios"_qs),
        Tab("acCadastrarEspecialidade", u"Especialidades"_qs),
        Tab("acCadastrarProfissional", u"Profissionais"_qs),
        Tab("acCadastrarEspecializacao", u"Especializações"_qs),
        Tab("acCadastrarPaciente", u"Pacientes"_qs),
        Tab("acCadastrarModeloAtestado", u"Modelos de Atestado"_qs),
        Tab("acCadastrarExame", u"Exames"_qs),
        Tab("acAgendar", u" Agendar Consultas"_qs),
        Tab("acLembretes", u"Lembretes"_qs),
        Tab("acFeriados", u"Feriados"_qs),
        Tab("acRealizarConsulta", u"Realizar Consultas"_qs),
        Tab("acHistoricoPaciente", u"Histórico de Pacientes"_qs),
        Tab("acEmitirReceita", u"Emitir Receitas"_qs),
        Tab("acSolicitarExame", u"Solicitar Exames"_qs),
        Tab("acEmitirAtestado", u"Emitir Atestados"_qs),
        Tab("acEmitirRecibo", u"Emitir Recibos"_qs),
        Tab("acProfissionalAgenda", u"Profissional/Agenda"_qs),
        Tab("acPacienteAgenda", u"Paciente/Agenda"_qs),
        Tab("acListaLigacoes", u"Lista de Ligações"_qs),
        Modal("acPreferences", u"Preferências"_qs),
        Command("acBackupRestore", u"Backup/Restore"_qs),
        Tab("acCentralDocumentos", u"Central Documentos"_qs),
        OpenFile("acArquivosPDF", "pdf", "Arquivos PDF (*.pdf)", {u"*.pdf"_qs}),
        OpenFile("acArquivosHTML", "html", "Arquivos HTML (*.html;*.htm)", {u"*.html"_qs, u"*.htm"_qs}),
        OpenFile("acArquivosXLS", "xls", "Arquivos XLS (*.xlsX;*.xls)", {u"*.xlsx"_qs, u"*.xls"_qs}),
        OpenFile("acArquivosDOC", "doc", "Arquivos Word (*.docx;*.doc;*.rtf)",
                 {u"*.docx"_qs, u"*.doc"_qs, u"*.rtf"_qs}),
        OpenFile("acArquivosTXT", "txt", "Arquivos TXT (*.txt)", {u"*.txt"_qs}),
        OpenFile("acArquivosZIP", "zip", "Arquivos ZIP (*.zip)", {u"*.zip"_qs}),
        // "*.*" means every file; here names need not hold a dot.
        OpenFile("acArquivosTodos", "Todos", "Todos (*.*)", {u"*"_qs}),
        Tab("acCadastrarUsuario", u"Cadastrar Usuários"_qs),
        Tab("acAuditoria", u"Auditoria"_qs),
        Command("acLogin", u"Login"_qs),
        Command("acSair", u"Sair"_qs),
        Modal("acSobre", u"Sobre"_qs),
        Command("acManualCHM", u"Manual CHM"_qs),
        Command("acManualPDF", u"Manual PDF"_qs),
        Tab("acInformacoes", u"Informações"_qs),
        Modal("acAtualizarVersao", u"Atualizar Versão (verificar atualizações)"_qs),
        Tab("acHistoricoVersoes", u"Histórico de Versões"_qs),
        {u"acWelcome"_qs, u"Bem-vindo"_qs, u"Bem-vindo"_qs, ActionKind::Shown, {}, {}},
        Arrange("WindowCascade", "Arranjo Cascata", "Cascade"),
        Arrange("WindowTileHorizontal", "Arranjo Horizontal", "Tile Horizontal"),
        Arrange("WindowTileVertical", "Arranjo Vertical", "Tile Vertical"),
    };
    return actions;
}

const MainActionDef* FindMainAction(const QString& name)
{
    // A linear scan. The returned pointer refers into the static table and stays valid for the
    // program's life; an unknown name gives nullptr.
    for (const MainActionDef& action : MainActions())
        if (action.name == name)
            return &action;
    return nullptr;
}

const QList<GroupSpec>& GroupBarGroups()
{
    // Each group's name is the key prefix of the group bar state; for example, RzGroup2 gives
    // RzGroup2Opened. The action lists hold names from MainActions().
    static const QList<GroupSpec> groups = {
        {u"RzGroup1"_qs, u"Cadastro"_qs,
         {u"acCadastrarLocal"_qs, u"acCadastrarGrupoMedicamento"_qs, u"acCadastrarMedicamento"_qs,
          u"acCadastrarConvenio"_qs, u"acCadastrarEspecialidade"_qs, u"acCadastrarProfissional"_qs,
          u"acCadastrarEspecializacao"_qs, u"acCadastrarPaciente"_qs, u"acCadastrarModeloAtestado"_qs,
          u"acCadastrarExame"_qs}},
        {u"RzGroup2"_qs, u"Agenda"_qs, {u"acAgendar"_qs, u"acLembretes"_qs, u"acFeriados"_qs}},
        {u"RzGroup3"_qs, u"Consulta"_qs, {u"acRealizarConsulta"_qs, u"acHistoricoPaciente"_qs}},
        {u"RzGroup4"_qs, u"Emissão"_qs,
         {u"acEmitirReceita"_qs, u"acSolicitarExame"_qs, u"acEmitirAtestado"_qs, u"acEmitirRecibo"_qs}},
        {u"RzGroup5"_qs, u"Relatórios"_qs, {u"acProfissionalAgenda"_qs, u"acPacienteAgenda"_qs, u"acListaLigacoes"_qs}},
    };
    return groups;
}

const QList<MainMenuSpec>& MainMenus()
{
    // A lambda builds the list on first call so it can read GroupBarGroups(). Indices 0 to 4 rely
    // on that list keeping its five groups in this order.
    static const QList<MainMenuSpec> menus = [] {
        const QList<GroupSpec>& groups = GroupBarGroups();
        QList<MainMenuSpec> list;
        // Only the Agenda menu starts with a separator line before its group's actions; the other
        // group menus copy their lists as they are.
        list << MainMenuSpec{groups[0].caption, groups[0].actions}
             << MainMenuSpec{groups[1].caption, QStringList{MenuSeparator} + groups[1].actions}
             << MainMenuSpec{groups[2].caption, groups[2].actions}
             << MainMenuSpec{groups[3].caption, groups[3].actions}
             << MainMenuSpec{groups[4].caption, groups[4].actions}
             << MainMenuSpec{u"Ferramentas"_qs, {u"acPreferences"_qs, u"acBackupRestore"_qs}}
             << MainMenuSpec{u"Documentos"_qs,
                             {u"acCentralDocumentos"_qs, u"acArquivosPDF"_qs, u"acArquivosHTML"_qs,
                              u"acArquivosXLS"_qs, u"acArquivosDOC"_qs, u"acArquivosTXT"_qs,
                              u"acArquivosZIP"_qs, u"acArquivosTodos"_qs}}
             << MainMenuSpec{u"Sistema"_qs, {u"acCadastrarUsuario"_qs, u"acAuditoria"_qs, u"acLogin"_qs, u"acSair"_qs}}
             << MainMenuSpec{ThemeMenuCaption, {}}
             << MainMenuSpec{u"Ajuda"_qs,
                             {u"acSobre"_qs, u"acManualCHM"_qs, u"acManualPDF"_qs, u"acInformacoes"_qs,
                              u"acAtualizarVersao"_qs, u"acHistoricoVersoes"_qs, u"acWelcome"_qs}}
             << MainMenuSpec{u"Janelas"_qs,
                             {u"WindowCascade"_qs, u"WindowTileHorizontal"_qs, u"WindowTileVertical"_qs}};
        return list;
    }();
    return menus;
}

const QStringList& ToolBarActions()
{
    // The tool bar buttons in order, by action name.
    static const QStringList names = {u"acPreferences"_qs, u"acBackupRestore"_qs, u"acCentralDocumentos"_qs,
                                      u"acAtualizarVersao"_qs};
    return names;
}

// For an action of another kind the description and patterns are empty, and the result is just "
// ()".
QString OpenFileDialogFilter(const MainActionDef& action)
{
    return action.fileFilter + QStringLiteral(" (") + action.patterns.join(u' ') + QLatin1Char(')');
}
