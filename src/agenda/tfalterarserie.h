#pragma once
// Moving or deleting an appointment, and for one of a series the choice of
// "Só esta" or "Esta e as seguintes". Moving asks for the new day and time;
// the appointment keeps its length, and the later ones move by the same
// distance.
#include "forms/tfzform.h"

#include <QDateTime>

class QDateTimeEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class TfDAC;

class TfAlterarSerie : public TfzForm {
    Q_OBJECT
public:
    enum class Action { Move, Delete };

    TfAlterarSerie(TfDAC& module, Action action, int idAgenda, const QDateTime& inicio, bool inSeries,
                   QWidget* parent = nullptr);

    void btnConfirmarClick();

    QDateTimeEdit* edNovoHorario = nullptr; // only when moving
    QRadioButton* rbSoEsta = nullptr;       // only for a series
    QRadioButton* rbSeguintes = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnCancelar = nullptr;

private:
    TfDAC& m_module;
    Action m_action;
    int m_idAgenda;
    QDateTime m_inicio;
};
