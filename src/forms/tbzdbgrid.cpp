/*
 * Shows a data set's rows in a read-only, single-row-selection table whose header draws its own
 * elided titles and sort arrow. Title clicks advance the grid's SortCycle and raise titleClicked,
 * and the windows read that state to re-query. Column widths are captured just before each model
 * reset and applied again after it. When no widths were ever stored, each column gets an estimate
 * built from its field's type, display format and title. Moving the current cell moves the data
 * set's record while it browses, and a reset moves the cell back to that record. The corner button
 * opens the column chooser, and a dragged cell carries its stored text and its column index.
 */
#include "forms/tbzdbgrid.h"

#include "core/messageservice.h"
#include "forms/gridcelldelegate.h"
#include "forms/tbzcolselectfrm.h"
#include "forms/windowscolor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QHash>
#include <QMimeData>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

// Titles with the sort arrow before the caption of the sorted column.
class SortHeader : public QHeaderView {
public:
    // Sections must be clickable for sectionClicked, which drives titleClick, to fire.
    // Highlighting is off so the current column's title keeps its look.
    explicit SortHeader(TbzDBGrid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
        setTextElideMode(Qt::ElideRight);
    }

protected:
    // Every title is drawn here, so that a title wider than its column ends in
    // "…" whatever the style does with its own labels (some styles only clip).
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        QStyleOptionHeaderV2 option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, logicalIndex);
        option.rect = rect;
        // The caption is taken out of the option so the style draws only the section's frame and
        // background. The text is drawn below and elided here.
        const QString caption = option.text;
        option.text.clear();
        // The arrow appears only when sorting and the indicator are both on and the sort cycle
        // reports it visible for this section: the arrow column, with the counter at 1.
        const bool arrow = m_grid->AllowSort && m_grid->ShowSortIndicator
                           && m_grid->sortState().arrowVisible(logicalIndex);
        if (arrow)
            option.sortIndicator = QStyleOptionHeader::None;   // ours is drawn below
        // Some styles leave an empty clip region behind after a header (they restore
        // "no clipping" as clipping to nothing): the section is drawn in a state of its own.
        painter->save();
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();
        painter->save();
        // Clipping to the section keeps the text and arrow from spilling into neighbouring titles.
        painter->setClipRect(rect);

        QRect textRect = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
        int alignment = option.textAlignment;
        if (arrow) {
            // With the arrow, the text starts after a 2-pixel margin, a gap as wide as the font's
            // height, and 4 more pixels. For example, with a 13-pixel font the caption begins 19
            // pixels in, left-aligned.
            textRect = rect.adjusted(2 + fontMetrics().height() + 4, 0, -2, 0);
            alignment = Qt::AlignLeft | Qt::AlignVCenter;
        } else {
            // Without the arrow, the style's label rect is kept but trimmed to 2 pixels inside
            // each side of the section.
            textRect = textRect.intersected(rect.adjusted(2, 0, -2, 0));
        }
        const QString shown = fontMetrics().elidedText(caption, Qt::ElideRight, textRect.width());
        style()->drawItemText(painter, textRect, alignment, option.palette, isEnabled(), shown, QPalette::ButtonText);
        if (arrow)
            drawArrow(painter, rect);
        painter->restore();
    }

    void drawArrow(QPainter* painter, const QRect& rect) const
    {
        // Ascending points up; descending, or any other state, points down.
        const bool up = m_grid->sortState().lastSortType() == SortType::stAsc;
        const int left = rect.left() + 2;
        // The triangle is 10 by 5 pixels, starts 2 pixels in from the left and has its top 2
        // pixels above the vertical centre, inside the gap left before the caption.
        const int top = rect.center().y() - 2;
        QPainterPath triangle;
        if (up) {
            triangle.moveTo(left, top + 5);
            triangle.lineTo(left + 10, top + 5);
            triangle.lineTo(left + 5, top);
        } else {
            triangle.moveTo(left, top);
            triangle.lineTo(left + 10, top);
            triangle.lineTo(left + 5, top + 5);
        }
        triangle.closeSubpath();
        // An invalid SortArrowColor falls back to the palette's highlight colour.
        const QColor color = m_grid->SortArrowColor.isValid() ? m_grid->SortArrowColor
                                                              : palette().color(QPalette::Highlight);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(triangle, color);
    }

