#pragma once
// The secretary's day agenda: one row per slot of the professional's working
// hours on the chosen date, the booked ones filled and coloured, the fit-ins
// between them. A double-click opens the appointment or fit-in editor.
#include "agenda/tfdayform.h"

#include <functional>

// What an editor receives: the appointment found at the row's start (empty for
// a free slot), the professional and the row's instants.
struct AgendaEditorRequest {
    QString idAgenda;
    QString idProfissional;
    QString noProfissional;
    QDateTime inicio;
    QDateTime fim;
    bool fitIn = false;
};

class TfAgendar : public TfDayForm {
    Q_OBJECT
public:
    explicit TfAgendar(QWidget* parent = nullptr);
    ~TfAgendar() override;

    // Opens the editor modally; set by the program (the editors live beside this window).
    static std::function<void(const AgendaEditorRequest&)>& OpenEditor();

    void grdAgendaDblClick(int row) override;
    // "Próximo horário livre": from the shown day on, the first free slot.
    void btnProximoLivreClick();
};
