#include "forms/hottrackframe.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

const char* const TrackerProperty = "hotTrackFrame";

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
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

HotTrackFrame* TrackerOf(const QWidget* control)
{
    return control ? control->property(TrackerProperty).value<HotTrackFrame*>() : nullptr;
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
        control->setProperty(TrackerProperty, QVariant::fromValue(new HotTrackFrame(control)));
    } else if (!on && tracker) {
        control->setProperty(TrackerProperty, QVariant());
        control->removeEventFilter(tracker);
        delete tracker->m_frame;
        delete tracker;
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
    const bool focused = m_control->hasFocus() || (m_control->focusWidget() && m_control->isAncestorOf(m_control->focusWidget())
                                                   && m_control->focusWidget()->hasFocus());
    const bool lit = m_control->isEnabled() && (m_control->underMouse() || focused);
    m_frame->setGeometry(m_control->rect());
    m_frame->setVisible(lit);
    if (lit)
        m_frame->raise();
}
