/*
 * Reads a professional's working-hour parameters and the appointments in a time window through the
 * module's queries, then assembles a day from the free slots and those appointments.
 * BuildAgendaDay is the entry point. It builds the slots first, because the last slot decides how
 * far the appointment read must reach, and then hands both lists to MergeDay.
 */
#include "agenda/agendaday.h"

#include "data/fbquery.h"
#include "data/joinorder.h"
#include "data/tfdac.h"

WorkingHours LoadWorkingHours(TfDAC& module, int idProfissional)
{
    WorkingHours hours;
    auto query = module.InstanciaQuery(QStringLiteral("Default"), true);
    query->prepare(QStringLiteral("select DOM, SEG, TER, QUA, QUI, SEX, SAB, TEMPO_CONSULTA, VR_CONSULTA "
                                  "from PARAMETRO where ID_PROFISSIONAL = ?"));
    query->setParams({idProfissional});
    query->open();
    // Columns 0–6 are the seven day strings in the select's order. With no row, seven empty
    // strings still let days be indexed by weekday, and found stays false.
    if (query->next()) {
        hours.found = true;
        for (int i = 0; i < 7; ++i)
            hours.days << query->value(i).toString();
        hours.tempoConsulta = query->value(7).toInt();
        hours.vrConsulta = query->value(8).toDouble();
    } else {
        for (int i = 0; i < 7; ++i)
            hours.days << QString();
    }
    return hours;
}

QList<DayRow> LoadAppointments(TfDAC& module, int idProfissional, const QDateTime& from, const QDateTime& until)
{
    auto query = module.InstanciaQuery(QStringLiteral("Default"), true);
    // The filter is appended to the DSAgenda select text, so the value indexes below follow that
    // select's column order, from 0 for the ID to 13 for the plan name.
    query->prepare(RunnableSql(QStringLiteral("DSAgenda"),
                               module.GetSelectText(QStringLiteral("DSAgenda"))
                                   + QStringLiteral("\n where A.ID_PROFISSIONAL = ? and A.HH_INICIAL >= ? and A.HH_INICIAL < ?"
                                                    "\n order by A.ID_PROFISSIONAL, A.HH_INICIAL")));
    query->setParams({idProfissional, from, until});
    query->open();
    QList<DayRow> rows;
    while (query->next()) {
        DayRow row;
        row.idAgenda = query->value(0).toInt();
        row.inicio = query->value(1).toDateTime();
        row.fim = query->value(2).toDateTime();
        row.motivo = query->value(3).toString();
        row.contexto = query->value(4).toString();
        row.anotacao = query->value(5).toString();
        row.situacao = query->value(6).toString();
        row.vrConsulta = query->value(7).toDouble();
        row.idProfissional = query->value(8).toInt();
        row.idPaciente = query->value(9).toInt();
        row.idConvenio = query->value(10).toInt();
        row.noProfissional = query->value(11).toString();
        row.noPaciente = query->value(12).toString();
        row.noConvenio = query->value(13).toString();
        rows << row;
    }
    return rows;
}

AgendaDay BuildAgendaDay(TfDAC& module, int idProfissional, const QDate& date, const QStringList& dayFields,
                         int lengthMinutes)
{
    AgendaDay day;
    SlotBuild freeSlots = BuildSlots(date, dayFields, lengthMinutes, idProfissional);
    day.problem = freeSlots.problem;
    // One read covers the date and, for a period that crosses midnight, the slots of the next morning.
    QDateTime from(date, QTime(0, 0));
    QDateTime until(date.addDays(1), QTime(0, 0));
    // until is exclusive. If the last slot starts at 00:30 of the next day, until becomes 00:31,
    // so an appointment starting at 00:30 is still read.
    if (!freeSlots.rows.isEmpty() && freeSlots.rows.last().inicio >= until)
        until = freeSlots.rows.last().inicio.addSecs(60);
    day.rows = MergeDay(freeSlots.rows, LoadAppointments(module, idProfissional, from, until), date);
    return day;
}
