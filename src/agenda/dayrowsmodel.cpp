/*
 * Feeds a grid the day's rows: setRows swaps the whole list inside a model reset, data finds a row
 * through rowAt and gives five display columns plus colours for booked rows, and headerData names
 * those columns.
 */
#include "agenda/dayrowsmodel.h"

#include "forms/windowscolor.h"

#include "agenda/dayslots.h"

#include <QBrush>

void DayRowsModel::setRows(const QList<DayRow>& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

QVariant DayRowsModel::data(const QModelIndex& index, int role) const
{
    // rowAt gives null past the list's end, so an index kept from before a reset yields an empty
    // value instead of reading outside the list.
    const DayRow* row = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!row)
        return QVariant();
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
        // A coloured row brings a text colour that reads on it in any visual style.
        const QColor colour = RowColor(row->motivo, row->situacao);
        // RowColor is invalid for free rows and for reasons other than the four it knows; with no
        // brush for either role, the view keeps its own colours.
        if (!colour.isValid())
            return QVariant();
        return QBrush(role == Qt::BackgroundRole ? colour : ReadableTextOn(colour));
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case IdAgenda: return row->idAgenda;
    // Shown as day/month/year and 24-hour hours:minutes.
    case Inicio: return row->inicio.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    case Paciente: return row->noPaciente;
    case Convenio: return row->noConvenio;
    case Contexto: return row->contexto;
    default: return QVariant();
    }
}

QVariant DayRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    static const char* const Titles[] = {"ID Agenda", "Início", "Paciente", "Convênio", "Contexto"};
    // Titles follows the Column enum's order; a section outside 0 to ColumnCount-1 gets no title.
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(Titles[section]) : QVariant();
}
