/*
 * Builds a browse window on top of TfzFormBar. It has a navigation strip with the search box and
 * four record buttons, a tab widget with a list page and a detail page, and a bottom tool bar. The
 * list page holds the grid, with a filter tab beside it in a splitter. The search column state
 * (prvFieldName, prvFieldIndex, prvFieldWidth, prvOrigin) is set by ChooseSearchColumn from cell
 * clicks, title clicks and drops. CheckSearchText reads it to add a column condition to
 * ColumnFilterText, and RunSearch then re-queries. RefreshQuery composes the SQL, reopens DataSet
 * and rebuilds ColumnsTitles. Navigation, sorting and re-querying do nothing until connectDataSet
 * has supplied a data set.
 */
#include "forms/tfzbrowseform.h"

#include "core/messageservice.h"
#include "forms/portuguesetexts.h"
#include "forms/searchtext.h"
#include "forms/tbzdbgrid.h"

#include <QMenu>
#include <QToolBar>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// Makes a named, margin-free horizontal strip. Callers reach its row layout by casting layout()
// back to QHBoxLayout, as the navigation strip does.
QWidget* Strip(QWidget* parent, const QString& name)
{
    auto* strip = new QWidget(parent);
    strip->setObjectName(name);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    return strip;
}

// True when the container has at least one direct child widget. Its layout is not a widget and is
// not counted, nor are grandchildren, so a strip counts as filled only by controls placed on it
// directly.
bool HoldsControls(const QWidget* container)
{
    return !container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
}

} // namespace

