/*
 * Holds a fixed English-to-Portuguese table of standard texts and looks texts up in it, by group
 * or across the whole table, with the first match winning. PortugueseTexts is a QTranslator that
 * answers only Qt's standard-button contexts. It maps Qt's button texts through a short alias list
 * onto the table's dialog and message buttons. InstallPortugueseTexts installs Qt's Brazilian
 * catalogue and then this translator, so the table is consulted first and Qt's catalogue covers
 * the rest.
 */
#include "forms/portuguesetexts.h"

#include <QLibraryInfo>
#include <QLocale>

namespace {

using G = StandardTextGroup;

// Order matters because lookups return the first match: "Confirm" is both a caption and a
// navigator hint, so PortugueseText("Confirm") gives "Confirmação", while asking the NavigatorHint
// group gives "Confirmar".
const QList<StandardText> table = {
    {G::Caption, "Warning", "Aviso"},
    {G::Caption, "Error", "Erro"},
    {G::Caption, "Information", "Informação"},
    {G::Caption, "Confirm", "Confirmação"},

    {G::MessageButton, "OK", "OK"},
    {G::MessageButton, "Cancel", "Cancelar"},
    {G::MessageButton, "&Yes", "&Sim"},
    {G::MessageButton, "&No", "&Não"},
    {G::MessageButton, "&Help", "&Ajuda"},
    {G::MessageButton, "&Close", "&Fechar"},
    {G::MessageButton, "&Ignore", "&Ignorar"},
    {G::MessageButton, "&Retry", "&Repetir"},
    {G::MessageButton, "Abort", "Abortar"},
    {G::MessageButton, "&All", "&Todos"},

    {G::DialogButton, "&Yes", "&Sim"},
    {G::DialogButton, "&No", "&Não"},
    {G::DialogButton, "OK", "OK"},
    {G::DialogButton, "Cancel", "Cancelar"},
    {G::DialogButton, "&Help", "&Ajuda"},
    {G::DialogButton, "&Abort", "&Abortar"},
    {G::DialogButton, "&Retry", "&Repetir"},
    {G::DialogButton, "&Ignore", "&Ignorar"},
    {G::DialogButton, "&All", "&Todos"},
    {G::DialogButton, "N&o to All", "N&ão para Todos"},
    {G::DialogButton, "Yes to &All", "Sim para &Todos"},
    {G::DialogButton, "&Close", "&Fechar"},

    {G::Help, "No help available", "Sem ajuda disponível"},
    {G::Help, "Help", "Ajudar"},

    {G::NavigatorHint, "First record", "Primeiro registro"},
    {G::NavigatorHint, "Prior record", "Registro anterior"},
    {G::NavigatorHint, "Next record", "Registro posterior"},
    {G::NavigatorHint, "Last record", "Último registro"},
    {G::NavigatorHint, "Insert record", "Inserir registro"},
    {G::NavigatorHint, "Delete record", "Excluir registro"},
    {G::NavigatorHint, "Edit record", "Editar registro"},
    {G::NavigatorHint, "Post edit", "Salvar edição"},
    {G::NavigatorHint, "Cancel edit", "Cancelar edição"},
    {G::NavigatorHint, "Confirm", "Confirmar"},
    {G::NavigatorHint, "Refresh data", "Atualizar dados"},
    {G::NavigatorHint, "Apply updates", "Aplicar alterações"},
    {G::NavigatorHint, "Cancel updates", "Cancelar alterações"},

    {G::DataControl, "Delete record?", "Excluir o registro?"},
    {G::DataControl, "Delete all selected records?", "Excluir todos os registros selecionados?"},
    {G::DataControl, "Operation not allowed in a DBCtrlGrid", "Operação não permitida em um DBCtrlGrid"},
    {G::DataControl, "Control cannot be used in a DBCtrlGrid", "Controle não pode ser usado em um DBCtrlGrid"},
    {G::DataControl, "Property already defined by lookup field", "Propriedade já definida em campo lookup"},
    {G::DataControl, "Grid requested to display more than 256 columns", "Grade solicitada para exibir mais 256 colunas"},
    {G::DataControl, "Remote Login", "Login Remoto"},
    {G::DataControl, "Data Bindings...", "Data Bindings..."},
};

// Qt names some standard buttons without the accelerator our table gives them
// (and the GNOME theme with one where ours has none): the button they stand for.
struct ButtonAlias {
    const char* qtText;
    const char* tableText;
};

// For example, "Help" is looked up as "&Help" and gives "&Ajuda", and "&OK" is looked up as "OK".
const ButtonAlias buttonAliases[] = {
    {"Help", "&Help"},   {"Close", "&Close"}, {"Retry", "&Retry"},
    {"Ignore", "&Ignore"}, {"&OK", "OK"},     {"&Cancel", "Cancel"},
};

// Contexts in which Qt asks for the texts of its standard buttons.
bool IsStandardButtonContext(const char* context)
{
    const QLatin1String name(context);
    return name == QLatin1String("QPlatformTheme") || name == QLatin1String("QGnomeTheme")
        || name == QLatin1String("QDialogButtonBox") || name == QLatin1String("QMessageBox");
}

const StandardText* Find(const QString& english, const StandardTextGroup* group)
{
    for (const StandardText& entry : table) {
        // A null group matches every group; the English text must match exactly, ampersands and
        // case included.
        if ((!group || entry.group == *group) && english == QLatin1String(entry.english))
            return &entry;
    }
    return nullptr;
}

QString StandardButtonText(const char* qtText)
{
    QString english = QString::fromUtf8(qtText);
    // At most one alias applies; texts without one are looked up as Qt gave them.
    for (const ButtonAlias& alias : buttonAliases) {
        if (english == QLatin1String(alias.qtText)) {
            english = QLatin1String(alias.tableText);
            break;
        }
    }
    // Dialog buttons are searched before message buttons. "Abort", present only among the message
    // buttons, still gives "Abortar", and "&Abort" comes from the dialog buttons.
    for (const StandardTextGroup group : {G::DialogButton, G::MessageButton}) {
        if (const StandardText* entry = Find(english, &group))
            return QString::fromUtf8(entry->portuguese);
    }
    return {};
}

} // namespace