private:
    TbzDBGrid* m_grid;
};

} // namespace

// The model starts without a data set; setDataSet attaches one.
TbzDBGrid::TbzDBGrid(QWidget* parent) : QTableView(parent), m_model(new DataSetModel(nullptr, this))
{
    // The custom header must be installed before the model is set so that it receives the model's
    // columns.
    setHorizontalHeader(new SortHeader(this));
    setItemDelegate(new GridCellDelegate(this));
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of DefaultRowHeight, and the user cannot resize them.
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    verticalHeader()->setMinimumSectionSize(DefaultRowHeight);
    verticalHeader()->setFixedWidth(12);
    horizontalHeader()->setDefaultSectionSize(64);
    // A minimum of 0 lets a column shrink to nothing; applyColumnChoice gives such a column 160
    // when it is shown again.
    horizontalHeader()->setMinimumSectionSize(0);
    setWordWrap(false);
    // A cell can be dragged to the search box.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TbzDBGrid::titleClick);
    // Widths are saved just before each reset, which is a re-query, so the same columns get them
    // back in the modelReset handler.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &TbzDBGrid::rememberWidths);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        // After a reset the current cell is lost, so it is moved back to the data set's record.
        showCurrentRecord();
    });

    // The top-left corner cell opens the column chooser instead of selecting all.
    if (auto* corner = findChild<QAbstractButton*>()) {
        disconnect(corner, SIGNAL(clicked()), this, SLOT(selectAll()));
        connect(corner, &QAbstractButton::clicked, this, [this] {
            // The chooser opens only when SelectColumns is on, the data set is open and both
            // headers are shown.
            if (SelectColumns && dataSet() && dataSet()->isOpen() && horizontalHeader()->isVisible()
                && verticalHeader()->isVisible())
                selectColumns();
        });
    }
}

void TbzDBGrid::setDataSet(DataSet* dataSet)
{
    // The sort state refers to the old data set's columns, so it is cleared before the model
    // switches.
    m_sort.reset();
    m_model->setDataSet(dataSet);
}

