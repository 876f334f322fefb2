/*
 * A clickable panel drawn by hand: the paint handler fills a rounded diagonal gradient and draws
 * the caption. A left-button release inside the panel emits clicked, and so do Return, Enter or
 * Space.
 */
#include "app/gradientpanel.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

GradientPanel::GradientPanel(const QString& text, const QColor& colour, QWidget* parent)
    : QWidget(parent), m_text(text), m_colour(colour)
{
    setCursor(Qt::PointingHandCursor);
    // Strong focus lets Tab and clicks give the panel focus, so the key handler below can reach
    // it.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(70);
    setAccessibleName(text);
}

void GradientPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    // lighter(135) and darker(135) give a brighter top-left corner and a darker bottom-right one
    // around the base colour.
    gradient.setColorAt(0, m_colour.lighter(135));
    gradient.setColorAt(1, m_colour.darker(135));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 8, 8);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.6);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    if (hasFocus()) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect().adjusted(4, 4, -4, -4), 6, 6);
    }
}

void GradientPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // The click is checked on release, so pressing and then dragging off the panel does not click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void GradientPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        emit clicked();
    else
        QWidget::keyPressEvent(event);
}
