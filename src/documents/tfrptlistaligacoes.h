#pragma once
// "Lista de Ligações": tomorrow's appointments (or another day's) of one
// professional or of all, with the patients' phones and whether their reminder
// went by e-mail, for the secretary who confirms by phone.
#include "documents/tfrptagendalisting.h"

class TfRptListaLigacoes : public TfRptAgendaListing {
    Q_OBJECT
public:
    explicit TfRptListaLigacoes(QWidget* parent = nullptr);

protected:
    QString Listing(const QString& id, const QString& start, const QString& end, int copies) override;
    void FormShow() override;
};
