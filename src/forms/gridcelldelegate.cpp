#include "forms/gridcelldelegate.h"

#include "forms/tbzdbgrid.h"

#include <QApplication>
#include <QPainter>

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
    QStyledItemDelegate::paint(painter, option, index);
}
