#pragma once
// An hh:mm edit: up to 5 characters, digits only; Enter moves on like Tab and
// ESC restores the text it had when it got the focus. On leaving, the digits
// are completed to hh:mm (8 → 08:00, 0830 → 08:30); a text that is not a time
// of day is reported and the edit takes the focus back. Empty is accepted.
#include <QLineEdit>

class TimeEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TimeEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setBackground(const QColor& color);
    void complete();

    QString m_textOnEnter;
    bool m_entered = false;    // between entering and leaving (window switches aside)
    bool m_returning = false;  // taking the focus back after a rejected time
};
