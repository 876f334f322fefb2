#pragma once
// A large clickable panel: white bold text on a colour gradient, a hand
// pointer over it, and a clicked signal.
#include <QColor>
#include <QWidget>

class GradientPanel : public QWidget {
    Q_OBJECT
public:
    GradientPanel(const QString& text, const QColor& colour, QWidget* parent = nullptr);
    QString text() const { return m_text; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_text;
    QColor m_colour;
};
