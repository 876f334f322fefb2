#pragma once
// "Lista Paciente / Agenda": the appointments of a period, of one paciente or of all.
#include "documents/tfrptagendalisting.h"

class TfRptPacienteAgenda : public TfRptAgendaListing {
    Q_OBJECT
public:
    explicit TfRptPacienteAgenda(QWidget* parent = nullptr);

protected:
    QString Listing(const QString& id, const QString& start, const QString& end, int copies) override;
};
