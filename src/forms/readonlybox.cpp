/*
 * Creates a read-only line edit that never takes keyboard focus.
 */
#include "forms/readonlybox.h"

#include <QLineEdit>

QLineEdit* ReadOnlyBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}