TfzBrowseForm::TfzBrowseForm(const QString& windowName, const QString& listCaption, const QString& detailCaption,
                             QWidget* parent)
    : TfzFormBar(windowName, parent)
{
    // Navigation strip: search box, its caption and the search column, navigator.
    m_navigation = Strip(this, QStringLiteral("pnlNavegacao"));
    m_navigation->setFixedHeight(22);
    auto* navigation = static_cast<QHBoxLayout*>(m_navigation->layout());
    m_search = new QLineEdit(m_navigation);
    m_search->setObjectName(QStringLiteral("edtPesquisa"));
    m_search->setFixedWidth(200);
    // TfzForm::keyPressEvent reads this property and leaves Enter to the box instead of moving
    // focus on, so Enter ends the edit and editingFinished runs the search.
    m_search->setProperty("enterRunsAction", true);
    navigation->addWidget(m_search);
    navigation->addWidget(new QLabel(QStringLiteral(" <-- Pesquisar por   "), m_navigation));
    m_searchLabel = new QLabel(m_navigation);
    m_searchLabel->setObjectName(QStringLiteral("lblPesquisa"));
    QFont bold = m_searchLabel->font();
    bold.setBold(true);
    m_searchLabel->setFont(bold);
    m_searchLabel->setForegroundRole(QPalette::Highlight);
    navigation->addWidget(m_searchLabel);
    navigation->addStretch();
    // The hints are the toolkit's navigator texts, in Portuguese.
    const QList<QPair<QString, QStyle::StandardPixmap>> moves{
        {PortugueseText(QStringLiteral("First record"), StandardTextGroup::NavigatorHint), QStyle::SP_MediaSkipBackward},
        {PortugueseText(QStringLiteral("Prior record"), StandardTextGroup::NavigatorHint), QStyle::SP_MediaSeekBackward},
        {PortugueseText(QStringLiteral("Next record"), StandardTextGroup::NavigatorHint), QStyle::SP_MediaSeekForward},
        {PortugueseText(QStringLiteral("Last record"), StandardTextGroup::NavigatorHint), QStyle::SP_MediaSkipForward}};
    // The index i names the move and is captured by the lambda: 0 is first, 1 prior, 2 next and 3
    // last.
    for (int i = 0; i < moves.size(); ++i) {
        auto* button = new QToolButton(m_navigation);
        button->setIcon(style()->standardIcon(moves.at(i).second));
        button->setToolTip(moves.at(i).first);
        button->setAutoRaise(true);
        navigation->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, i] {
            // Moves only while the query is open and in Browse state, so a record being edited or
            // inserted is never left through these buttons.
            if (!DataSet || !DataSet->isOpen() || DataSet->state() != ::DataSet::State::Browse)
                return;
            // The last-record button fetches all rows before rowCount is read for the last index.
            if (i == 3)
                DataSet->fetchAll();
            const int last = DataSet->rowCount() - 1;
            const int target = i == 0 ? 0 : i == 1 ? DataSet->recNo() - 1 : i == 2 ? DataSet->recNo() + 1 : last;
            // The target is clamped to 0..rowCount-1. With 10 rows, Prior at record 0 gives -1,
            // which becomes 0, and Next at record 9 gives 10, which becomes 9. With no rows the
            // upper bound is qMax(0, -1) = 0.
            DataSet->setRecNo(qBound(0, target, qMax(0, DataSet->rowCount() - 1)));
            m_grid->showCurrentRecord();
        });
    }
    bodyLayout()->addWidget(m_navigation);

    // The two pages.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgcPrincipal"));
    m_listPage = new QWidget(m_pages);
    m_detailPage = new QWidget(m_pages);
    m_pages->addTab(m_listPage, listCaption);
    m_pages->addTab(m_detailPage, detailCaption);
    bodyLayout()->addWidget(m_pages, 1);

    // The list page stacks, top to bottom, the column filter strip, a splitter with the grid above
    // the filter tabs, and the actions strip.
    auto* list = new QVBoxLayout(m_listPage);
    list->setContentsMargins(0, 0, 0, 0);
    m_columnFilterStrip = Strip(m_listPage, QStringLiteral("pnlFiltroColunas"));
    list->addWidget(m_columnFilterStrip);
    auto* splitter = new QSplitter(Qt::Vertical, m_listPage);
    m_grid = new TbzDBGrid(splitter);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setZebrine(true);
    m_grid->SelectColumns = true;
    m_grid->AllowSort = true;
    m_filterTabs = new QTabWidget(splitter);
    m_filterPanel = new QWidget(m_filterTabs);
    m_filterPanel->setObjectName(QStringLiteral("tabFiltros"));
    m_filterTabs->addTab(m_filterPanel, QStringLiteral("Filtros"));
    splitter->addWidget(m_grid);
    splitter->addWidget(m_filterTabs);
    // Only the grid takes extra height when the splitter grows; the filter tabs keep theirs.
    splitter->setStretchFactor(0, 1);
    list->addWidget(splitter, 1);
    m_actionsStrip = Strip(m_listPage, QStringLiteral("pnlAcoes"));
    list->addWidget(m_actionsStrip);

    // Exposed through detailLayout(), so record controls are added below the upper strip.
    m_detailLayout = new QVBoxLayout(m_detailPage);
    m_upperStrip = Strip(m_detailPage, QStringLiteral("pnlSuperior"));
    m_detailLayout->addWidget(m_upperStrip);

    m_bottomBar = new QToolBar(this);
    m_bottomBar->setObjectName(QStringLiteral("ToolBarInferior"));
    bodyLayout()->addWidget(m_bottomBar);

    connect(m_search, &QLineEdit::editingFinished, this, &TfzBrowseForm::RunSearch);
    // Any typed change forgets the refused attempt, so the same column and text may be searched
    // again after an edit.
    connect(m_search, &QLineEdit::textEdited, this, [this] { m_refusedSearch.clear(); });
    connect(m_grid, &TbzDBGrid::titleClicked, this, &TfzBrowseForm::GridTitleClick);
    // A plain cell click chooses that column for searching but leaves focus in the grid.
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        ChooseSearchColumn(index.column());
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // Only the user's moves choose a column; a re-query places the
                // current cell again and must not undo the user's choice.
                if (current.isValid() && previous.isValid() && current.column() != previous.column())
                    ChooseSearchColumn(current.column());
                // Any row change, from the user or a re-query, reaches the subclass hook.
                if (current.row() != previous.row())
                    CurrentRecordChanged();
            });
    // Widths are saved after the grid's column selection changes them.
    connect(m_grid, &TbzDBGrid::afterSelectColumns, this, &TfzForm::SaveColumnWidths);

    // Grid cells can be dropped on the search box, and the search text on the grid.
    m_search->installEventFilter(this);
    m_grid->setAcceptDrops(true);
    m_grid->viewport()->installEventFilter(this);
}

