#pragma once
// A search window used from another window (a prescription's medication, an
// exam, a plan…) can add the missing row without leaving that window: the
// catalogue's register opens over it, ready to include, and the row saved
// there comes back as the choice.
#include "forms/tfzpesquisa.h"

#include <QTimer>

template <class Register>
QString IncludeThroughRegister(QWidget* parent)
{
    Register window(parent);
    window.setWindowModality(Qt::ApplicationModal);
    // Ready to include once the window has come up and listed its rows.
    QObject::connect(
        &window, &TfzForm::formActivated, &window,
        [&window] { QTimer::singleShot(0, &window, [&window] { window.btnIncluirClick(); }); },
        Qt::SingleShotConnection);
    window.exec();
    return window.lastIncludedKey();
}

template <class Register>
void OfferNewRow(TfzPesquisa& search)
{
    search.setNewRowWindow(&IncludeThroughRegister<Register>);
}
