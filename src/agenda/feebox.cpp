/*
 * Ties the fee line edits to ParseAmount: a prepared box is reformatted on leaving when it parses,
 * ReadFeeBox warns and refocuses otherwise, and FeeInBox falls back to 0.
 */
#include "agenda/feebox.h"

#include "core/formats.h"
#include "core/messageservice.h"
#include "forms/fieldrules.h"
#include "forms/focusfield.h"

#include <QLineEdit>

void PrepareFeeBox(QLineEdit* box, const std::function<void(double)>& show)
{
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMaxLength(24);
    // The handler captures box and show by value and runs in the box's context.
    QObject::connect(box, &QLineEdit::editingFinished, box, [box, show] {
        double fee = 0;
        if (ParseAmount(box->text(), &fee))
            show(fee);
    });
}

bool ReadFeeBox(QLineEdit* box, double* fee)
{
    if (ParseAmount(box->text(), fee))
        return true;
    ShowWarning(InvalidValueMessage(FeeLabel));
    FocusForTyping(box);
    return false;
}

double FeeInBox(const QLineEdit* box)
{
    double fee = 0;
    return ParseAmount(box->text(), &fee) ? fee : 0;
}
