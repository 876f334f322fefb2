#pragma once
// "Hot Track": an edit control shows a frame in the highlight colour while the
// mouse is over it or it has the focus. The frame is drawn by a small child
// that ignores the mouse, so the control keeps its own look and colours.
#include <QObject>

class QWidget;

class HotTrackFrame : public QObject {
    Q_OBJECT
public:
    // Starts or stops hot tracking on a control (idempotent).
    static void Apply(QWidget* control, bool on);
    static bool IsTracking(const QWidget* control);
    // Whether the highlight frame is showing now.
    static bool IsLit(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit HotTrackFrame(QWidget* control);
    void update();

    QWidget* m_control;
    QWidget* m_frame;
};
