#pragma once
// "Lista Profissional / Agenda": the appointments of a period, of one profissional or of all.
#include "documents/tfrptagendalisting.h"

class TfRptProfissionalAgenda : public TfRptAgendaListing {
    Q_OBJECT
public:
    explicit TfRptProfissionalAgenda(QWidget* parent = nullptr);

protected:
    QString Listing(const QString& id, const QString& start, const QString& end, int copies) override;
};
