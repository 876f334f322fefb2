#include "forms/gridcelldelegate.h"

#include "forms/tbzdbgrid.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

GridCellDelegate::GridCellDelegate(TbzDBGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void GridCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const FieldDef* field = m_grid->fieldAt(index.column());
    if (field && field->type == FieldType::LongText && m_grid->ShowMemoText)
        option->features |= QStyleOptionViewItem::WrapText;
    // Check boxes and pictures are drawn by paint() itself.
    option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
    option->features &= ~QStyleOptionViewItem::HasDecoration;
    option->icon = QIcon();
    option->rect.adjust(2, 0, -2, 0);
}

void GridCellDelegate::paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    plain.rect = option.rect;
    plain.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const FieldDef* field = m_grid->fieldAt(index.column());
    if (field && field->type == FieldType::Boolean && m_grid->ShowBoolean
        && index.data(Qt::CheckStateRole).isValid()) {
        paintBackground(painter, option, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        QStyleOptionButton box;
        box.initFrom(widget);
        const int side = qMin(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget), option.rect.height() - 2);
        box.rect = QRect(0, 0, side, side);
        box.rect.moveCenter(option.rect.center());
        box.state = QStyle::State_Enabled
                    | (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
        return;
    }
    if (field && field->type == FieldType::Binary && m_grid->ShowImages) {
        const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
        if (!picture.isNull()) {
            paintBackground(painter, option, index);
            const QRect cell = option.rect.adjusted(1, 1, -1, -1);
            QSize size = picture.size();
            if (size.width() > cell.width() || size.height() > cell.height())
                size.scale(cell.size(), Qt::KeepAspectRatio);
            QRect target(QPoint(0, 0), size);
            target.moveCenter(cell.center());
            painter->save();
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(target, picture);
            painter->restore();
            return;
        }
    }
    paintText(painter, option, index);
}

void GridCellDelegate::paintText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = cell.text;
    // A memo laid out on several lines, or a text of several lines: the style lays it out.
    if ((cell.features & QStyleOptionViewItem::WrapText) || text.contains(u'\n') || text.contains(u'\r')
        || text.contains(QChar::LineSeparator)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // One line, as almost every cell: the style draws the selection, focus or a background of the
    // cell's own, the text goes straight to the painter (the style's text layout costs a large
    // share of a first screen). A plain cell has nothing under its text.
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const bool plain = !(cell.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver))
                       && cell.backgroundBrush.style() == Qt::NoBrush;
    if (!plain) {
        cell.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    }
    if (text.isEmpty())
        return;
    // The cell has no check box or picture: the text may use all of it but the style's text margins.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect room = cell.rect.adjusted(margin, 0, -margin, 0);
    if (room.width() <= 0)
        return;
    const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (cell.state & QStyle::State_Active) ? QPalette::Normal
                                                                             : QPalette::Inactive;
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(cell.palette.color(group, (cell.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                    : QPalette::Text));
    // Shaped once: a text that fits (almost every cell) is drawn as laid out here; only a
    // text wider than its column is shaped again, to cut it with an ellipsis.
    QTextLayout layout(text, cell.font, painter->device());
    QTextOption lineOption(cell.displayAlignment & Qt::AlignHorizontal_Mask);
    lineOption.setWrapMode(QTextOption::NoWrap);
    lineOption.setTextDirection(cell.direction);
    layout.setTextOption(lineOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(room.width());
    layout.endLayout();
    if (line.isValid() && line.naturalTextWidth() <= room.width()) {
        qreal top = room.top();
        if (cell.displayAlignment & Qt::AlignVCenter)
            top += (room.height() - line.height()) / 2;
        else if (cell.displayAlignment & Qt::AlignBottom)
            top += room.height() - line.height();
        layout.draw(painter, QPointF(room.left(), top));
    } else {
        painter->drawText(room, int(cell.displayAlignment) | Qt::TextSingleLine,
                          cell.fontMetrics.elidedText(text, cell.textElideMode, room.width()));
    }
    painter->restore();
}
