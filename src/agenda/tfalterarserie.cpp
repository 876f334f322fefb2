/*
 * Builds the dialog that moves or deletes one appointment, optionally together with the later ones
 * of its series, and carries out that choice when it is confirmed. The constructor lays out only
 * the widgets the action needs. The new-time editor exists only for a move, and the two scope
 * radio buttons exist only when the appointment belongs to a series, so those pointers stay null
 * otherwise. btnConfirmarClick reads those widgets and calls one of four store functions with the
 * module given at construction. It closes the dialog with accept only when that call returned
 * without throwing; Cancelar rejects.
 */
#include "agenda/tfalterarserie.h"

#include "agenda/appointmentstore.h"
#include "agenda/seriesstore.h"
#include "core/messageservice.h"

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfAlterarSerie::TfAlterarSerie(TfDAC& module, Action action, int idAgenda, const QDateTime& inicio, bool inSeries,
                               QWidget* parent)
    : TfzForm(action == Action::Move ? QStringLiteral("fMoverAgenda") : QStringLiteral("fExcluirSerie"), parent),
      m_module(module),
      m_action(action),
      m_idAgenda(idAgenda),
      m_inicio(inicio)
{
    const bool moving = action == Action::Move;
    setWindowTitle(moving ? QStringLiteral("Mover Agendamento") : QStringLiteral("Excluir Agendamento"));
    MainFormCenter = true;
    auto* body = new QVBoxLayout(this);
    body->setSizeConstraint(QLayout::SetFixedSize);
    body->addWidget(
        new QLabel(QStringLiteral("Agendamento de %1").arg(inicio.toString(QStringLiteral("dd/MM/yyyy hh:mm"))), this));
    if (moving) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Novo horário"), this));
        edNovoHorario = new QDateTimeEdit(inicio, this);
        edNovoHorario->setObjectName(QStringLiteral("edNovoHorario"));
        edNovoHorario->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
        edNovoHorario->setCalendarPopup(true);
        row->addWidget(edNovoHorario);
        row->addStretch(1);
        body->addLayout(row);
    }
    if (inSeries) {
        auto* scope = new QGroupBox(QStringLiteral(" Este agendamento faz parte de uma repetição "), this);
        rbSoEsta = new QRadioButton(QStringLiteral("Só esta"), scope);
        rbSoEsta->setObjectName(QStringLiteral("rbSoEsta"));
        // "Só esta" is preselected, so confirming without touching the choice affects only this
        // appointment.
        rbSoEsta->setChecked(true);
        rbSeguintes = new QRadioButton(QStringLiteral("Esta e as seguintes"), scope);
        rbSeguintes->setObjectName(QStringLiteral("rbSeguintes"));
        auto* choices = new QVBoxLayout(scope);
        choices->addWidget(rbSoEsta);
        choices->addWidget(rbSeguintes);
        body->addWidget(scope);
    }
    btnConfirmar = new QPushButton(moving ? QStringLiteral("Mover") : QStringLiteral("Excluir"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    // Auto-default is off on both buttons, so neither becomes the default button by taking focus
    // and Enter does not press it implicitly.
    btnConfirmar->setAutoDefault(false);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnConfirmar);
    buttons->addWidget(btnCancelar);
    body->addLayout(buttons);
    connect(btnConfirmar, &QPushButton::clicked, this, &TfAlterarSerie::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfAlterarSerie::reject);
}

void TfAlterarSerie::btnConfirmarClick()
{
    // rbSeguintes is null when the appointment is not in a series, so the null check makes that
    // case count as "only this one".
    const bool following = rbSeguintes && rbSeguintes->isChecked();
    try {
        if (m_action == Action::Delete) {
            if (following)
                DeleteSeriesFrom(m_module, m_idAgenda);
            else
                DeleteAppointment(m_module, m_idAgenda);
        } else {
            QDateTime target = edNovoHorario->dateTime();
            // Seconds and milliseconds are dropped, so 14:30:45 becomes 14:30:00 before the
            // comparison, matching the editor's hours-and-minutes format.
            target.setTime(QTime(target.time().hour(), target.time().minute()));
            // Choosing the same minute is refused with a warning, and the dialog stays open for
            // another choice.
            if (target == m_inicio) {
                ShowWarning(QStringLiteral("Escolha um horário diferente do atual."));
                return;
            }
            if (following)
                MoveSeriesFrom(m_module, m_idAgenda, target);
            else
                MoveAppointment(m_module, m_idAgenda, target);
        }
    } catch (const std::exception& error) {
        // A store error is shown and the dialog stays open without accept, so the caller does not
        // see the change as done.
        ShowException(error);
        return;
    }
    accept();
}
