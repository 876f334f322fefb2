#include "forms/timeedit.h"

#include "forms/windowscolor.h"

#include "core/formats.h"
#include "core/messageservice.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

// Focus that comes and goes with the window (another window, a popup, a
// message box) is not the user entering or leaving the edit.
bool MovesBetweenControls(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

TimeEdit::TimeEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(5);
    // Typing gives digits only (keyPressEvent); the ":" of a completed time stays editable.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9:]*")), this));
    setBackground(Qt::white);
}

void TimeEdit::setBackground(const QColor& color) { SetFieldColors(this, color); }

void TimeEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        event->accept();
        return;
    case Qt::Key_Escape:
        setText(m_textOnEnter);
        event->accept();
        return;
    default:
        break;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    const bool withCommand = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (printable && !withCommand && DigitsOnly(typed) != typed) {
        event->accept();  // anything but a digit is swallowed
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TimeEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_entered)
        return;  // the window came back with the focus still here
    m_entered = true;
    if (!m_returning)
        m_textOnEnter = text();
    setBackground(palette().color(QPalette::ToolTipBase));
}

void TimeEdit::focusOutEvent(QFocusEvent* event)
{
    // Completed before QLineEdit reports editingFinished.
    if (m_entered && MovesBetweenControls(event->reason())) {
        m_entered = false;
        setBackground(Qt::white);
        complete();
    }
    QLineEdit::focusOutEvent(event);
}

void TimeEdit::complete()
{
    const QString completed = CompleteTimeText(text());
    setText(completed);
    if (completed.isEmpty() || IsValidTimeOfDay(completed))
        return;

    // Take the focus back once the focus change in progress is over, then tell why.
    QTimer::singleShot(0, this, [this, completed] {
        if (!isVisible())
            return;  // its window was closed meanwhile
        m_returning = true;
        setFocus(Qt::OtherFocusReason);
        m_returning = false;
        ShowWarning(QLatin1Char('"') + completed + QStringLiteral("\" não é uma hora válida!"));
    });
}
