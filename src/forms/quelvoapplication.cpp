/*
 * Wraps event delivery so that an exception escaping any handler is shown by ShowEscapedError; the
 * event then reports as unhandled.
 */
#include "forms/quelvoapplication.h"

#include "forms/generalerror.h"

QuelvoApplication::QuelvoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QuelvoApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowEscapedError();
    }
    return false;
}