// On the search box, only drags carrying the grid's column format are taken, and a drop passes the
// column number and cell text to DropGridCell. On the grid viewport, every drag event is consumed:
// it is accepted only when it comes from the search box, and that drop runs the search.
bool TfzBrowseForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool dragging = type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
    if (dragging && watched == m_search) {
        auto* drop = static_cast<QDropEvent*>(event);
        // The column number travels as the ColumnMimeType payload and the cell text as the plain
        // text.
        if (drop->mimeData()->hasFormat(TbzDBGrid::ColumnMimeType)) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            if (type == QEvent::Drop)
                DropGridCell(drop->mimeData()->data(TbzDBGrid::ColumnMimeType).toInt(), drop->mimeData()->text());
            // Consuming the event keeps the line edit's own drop handling from also inserting the
            // text at the drop point.
            return true;
        }
    }
    if (dragging && watched == m_grid->viewport()) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() == m_search) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            if (type == QEvent::Drop)
                RunSearch();
        } else {
            drop->ignore();
        }
        // Returning true for ignored drags too keeps the grid's own drop handling out of every
        // drag.
        return true;
    }
    return TfzFormBar::eventFilter(watched, event);
}

void TfzBrowseForm::ShowNoReport() { ShowMessage(QStringLiteral("Não há relatório previsto para a rotina!")); }

void TfzBrowseForm::ShowNoSheet() { ShowMessage(QStringLiteral("Não há planilha prevista para a rotina!")); }

// The text goes in only when the search column now has the cell's field. If ChooseSearchColumn
// refuses the column (tag -1, long text or binary), the earlier choice stays and the box keeps its
// text.
void TfzBrowseForm::DropGridCell(int column, const QString& text)
{
    const FieldDef* field = m_grid->fieldAt(column);
    ChooseSearchColumn(column, true);
    if (field && prvFieldName == field->name)
        m_search->setText(text.trimmed());
}

// Stored for navigation, searching and re-querying, and handed to the grid.
void TfzBrowseForm::connectDataSet(::DataSet* dataSet)
{
    DataSet = dataSet;
    m_grid->setDataSet(dataSet);
}

// Hides each optional area that has no controls of its own, and the bottom bar when it has no
// actions.
void TfzBrowseForm::hideEmptyParts()
{
    m_columnFilterStrip->setVisible(HoldsControls(m_columnFilterStrip));
    m_filterTabs->setVisible(HoldsControls(m_filterPanel));
    m_actionsStrip->setVisible(HoldsControls(m_actionsStrip));
    m_upperStrip->setVisible(HoldsControls(m_upperStrip));
    m_bottomBar->setVisible(!m_bottomBar->actions().isEmpty());
    // Counts the detail page's direct child widgets, leaving out the upper strip while it is
    // empty. The detail tab shows only for more than one: a filled upper strip alone counts 1, as
    // does an empty strip plus one record panel, and both keep the tab hidden.
    int detailControls = 0;
    for (QWidget* child : m_detailPage->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        detailControls += child == m_upperStrip && !HoldsControls(m_upperStrip) ? 0 : 1;
    m_pages->setTabVisible(1, detailControls > 1);
}

void TfzBrowseForm::FormShow()
{
    // Empty parts are hidden before the inherited show steps run.
    hideEmptyParts();
    TfzFormBar::FormShow();
}

void TfzBrowseForm::OpenEmptyQuery()
{
    // EmptyQueryText is appended in place of the column filters and order. The query is left as it
    // is when there is no data set or the whole text is blank.
    const QString text = QueryText + FilterText + EmptyQueryText;
    if (!DataSet || text.trimmed().isEmpty())
        return;
    DataSet->close();
    DataSet->setSql(text);
    DataSet->open();
}

void TfzBrowseForm::RefreshQuery()
{
    if (!DataSet)
        return;
    // OrderByText is a one-time order: when a caller has set it, it is used once and cleared
    // below. Otherwise OrderText, set by the last title click, is used.
    if (OrderByText.isEmpty())
        OrderByText = OrderText;
    DataSet->close();
    DataSet->setSql(ComposeQueryText(QueryText, FilterText, ColumnFilterText, OrderByText));
    OrderByText.clear();
    DataSet->open();

    // ColumnsTitles is rebuilt in visual order, so prvFieldIndex, which is a visual position,
    // indexes it.
    ColumnsTitles.clear();
    QHeaderView* header = m_grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        // Each entry pairs the field name with the header caption; CaptionOfTitle and
        // FieldNameOfTitle read them back.
        ColumnsTitles << ColumnTitleEntry(m_grid->fieldAt(column)->name,
                                          m_grid->model()->headerData(column, Qt::Horizontal).toString());
    }
    // The search column the user chose stays; the first column is taken only
    // when none is chosen yet (or the chosen one is no longer listed).
    const int chosen = m_grid->columnOfField(prvFieldName);
    if (!prvFieldName.isEmpty() && chosen >= 0) {
        // Taken again from the header, since the user may have moved the column since choosing it.
        prvFieldIndex = header->visualIndex(chosen);
        m_searchLabel->setText(CaptionOfTitle(ColumnsTitles.value(prvFieldIndex)));
    } else if (!ColumnsTitles.isEmpty()) {
        // The first visual column, which is not necessarily logical column 0.
        const int column = header->logicalIndex(0);
        prvFieldName = m_grid->fieldAt(column)->name;
        prvFieldWidth = m_grid->columnWidth(column);
        prvFieldIndex = 0;
        prvOrigin = m_grid->fieldAt(column)->origin;
        m_searchLabel->setText(CaptionOfTitle(ColumnsTitles.first()));
    }
    // The reopened query brings a new current record, so the subclass hook runs here as well.
    CurrentRecordChanged();
}