const QList<StandardText>& PortugueseTable() { return table; }

QString PortugueseText(const QString& english)
{
    const StandardText* entry = Find(english, nullptr);
    return entry ? QString::fromUtf8(entry->portuguese) : english;
}

QString PortugueseText(const QString& english, StandardTextGroup group)
{
    const StandardText* entry = Find(english, &group);
    return entry ? QString::fromUtf8(entry->portuguese) : english;
}

PortugueseTexts::PortugueseTexts(QObject* parent) : QTranslator(parent) {}

// The disambiguation and plural count are ignored, so every variant of a button text gets the same
// answer.
QString PortugueseTexts::translate(const char* context, const char* sourceText,
                                   const char* /*disambiguation*/, int /*n*/) const
{
    // Other contexts, and calls without a context or text, get a null answer and are left to Qt's
    // catalogue.
    if (!context || !sourceText || !IsStandardButtonContext(context))
        return {};
    // A null result lets the next translator (Qt's own catalogue) answer.
    return StandardButtonText(sourceText);
}

void InstallPortugueseTexts(QCoreApplication& application)
{
    // The PortugueseTexts object is parented to the application, so finding it among the direct
    // children means this already ran.
    if (application.findChild<PortugueseTexts*>(QString(), Qt::FindDirectChildrenOnly))
        return;

    // Translators installed later are asked first: Qt's catalogue goes in before ours.
    auto* qtTexts = new QTranslator(&application);
    // Looks in Qt's translations directory for the qtbase catalogue of Brazilian Portuguese,
    // trying the locale's name variants joined by "_"; a catalogue that fails to load is deleted
    // rather than installed.
    if (qtTexts->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
    else
        delete qtTexts;

    // Parented to the application, so it lives as long as the application does.
    QCoreApplication::installTranslator(new PortugueseTexts(&application));
}
