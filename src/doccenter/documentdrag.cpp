/*
 * DocumentList shows file names with an optional description column, and when its items are
 * dragged it packs their names into one private MIME format. DocumentDropTarget is installed as an
 * event filter, accepts only that format and hands the decoded names to its callback.
 * SetDescriptions must run after the items are filled, because it measures their names to size the
 * name column, which the delegate reads through NameColumnWidth on every paint. DocumentsData and
 * DocumentsIn are the two halves of the format: the names joined by line feeds, as UTF-8.
 */
#include "doccenter/documentdrag.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// The file name on the left; beside it, at the same place on every row, what the file is.
class DescribedDocumentDelegate : public QStyledItemDelegate {
public:
    // Keeps the list itself, not only the parent, so it can ask for the current column width on
    // each paint.
    explicit DescribedDocumentDelegate(DocumentList* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString description = index.data(DocumentList::DescriptionRole).toString();
        const int nameWidth = m_list->NameColumnWidth();
        // With no descriptions at all the column width is 0, and the row is painted the standard
        // way across its full width.
        if (nameWidth <= 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem name = option;
        initStyleOption(&name, index);
        // Falls back to the application style when the option carries no widget.
        QStyle* style = name.widget ? name.widget->style() : QApplication::style();
        // The row's background and selection over its whole width, then the name in its column.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &name, painter, name.widget);
        name.rect.setWidth(nameWidth);
        // The background and selection are already drawn across the whole row, so the name pass
        // must not paint them again, and focus is cleared so no focus frame is drawn around the
        // narrowed rectangle.
        name.backgroundBrush = Qt::NoBrush;
        name.state &= ~QStyle::State_HasFocus;
        style->drawControl(QStyle::CE_ItemViewItem, &name, painter, name.widget);
        if (description.isEmpty())
            return;
        // The description starts 6 pixels right of the name column and stops 4 pixels short of the
        // row's right edge.
        const QRect room = option.rect.adjusted(nameWidth + 6, 0, -4, 0);
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(option.font);
        // The placeholder colour keeps the description secondary; on a selected row the
        // highlighted-text colour is used so it stays readable on the highlight.
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        // A description wider than the room is cut with an ellipsis at the right.
        painter->drawText(room, Qt::AlignVCenter | Qt::AlignLeft,
                          option.fontMetrics.elidedText(description, Qt::ElideRight, room.width()));
        painter->restore();
    }

private:
    DocumentList* m_list;
};

} // namespace

const QString DocumentList::MimeType = QStringLiteral("application/x-quelvo-documents");

DocumentList::DocumentList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setItemDelegate(new DescribedDocumentDelegate(this));
}

void DocumentList::SetDescriptions(const QHash<QString, QString>& descriptions)
{
    // Resets first, so a list whose descriptions were all removed loses its column.
    m_widestName = 0;
    m_described = false;
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* entry = item(row);
        const QString description = descriptions.value(entry->text());
        // An empty description is stored as no data, so DescriptionOf gives an empty string for
        // that row.
        entry->setData(DescriptionRole, description.isEmpty() ? QVariant() : QVariant(description));
        if (!description.isEmpty()) {
            m_described = true;
            // A signed document keeps its own hint and adds what it is.
            const QString hint = entry->toolTip();
            entry->setToolTip(hint.isEmpty() ? description : description + u'\n' + hint);
        }
        // The item's own font is merged with the list's, so an item with a custom font is measured
        // the way it is drawn.
        QFont font = entry->font().resolve(this->font());
        // Every row's name is measured, described or not, so the column fits the widest name in
        // the whole list.
        m_widestName = qMax(m_widestName, QFontMetrics(font).horizontalAdvance(entry->text()));
    }
    viewport()->update();
}

QString DocumentList::DescriptionOf(int row) const
{
    const QListWidgetItem* entry = item(row);
    return entry ? entry->data(DescriptionRole).toString() : QString();
}

int DocumentList::NameColumnWidth() const
{
    if (!m_described)
        return 0;
    // 24 pixels of margin, capped at 45% of the viewport: a widest name of 100 pixels in a
    // 400-pixel viewport gives min(124, 180) = 124.
    return qMin(m_widestName + 24, viewport()->width() * 45 / 100);
}

void DocumentList::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    // The column cap depends on the viewport width, so every row is repainted after a resize.
    viewport()->update();
}

QMimeData* DocumentList::DocumentsData(const QStringList& names)
{
    auto* data = new QMimeData;
    // Names are joined by line feeds and DocumentsIn splits on the same character, so a name
    // containing a line feed would come back as two.
    data->setData(MimeType, names.join(QLatin1Char('\n')).toUtf8());
    return data;
}

QStringList DocumentList::DocumentsIn(const QMimeData* data)
{
    if (!data || !data->hasFormat(MimeType))
        return {};
    // Empty pieces are skipped, so empty data or a trailing line feed yields no empty name.
    return QString::fromUtf8(data->data(MimeType)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Advertises only the private format that mimeData produces.
QStringList DocumentList::mimeTypes() const { return {MimeType}; }

QMimeData* DocumentList::mimeData(const QList<QListWidgetItem*>& items) const
{
    QStringList names;
    for (const QListWidgetItem* item : items)
        names << item->text();
    // The returned object is handed to the drag, which takes ownership of it.
    return DocumentsData(names);
}

DocumentDropTarget::DocumentDropTarget(QWidget* target, std::function<void(const QStringList&)> dropped)
    : QObject(target), m_dropped(std::move(dropped))
{
    target->setAcceptDrops(true);
    // The filter is a child of the target, so it lives exactly as long as the widget it watches.
    target->installEventFilter(this);
}

bool DocumentDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // Both enter and move events must be accepted with a copy action, or the cursor shows the
        // drop as refused.
        if (drag->mimeData()->hasFormat(DocumentList::MimeType)) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // Returning true consumes the event even when it is ignored, so the widget's own drag
        // handling never sees it.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList names = DocumentList::DocumentsIn(drop->mimeData());
        // Data without our format, or with no names in it, is refused and the callback is not
        // called.
        if (names.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The callback runs inside the drop event, after the drop has been accepted.
        m_dropped(names);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
