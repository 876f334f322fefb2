/*
 * Brings a control forward for typing: it makes each tab page that holds the control current,
 * gives the control the focus, and then either starts a masked line edit at its first position or
 * selects its text.
 */
#include "forms/focusfield.h"

#include "forms/fieldbinder.h"

#include <QLineEdit>
#include <QTabWidget>

void FocusForTyping(QWidget* control)
{
    if (!control || control->focusPolicy() == Qt::NoFocus)
        return;
    // Every page on the way up, outermost last, so nested pages all show.
    for (QWidget* child = control; child && !child->isWindow(); child = child->parentWidget()) {
        QWidget* parent = child->parentWidget();
        // A tab widget's pages sit in its inner stack, so the tab widget is the page's
        // grandparent, and indexOf checks that child really is one of its pages.
        auto* tabs = parent ? qobject_cast<QTabWidget*>(parent->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(child) >= 0)
            tabs->setCurrentWidget(child);
    }
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit && !edit->inputMask().isEmpty()) {
        if (EditText(edit).trimmed().isEmpty())
            edit->setCursorPosition(0);
        else
            edit->selectAll();
    }
}