// Refuses columns without a field, tagged -1, or holding long text or binary data, and then
// changes nothing. Otherwise it stores the column's visual position, field name, width and origin,
// shows its caption and empties the box.
void TfzBrowseForm::ChooseSearchColumn(int column, bool focusSearch)
{
    const FieldDef* field = m_grid->fieldAt(column);
    if (!field || m_grid->fieldTag(column) == -1 || field->type == FieldType::LongText
        || field->type == FieldType::Binary)
        return;
    prvFieldIndex = m_grid->horizontalHeader()->visualIndex(column);
    prvFieldName = field->name;
    prvFieldWidth = m_grid->columnWidth(column);
    prvOrigin = field->origin;
    m_searchLabel->setText(CaptionOfTitle(ColumnsTitles.value(prvFieldIndex)));
    m_search->clear();
    if (focusSearch)
        m_search->setFocus(Qt::OtherFocusReason);
}

// A false result stops the search: either the outcome was Calculated, or the text was refused with
// a warning and the box refocused. True lets RunSearch re-query, with a Condition outcome already
// added to ColumnFilterText. There is also no check when no data set exists or the field is not in
// the grid.
bool TfzBrowseForm::CheckSearchText()
{
    if (!DataSet)
        return true;
    if (prvFieldIndex >= 0 && prvFieldIndex < ColumnsTitles.size())
        prvFieldName = FieldNameOfTitle(ColumnsTitles.at(prvFieldIndex));
    const int column = m_grid->columnOfField(prvFieldName);
    const FieldDef* field = m_grid->fieldAt(column);
    if (!field)
        return true;

    const QString text = m_search->text().trimmed();
    m_search->setText(text);
    // The grid's own tag is used when it is non-zero; otherwise one is derived from the field.
    const int tag = m_grid->fieldTag(column) != 0 ? m_grid->fieldTag(column) : SearchTagOf(*field);
    SearchField search = SearchFieldOf(*field, tag);
    search.origin = prvOrigin;
    // The condition uses the expression that selects this field in QueryText.
    search.selectExpression = SelectExpressionOf(QueryText, field->name);
    const SearchCondition result = BuildSearchCondition(text, search, m_searchLabel->text());
    switch (result.outcome) {
    case SearchOutcome::Calculated:
        // No warning here, but RunSearch still records the attempt as refused, so the same text is
        // not searched again until it is edited.
        return false;
    case SearchOutcome::TooShort:
    case SearchOutcome::InvalidArgument:
    case SearchOutcome::Unencodable:
    case SearchOutcome::OutOfRange:
        ShowWarning(result.message());
        m_search->setFocus(Qt::OtherFocusReason);
        return false;
    case SearchOutcome::Condition:
        ColumnFilterText = AddColumnFilter(ColumnFilterText, result.condition);
        break;
    case SearchOutcome::NoCondition:
        break;
    }
    m_searchLabel->setText(CaptionOfTitle(ColumnsTitles.value(prvFieldIndex)));
    return true;
}