int TbzDBGrid::columnOfField(const QString& fieldName) const
{
    // Field names are matched case-insensitively; a name that is not found gives -1.
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (m_model->fieldAt(column)->name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return column;
    return -1;
}

// Keys are upper-cased so that fieldTag finds them whatever the case of the field name.
void TbzDBGrid::setFieldTag(const QString& fieldName, int tag) { m_fieldTags.insert(fieldName.toUpper(), tag); }

int TbzDBGrid::fieldTag(int column) const
{
    const FieldDef* field = fieldAt(column);
    // A column without a field, or a field that has no tag, gives 0.
    return field ? m_fieldTags.value(field->name.toUpper(), 0) : 0;
}

void TbzDBGrid::setZebrine(bool on, const QColor& evenRows)
{
    setAlternatingRowColors(on);
    // An invalid colour falls back to the fixed value passed to ColorFromWindowsValue.
    m_zebraColor = evenRows.isValid() ? evenRows : ColorFromWindowsValue(16775416);
    applyZebraColor();
}

void TbzDBGrid::applyZebraColor()
{
    // With a visual style the even rows take the style's own alternate colour.
    QPalette colors;
    // A fresh palette is set each time, so m_zebraColor applies only while no visual style is
    // active.
    if (!VisualStyleActive())
        colors.setColor(QPalette::AlternateBase, m_zebraColor);
    setPalette(colors);
}

bool TbzDBGrid::event(QEvent* event)
{
    // The base class handles the event first. On an application palette change the zebra palette
    // is built again, so the choice between the style's colour and m_zebraColor is made anew.
    const bool handled = QTableView::event(event);
    if (event->type() == QEvent::ApplicationPaletteChange && m_zebraColor.isValid())
        applyZebraColor();
    return handled;
}

void TbzDBGrid::titleClick(int column)
{
    // Clicks are ignored without a data set, on a column without a field, or on a column tagged
    // -1, which stays out of sorting.
    if (!dataSet() || !fieldAt(column) || fieldTag(column) == -1)
        return;
    m_sort.click(column);
    // The header viewport is repainted so the arrow follows the new column or state.
    horizontalHeader()->viewport()->update();
    emit titleClicked(column);
}

QList<int> TbzDBGrid::columnWidths() const
{
    QList<int> widths;
    for (int column = 0; column < m_model->columnCount(); ++column)
        widths << (isColumnHidden(column) ? -1 : columnWidth(column));
    return widths;
}

void TbzDBGrid::setColumnWidths(const QList<int>& widths)
{
    // The flag makes every later reset apply these widths instead of the natural ones.
    m_widths = widths;
    m_hasWidths = true;
    applyWidths();
}

void TbzDBGrid::rememberWidths()
{
    // An empty model has nothing to remember, so the widths captured earlier are kept.
    if (m_model->columnCount() > 0) {
        m_widths = columnWidths();
        m_hasWidths = true;
    }
}

namespace {

// A first width for a column nobody has sized yet: room for its title and for a
// typical value of its field.
int NaturalWidth(const FieldDef* field, const QFontMetrics& metrics)
{
    if (!field)
        return 100;
    int content = 100;
    switch (field->type) {
    case FieldType::Integer:
    case FieldType::SmallInt: content = metrics.horizontalAdvance(QStringLiteral("0000000")); break;
    case FieldType::Float: content = metrics.horizontalAdvance(QStringLiteral("000.000,00")); break;
    case FieldType::Date: content = metrics.horizontalAdvance(QStringLiteral("00/00/0000")); break;
    case FieldType::DateTime: content = metrics.horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")); break;
    case FieldType::LongText: content = 240; break;
    case FieldType::Boolean: content = 24; break;
    case FieldType::Binary: content = 64; break;
    // A text column gets the average character width times its size held between 4 and 40. Size 0,
    // meaning no size of its own, counts as 4 characters.
    case FieldType::Text: content = metrics.averageCharWidth() * qBound(4, field->size, 40); break;
    }
    // Values shown in a mask's shape are wider than their stored digits.
    static const QHash<QString, QString> shapes{{QStringLiteral("CPF"), QStringLiteral("000.000.000-00")},
                                                {QStringLiteral("CNPJ"), QStringLiteral("00.000.000/0000-00")},
                                                {QStringLiteral("CGC"), QStringLiteral("00.000.000/0000-00")},
                                                {QStringLiteral("FONE"), QStringLiteral("(00) 00000-0000")},
                                                {QStringLiteral("FONE9"), QStringLiteral("(00) 00000-0000")},
                                                {QStringLiteral("CEP"), QStringLiteral("00000-000")}};
    // Display formats are matched upper-cased, and any format not in the table leaves the content
    // width unchanged.
    const QString shape = shapes.value(field->displayFormat.toUpper());
    if (!shape.isEmpty())
        content = qMax(content, metrics.horizontalAdvance(shape));
    const int title = metrics.horizontalAdvance(field->displayLabel());
    // The wider of the title and the content, plus 16 pixels of padding, held between 50 and 340.
    // For example, a 60-pixel title over 70-pixel content gives 86.
    return qBound(50, qMax(content, title) + 16, 340);
}

} // namespace

int TbzDBGrid::naturalWidth(int column) const { return NaturalWidth(m_model->fieldAt(column), fontMetrics()); }

void TbzDBGrid::applyWidths()
{
    // Until widths are stored or remembered, every column gets its natural width, and this branch
    // hides none.
    if (!m_hasWidths) {
        for (int column = 0; column < m_model->columnCount(); ++column)
            setColumnWidth(column, NaturalWidth(m_model->fieldAt(column), fontMetrics()));
        return;
    }
    for (int column = 0; column < m_model->columnCount(); ++column) {
        // A column beyond the stored list gets 160. A stored -1 hides the column and leaves its
        // width untouched, while any other value also shows it again.
        const int width = column < m_widths.size() ? m_widths.at(column) : 160;
        setColumnHidden(column, width == -1);
        if (width >= 0)
            setColumnWidth(column, width);
    }
}

void TbzDBGrid::selectColumns()
{
    // The before and after signals bracket the chooser whether or not its marks are applied.
    emit beforeSelectColumns();
    QList<TbzColSelectFrm::Row> rows;
    for (int column = 0; column < m_model->columnCount(); ++column)
        rows << TbzColSelectFrm::Row{m_model->fieldAt(column)->name, !isColumnHidden(column), true};
    TbzColSelectFrm chooser(rows, this);
    // The chooser is centred on the grid's screen rather than on the grid.
    if (QScreen* screen = this->screen())
        chooser.move(screen->geometry().center() - chooser.rect().center());
    chooser.exec();
    // ESC leaves the columns as they were; any other way of closing applies the marks.
    if (!chooser.escaped())
        applyColumnChoice(chooser.checks());
    emit afterSelectColumns();
}

bool TbzDBGrid::applyColumnChoice(const QList<bool>& checks)
{
    // An empty list, or one with no mark set, is refused with the warning and changes nothing.
    if (!checks.contains(true)) {
        ShowWarning(QStringLiteral("Não se pode ocultar todas as colunas!"));
        return false;
    }
    // Only columns that have both a model column and a mark are touched, and extra marks are
    // ignored.
    for (int column = 0; column < m_model->columnCount() && column < checks.size(); ++column) {
        const bool wasHidden = isColumnHidden(column);
        setColumnHidden(column, !checks.at(column));
        // A column shown again with zero width would stay invisible, so it gets 160.
        if (wasHidden && checks.at(column) && columnWidth(column) <= 0)
            setColumnWidth(column, 160);
    }
    return true;
}

void TbzDBGrid::showCurrentRecord()
{
    DataSet* data = dataSet();
    // Nothing moves without a data set or when its record number falls outside the model's rows.
    if (!data || data->recNo() < 0 || data->recNo() >= m_model->rowCount())
        return;
    // The current column is kept, or column 0 when there is none, and moved right past hidden
    // columns to the first visible one.
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    while (column < m_model->columnCount() && isColumnHidden(column))
        ++column;
    // When that column and every column to its right are hidden, the cell is not moved.
    if (column >= m_model->columnCount())
        return;
    const QModelIndex target = m_model->index(data->recNo(), column);
    if (target != currentIndex())
        setCurrentIndex(target);
    scrollTo(target);
}

const char* const TbzDBGrid::ColumnMimeType = "application/x-quelvo-grid-column";

void TbzDBGrid::startDrag(Qt::DropActions)
{
    // The current cell is dragged. The supported-actions argument is ignored and only copy is
    // offered.
    const QModelIndex cell = currentIndex();
    if (!cell.isValid())
        return;
    auto* data = new QMimeData;
    // The text as stored (a CPF's digits, not its shape), so a search on it finds the row.
    const FieldDef* field = fieldAt(cell.column());
    data->setText(field ? DataSetModel::DisplayText(*field, cell.data(Qt::EditRole)) : cell.data().toString());
    // The column index travels as decimal text under the grid's own MIME type, next to the plain
    // text.
    data->setData(ColumnMimeType, QByteArray::number(cell.column()));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // QDrag takes ownership of the mime data, and exec blocks until the drop or cancel.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void TbzDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // A cell move changes the data set's record only while it browses and only when the row
    // differs. This way the moves made by showCurrentRecord do not write the record back.
    if (current.isValid() && dataSet() && dataSet()->state() == DataSet::State::Browse
        && dataSet()->recNo() != current.row())
        dataSet()->setRecNo(current.row());
}
