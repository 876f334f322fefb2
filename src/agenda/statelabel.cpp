/*
 * Sets the label's text to the state, with a blue or red text colour passed through ReadableOn
 * against the label's own window colour.
 */
#include "agenda/statelabel.h"

#include "forms/windowscolor.h"

#include <QLabel>

void ShowAppointmentState(QLabel* label, const QString& situacao)
{
    label->setText(situacao);
    const QColor wanted = situacao == QStringLiteral("Realizada") ? QColor(0, 0, 0xFF) : QColor(0xFF, 0, 0);
    // A fresh palette is used so that only WindowText is set on the label.
    QPalette colors;   // only the text colour is the label's own
    colors.setColor(QPalette::WindowText, ReadableOn(wanted, label->palette().color(QPalette::Window)));
    label->setPalette(colors);
}
