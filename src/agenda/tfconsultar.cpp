/*
 * Implements the consultation desk on top of the shared day form; the constructor hides the
 * appointment id column. A double-click looks up the appointment at the row's start time, opens
 * its record and then merges only that appointment back into the grid. ShowRecord holds a
 * replaceable function that, when set, presents the record instead of exec(). MergeAppointment
 * copies the model's rows, updates one row from a fresh query and hands the whole list back with
 * setRows.
 */
#include "agenda/tfconsultar.h"

#include "agenda/dayrowsmodel.h"
#include "agenda/tfrealizarconsulta.h"
#include "core/messageservice.h"
#include "data/fbquery.h"
#include "data/tfdac.h"

#include <QLineEdit>
#include <QTableView>

std::function<void(TfRealizarConsulta&)>& TfConsultar::ShowRecord()
{
    // The hook is a function-local static, so every TfConsultar shares it and it stays empty until
    // something assigns it through the returned reference.
    static std::function<void(TfRealizarConsulta&)> show;
    return show;
}

TfConsultar::TfConsultar(QWidget* parent)
    : TfDayForm(QStringLiteral("fConsultar"), QStringLiteral("Realizar Consultas"), parent)
{
    grid()->setColumnHidden(DayRowsModel::IdAgenda, true);
}

TfConsultar::~TfConsultar() = default;

void TfConsultar::grdAgendaDblClick(int row)
{
    const DayRow* dayRow = model()->rowAt(row);
    if (!dayRow)
        return;
    const QDateTime inicio = dayRow->inicio;
    const QDateTime fim = dayRow->fim;
    QString idAgenda;
    try {
        // The id is looked up from the professional's id text and the row's start time formatted
        // to the second, not taken from the row's own idAgenda.
        idAgenda = module().RecuperarIdAgenda(idProfissionalEdit()->text(),
                                              inicio.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    } catch (const std::exception& error) {
        ShowException(error);
        return;
    }
    // A blank or non-numeric answer converts to 0 and, like any non-positive id, opens nothing.
    if (idAgenda.trimmed().toInt() <= 0)
        return;

    auto record = std::make_unique<TfRealizarConsulta>(window());
    record->Prepare(idAgenda, idProfissionalEdit()->text(), nomeProfissionalEdit()->text(), inicio, fim);
    if (ShowRecord())
        ShowRecord()(*record);
    else
        record->exec();
    // After the record closes, its id field decides the merge; an empty field leaves the grid
    // untouched.
    const QString closedId = record->edIdAgenda()->text().trimmed();
    if (!closedId.isEmpty())
        MergeAppointment(row, closedId.toInt());
}

void TfConsultar::MergeAppointment(int row, int idAgenda)
{
    // The code works on a copy of the rows, so the model changes only at the final setRows, and
    // not at all when the query throws.
    QList<DayRow> rows = model()->rows();
    if (row < 0 || row >= rows.size())
        return;
    DayRow& target = rows[row];
    try {
        auto query = module().InstanciaQuery(QStringLiteral("Default"), true);
        query->prepare(module().GetSelectText(QStringLiteral("DSAgenda")) + QStringLiteral("\n where A.ID_AGENDA = ?"));
        query->setParams({idAgenda});
        query->open();
        // A row that is found overwrites every shown field; the professional id comes from the
        // edit box, since the columns read here carry only the professional's name.
        if (query->next()) {
            target.idAgenda = query->value(QStringLiteral("ID_AGENDA")).toInt();
            target.inicio = query->value(QStringLiteral("HH_INICIAL")).toDateTime();
            target.fim = query->value(QStringLiteral("HH_FINAL")).toDateTime();
            target.motivo = query->value(QStringLiteral("MOTIVO")).toString();
            target.contexto = query->value(QStringLiteral("CONTEXTO")).toString();
            target.situacao = query->value(QStringLiteral("SITUACAO")).toString();
            target.anotacao = query->value(QStringLiteral("ANOTACAO")).toString();
            target.vrConsulta = query->value(QStringLiteral("VR_CONSULTA")).toDouble();
            target.idPaciente = query->value(QStringLiteral("ID_PACIENTE")).toInt();
            target.idConvenio = query->value(QStringLiteral("ID_CONVENIO")).toInt();
            target.noPaciente = query->value(QStringLiteral("NO_PACIENTE")).toString();
            target.noConvenio = query->value(QStringLiteral("NO_CONVENIO")).toString();
            target.noProfissional = query->value(QStringLiteral("NO_PROFISSIONAL")).toString();
            target.idProfissional = idProfissionalEdit()->text().toInt();
        } else if (target.idAgenda == idAgenda) {
            // Deleted: the row no longer shows an appointment that is gone.
            if (target.isFitIn()) {
                rows.removeAt(row);
            } else {
                // The replacement keeps only the slot's times and professional, so every other
                // field starts from DayRow's defaults.
                DayRow freeSlot;
                freeSlot.inicio = target.inicio;
                freeSlot.fim = target.fim;
                freeSlot.idProfissional = target.idProfissional;
                target = freeSlot;
            }
        }
    } catch (const std::exception& error) {
        ShowException(error);
        return;
    }
    model()->setRows(rows);
    if (!rows.isEmpty())
        grid()->selectRow(qMin(row, int(rows.size()) - 1));
}
