// The appointment editor's repeat, move and series delete: each opens its own
// window over the editor and closes the editor once the agenda changed.
#include "agenda/appointmenteditor.h"
#include "agenda/seriesstore.h"
#include "agenda/tfalterarserie.h"
#include "agenda/tfrepetiragenda.h"
#include "core/messageservice.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

// The repeat and move buttons never become the default button, so pressing Enter in a field of the
// editor does not open either window.
void AppointmentEditor::AddSeriesButtons(QHBoxLayout* buttons)
{
    btnRepetir = new QPushButton(QStringLiteral("Repetir..."), this);
    btnRepetir->setObjectName(QStringLiteral("btnRepetir"));
    btnRepetir->setAutoDefault(false);
    btnRepetir->setToolTip(QStringLiteral("Agendar a mesma consulta toda semana, a cada duas semanas ou todo mês"));
    btnMover = new QPushButton(QStringLiteral("Mover..."), this);
    btnMover->setObjectName(QStringLiteral("btnMover"));
    btnMover->setAutoDefault(false);
    connect(btnRepetir, &QPushButton::clicked, this, &AppointmentEditor::btnRepetirClick);
    connect(btnMover, &QPushButton::clicked, this, &AppointmentEditor::btnMoverClick);
    buttons->addWidget(btnRepetir);
    buttons->addWidget(btnMover);
}

// The row is built as a save would build it, from the fields as they stand on screen, so a repeat
// works before any save. When PrepareRecord refuses, nothing opens. A fit-in, or a stored row that
// already belongs to a series, is turned away with a warning.
void AppointmentEditor::btnRepetirClick()
{
    AppointmentRecord record = BaseRecord();
    if (!PrepareRecord(record))
        return;
    if (record.isFitIn()) {
        ShowWarning(QStringLiteral("Um encaixe não se repete. Repita a consulta da Agenda Principal."));
        return;
    }
    try {
        // An unsaved appointment (ID 0 or less) cannot belong to a series yet, so only a stored
        // one is looked up.
        if (record.idAgenda > 0 && SeriesOf(dac(), record.idAgenda) > 0) {
            ShowWarning(QStringLiteral("Este agendamento já faz parte de uma repetição."));
            return;
        }
        const QString who = DataGroup().noPaciente() + QStringLiteral(" com ") + edNoProfissional->text().trimmed();
        TfRepetirAgenda window(dac(), record, who, this);
        // Accepted means the agenda changed, so the editor closes instead of showing fields that
        // no longer match the stored rows.
        if (window.exec() == QDialog::Accepted)
            close();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

void AppointmentEditor::btnMoverClick()
{
    try {
        // The window is told whether the appointment belongs to a series, that is, whether
        // SeriesOf is above zero.
        TfAlterarSerie window(dac(), TfAlterarSerie::Action::Move, IdAgenda(), m_inicio,
                              SeriesOf(dac(), IdAgenda()) > 0, this);
        if (window.exec() == QDialog::Accepted)
            close();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

// Returns true once the series window was shown, whether or not the user confirmed it, so the
// plain delete never runs for a member of a series.
bool AppointmentEditor::DeleteFromSeries()
{
    if (SeriesOf(dac(), IdAgenda()) == 0)
        return false;
    TfAlterarSerie window(dac(), TfAlterarSerie::Action::Delete, IdAgenda(), m_inicio, true, this);
    if (window.exec() == QDialog::Accepted)
        close();
    return true;
}
