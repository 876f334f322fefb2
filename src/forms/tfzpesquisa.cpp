/*
 * Builds a modal pick list over one query of a data module that each window owns. The constructor
 * adds refresh, report and sheet commands to the tool bar and the hidden menu, then binds the grid
 * to the query. On each activation the query text is built from the module's select text, the
 * key's base condition and its order. Tags hide or disable the commands, and they are applied
 * again on every show. An optional "include new" command opens a register and, when it returns a
 * key, searches for that key and closes on it.
 */
#include "forms/tfzpesquisa.h"

#include "core/messageservice.h"
#include "data/tfdac.h"
#include "forms/tbzdbgrid.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

namespace {

// Entries are indexed by the Command enum. Their order must stay Refresh, Report, Sheet to match
// the handler array and m_commands.
const TfzBrowseForm::CommandText Commands[] = {
    {"Atualizar (F7)", "Atualizar", Qt::Key_F7, 9, "btnRefresh"},
    {"Relatório (F9)", "Relatório", Qt::Key_F9, 10, "btnReport"},
    {"Planilha (F10)", "Planilha", Qt::Key_F10, 11, "btnSheet"},
};

} // namespace

TfzPesquisa::TfzPesquisa(const QString& windowName, const QString& caption, ::DataSet TfDAC::*query,
                         const QString& keyColumn, QWidget* parent)
    : TfzBrowseForm(windowName, QStringLiteral("Lista"), QStringLiteral("Detalhe"), parent),
      m_keyColumn(keyColumn),
      m_baseCondition(QStringLiteral(" where %1 is not null ").arg(keyColumn)),
      m_baseOrder(QStringLiteral(" order by %1 ").arg(keyColumn))
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    searchColumnLabel()->clear();

    m_menu = new QMenu(QStringLiteral("Opções"), this);
    using Handler = void (TfzPesquisa::*)();
    const Handler handlers[] = {&TfzPesquisa::btnRefreshClick, &TfzPesquisa::btnReportClick,
                                &TfzPesquisa::btnSheetClick};
    // The separator goes in before Report, so Report and Sheet form a group apart from Refresh.
    // applyCommandTags hides the separator when both of them are hidden.
    for (int i = 0; i < CommandCount; ++i) {
        if (i == Report)
            m_reportSpacer = toolBar()->addSeparator();
        QAction* action = AddCommand(Commands[i], m_menu);
        connect(action, &QAction::triggered, this, handlers[i]);
        m_commands[i] = action;
    }
    AddCloseCommands(m_menu);

    // Report and sheet start hidden. A derived window shows them by setting their tag to any value
    // other than -9.
    setCommandTag(Report, -9);
    setCommandTag(Sheet, -9);
    pages()->setCurrentIndex(0);
    grid()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this] { this->close(); });

    // Each search window has its own data module, and so its own connection.
    m_module = std::make_unique<TfDAC>();
    connectDataSet(&(m_module.get()->*query));
}

TfzPesquisa::~TfzPesquisa()
{
    // The grid lets go of the query before the module that owns it goes.
    connectDataSet(nullptr);
}

QString TfzPesquisa::ChosenKey() const
{
    // Returns empty when there is no data set, when it is closed or empty, or when no row is
    // current (recNo below 0).
    if (!DataSet || !DataSet->isOpen() || DataSet->isEmpty() || DataSet->recNo() < 0)
        return QString();
    return DataSet->fieldValue(m_keyColumn).toString();
}

void TfzPesquisa::setCommandTag(Command which, int tag)
{
    m_commandTags[which] = tag;
    applyCommandTags();
}

void TfzPesquisa::applyCommandTags()
{
    for (int i = 0; i < CommandCount; ++i) {
        // The tags are checked separately: -9 hides the command but leaves it enabled, -1 disables
        // it but leaves it visible, and any other value shows it enabled.
        m_commands[i]->setVisible(m_commandTags[i] != -9);
        m_commands[i]->setEnabled(m_commandTags[i] != -1);
    }
    m_reportSpacer->setVisible(m_commands[Report]->isVisible() || m_commands[Sheet]->isVisible());
}

bool TfzPesquisa::runnable(Command which) const
{
    // The click handlers are public slots and can be called directly, so they check this state
    // again before acting.
    return m_commands[which]->isEnabled() && m_commands[which]->isVisible();
}

void TfzPesquisa::btnRefreshClick()
{
    if (!runnable(Refresh))
        return;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    ClearSearch();
}

void TfzPesquisa::btnReportClick()
{
    if (runnable(Report))
        ShowNoReport();
}

void TfzPesquisa::btnSheetClick()
{
    if (runnable(Sheet))
        ShowNoSheet();
}

void TfzPesquisa::setNewRowWindow(NewRowWindow window)
{
    // Each call replaces the callback, but the action is created only on the first call, so the
    // command is never duplicated.
    m_newRowWindow = std::move(window);
    if (m_newRow)
        return;
    static const CommandText text{"Incluir um novo registro (F2)", "Incluir Novo", Qt::Key_F2, 2, "btnIncluirNovo"};
    m_newRow = AddCommand(text, m_menu);
    // Before the refresh, where a user looks for it first.
    toolBar()->removeAction(m_newRow);
    toolBar()->insertAction(m_commands[Refresh], m_newRow);
    connect(m_newRow, &QAction::triggered, this, &TfzPesquisa::btnIncluirNovoClick);
}

void TfzPesquisa::btnIncluirNovoClick()
{
    if (!m_newRowWindow)
        return;
    // The callback opens the register modally. An empty key means nothing was added, and the
    // search is left untouched.
    const QString key = m_newRowWindow(this);
    if (key.isEmpty())
        return;
    // The new row, alone in the list, is the choice.
    ClearSearch();
    ChooseSearchColumn(grid()->columnOfField(m_keyColumn));
    searchBox()->setText(QStringLiteral("=") + key);
    RunSearch();
    // If the key search leaves another row current, or none, the window stays open for the user to
    // choose.
    if (ChosenKey() == key)
        close();
}

void TfzPesquisa::FormShow()
{
    // Base show steps run first, then the tags are applied again. Resetting NoActivate lets the
    // next activation rebuild the query state.
    TfzBrowseForm::FormShow();
    applyCommandTags();
    NoActivate = false;
    m_menu->setTitle(windowTitle());
}

void TfzPesquisa::FormActivate()
{
    // With NoActivate set, the query text, filter, order and search are left as they are, and only
    // the base activation runs.
    if (NoActivate) {
        TfzBrowseForm::FormActivate();
        return;
    }
    // The query text is built only while it is empty, so text that is already set is kept. For key
    // column CODIGO the tail is "\r\n where CODIGO is not null ".
    if (QueryText.isEmpty() && DataSet)
        QueryText = m_module->GetSelectText(DataSet->name()) + QStringLiteral("\r\n") + m_baseCondition;
    FilterText.clear();
    OrderText = m_baseOrder;
    TfzBrowseForm::FormActivate();
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    ClearSearch();
}

void TfzPesquisa::FormClose()
{
    // The query stays open on the chosen row: the caller reads it after the modal call.
    ColumnsTitles.clear();
    TfzBrowseForm::FormClose();
}

bool TfzPesquisa::FormKeyDown(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    // LastKey is set before close(), so the modal caller sees 27. Only ESC is consumed; other keys
    // return false and go on through normal handling.
    LastKey = 27;
    close();
    return true;
}
