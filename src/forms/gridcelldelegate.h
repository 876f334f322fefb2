#pragma once
// How a data grid draws its cells by field kind: memo text word-wrapped,
// boolean fields as a centred check box, binary fields as their picture
// scaled to the cell, anything else as text 2 pixels inside the cell.
#include <QStyledItemDelegate>

class TbzDBGrid;

class GridCellDelegate : public QStyledItemDelegate {
public:
    explicit GridCellDelegate(TbzDBGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // A text cell: one line drawn directly, anything longer laid out by the style.
    void paintText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // Cell background and focus frame without text, check mark or picture.
    void paintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    TbzDBGrid* m_grid;
};
