/*
 * Draws a border in the highlight colour over a control while the mouse is over it or it holds the
 * focus. Each tracked control owns one HotTrackFrame, found again as its direct child. The tracker
 * filters the control's events and, on each relevant one, resizes a mouse-transparent overlay
 * child and shows or hides it so that it paints the border.
 */
#include "forms/hottrackframe.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

class FrameOverlay : public QWidget {
public:
    explicit FrameOverlay(QWidget* control) : QWidget(control)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        // Shrunk by one pixel so that the right and bottom edges of the 1-pixel pen stay inside
        // the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

HotTrackFrame* TrackerOf(const QWidget* control)
{
    // The tracker is a direct child of the control, and this search is what stops Apply from
    // adding a second one.
    return control ? control->findChild<HotTrackFrame*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

HotTrackFrame::HotTrackFrame(QWidget* control) : QObject(control), m_control(control), m_frame(new FrameOverlay(control))
{
    control->setAttribute(Qt::WA_Hover);
    control->installEventFilter(this);
    update();
}

void HotTrackFrame::Apply(QWidget* control, bool on)
{
    HotTrackFrame* tracker = TrackerOf(control);
    if (on && !tracker) {
        new HotTrackFrame(control);   // owned by the control
    } else if (!on && tracker) {
        // The overlay is a child of the control, not of the tracker, so it has to be deleted on
        // its own.
        delete tracker->m_frame;
        delete tracker;   // its event filter goes with it
    }
}

bool HotTrackFrame::IsTracking(const QWidget* control) { return TrackerOf(control) != nullptr; }

bool HotTrackFrame::IsLit(const QWidget* control)
{
    const HotTrackFrame* tracker = TrackerOf(control);
    return tracker && !tracker->m_frame->isHidden();
}

bool HotTrackFrame::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Resize:
    case QEvent::EnabledChange:
        update();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void HotTrackFrame::update()
{
    // The focus of an editable combo box sits in its inner line edit.
    const QWidget* focus = QApplication::focusWidget();
    const bool focused = focus && (focus == m_control || m_control->isAncestorOf(focus));
    const bool lit = m_control->isEnabled() && (m_control->underMouse() || focused);
    m_frame->setGeometry(m_control->rect());
    m_frame->setVisible(lit);
    // Raised so that children the control gains later do not cover the frame.
    if (lit)
        m_frame->raise();
}