void TfzBrowseForm::RunSearch()
{
    // Enter and the focus leaving the box both end an edit: one search, and
    // one message for a text that was refused, until the user changes it.
    const QString text = m_search->text().trimmed();
    // The key joins column and text with a newline: field NOME and text ab give "NOME\nab".
    const QString attempt = prvFieldName + u'\n' + text;
    // A search already running ignores further calls, such as the box losing focus to a warning
    // shown by CheckSearchText. Empty text never searches.
    if (m_searching || text.isEmpty() || attempt == m_refusedSearch)
        return;
    // m_searching returns to false on every exit, including an exception.
    QScopedValueRollback<bool> searching(m_searching, true);
    // Kept so a condition the database rejects can be taken out again.
    const QString previousFilter = ColumnFilterText;
    if (!CheckSearchText()) {
        m_refusedSearch = attempt;
        return;
    }
    try {
        RefreshQuery();
    } catch (const std::exception&) {
        // A condition the database refuses must not stay in the list's query.
        m_refusedSearch = attempt;
        ColumnFilterText = previousFilter;
        RefreshQuery();
        // Rethrown after the list has been reopened with the previous filter, so the caller still
        // sees the error.
        throw;
    }
}

// The label is cleared, but RefreshQuery sets it again whenever a search column is found or titles
// exist.
void TfzBrowseForm::ClearSearch()
{
    m_search->clear();
    m_searchLabel->clear();
    ColumnFilterText.clear();
    RefreshQuery();
}

void TfzBrowseForm::GridTitleClick(int column)
{
    // Nothing happens for a closed or empty query or a column tagged -1.
    if (!DataSet || !DataSet->isOpen() || DataSet->isEmpty() || m_grid->fieldTag(column) == -1)
        return;
    ChooseSearchColumn(column, true);
    if (!m_grid->AllowSort)
        return;
    // The direction follows the grid's last sort type: descending gives " desc " and anything else
    // no text.
    if (m_grid->sortState().lastSortType() == SortType::stDesc)
        m_grid->sortState().setDirection(" desc ", 2);
    else
        m_grid->sortState().setDirection("", 1);
    // The result is, for example, " order by NOME desc " or " order by NOME". It stays in
    // OrderText for later refreshes.
    OrderText = QStringLiteral(" order by ") + m_grid->fieldAt(column)->name + QString::fromLatin1(m_grid->sortState().direction());
    RefreshQuery();
}

QAction* TfzBrowseForm::AddCommand(const CommandText& text, QMenu* menu)
{
    // Caption and hint are read as UTF-8 and the object name as Latin-1.
    auto* action = new QAction(TfzFormBar::ToolImage(text.image), QString::fromUtf8(text.caption), this);
    action->setObjectName(QString::fromLatin1(text.name));
    action->setToolTip(QString::fromUtf8(text.hint));
    action->setShortcut(QKeySequence(text.key));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    toolBar()->addAction(action);
    menu->addAction(action);
    // Added to the window as well, so the WidgetWithChildrenShortcut key works while focus is
    // anywhere inside it.
    addAction(action);
    return action;
}

void TfzBrowseForm::AddCloseCommands(QMenu* menu)
{
    QAction* close = closeAction();
    // Removing and re-adding puts the close button last, after a separator.
    toolBar()->removeAction(close);
    toolBar()->addSeparator();
    toolBar()->addAction(close);
    close->setToolTip(QStringLiteral("Sair (ESC)"));
    auto* menuClose = menu->addAction(QStringLiteral("Sair"), this, &TfzFormBar::btnCloseClick);
    menuClose->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    menuClose->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The menu item is added to the window too, so Alt+F4 works from any focused child.
    addAction(menuClose);
}
