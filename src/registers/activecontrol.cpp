/*
 * Moves the focus from the focused control to the window, so that the control's exit steps run
 * during the call, and listens to that control's ID lookup, if it has one, to learn whether the
 * key it left was found.
 */
#include "registers/activecontrol.h"

#include "forms/idlookup.h"

#include <QLineEdit>

bool ClearActiveControl(QWidget* window)
{
    QWidget* focused = window ? window->focusWidget() : nullptr;
    if (!focused || !focused->hasFocus())
        return true;
    bool found = true;
    // Stays an empty connection when the control has no lookup; disconnecting it then does
    // nothing.
    QMetaObject::Connection watch;
    if (IdLookup* lookup = IdLookup::of(qobject_cast<QLineEdit*>(focused)))
        watch = QObject::connect(lookup, &IdLookup::lookedUp, lookup, [&found](bool ok) { found = ok; });
    // The window itself takes the focus, so its command keys keep working.
    window->setFocus(Qt::OtherFocusReason);
    // When the window could not take the focus, the control is made to drop it all the same.
    if (focused->hasFocus())
        focused->clearFocus();
    QObject::disconnect(watch);
    return found;
}
