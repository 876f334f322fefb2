/*
 * Reads a professional's patients and appointments for a period with two queries, and the
 * documents issued at one appointment through a statement prepared once and reused. Both period
 * queries bound HH_INICIAL from the first day at 00:00:00 to the last day at 23:59:59, so
 * appointments late on the last day are kept.
 */
#include "documents/patienthistory.h"

#include "core/sqlliterals.h"
#include "data/fbquery.h"
#include "data/tfdac.h"

#include <QDateTime>

namespace {

const QString Default = QStringLiteral("Default");

QVariantMap RowOf(const FbQuery& query)
{
    QVariantMap row;
    for (int column = 0; column < query.columnCount(); ++column)
        row.insert(query.columns().at(column).name, query.value(column));
    return row;
}

// Only what the history shows of an appointment: a year of them is read at once.
QVariantMap AppointmentOf(const FbQuery& query, const QList<int>& columns, const QStringList& names)
{
    QVariantMap row;
    for (int i = 0; i < columns.size(); ++i)
        row.insert(names.at(i), query.value(columns.at(i)));
    return row;
}

} // namespace

PatientHistory LoadPatientHistory(TfDAC& module, const QString& idProfissional, const QString& idPaciente,
                                  const QDate& start, const QDate& end)
{
    const QString from = SqlTimestamp(QDateTime(start, QTime(0, 0, 0)));
    const QString to = SqlTimestamp(QDateTime(end, QTime(23, 59, 59)));
    // DISTINCT keeps one row per patient, however many appointments that patient had with the
    // professional in the period.
    QString patients = QStringLiteral(
        " SELECT DISTINCT (A.ID_PACIENTE),         A.CPF,         A.RG,         A.NOME,         A.NOME_PAI, "
        "        A.NOME_MAE,         A.DT_NASCIMENTO,         A.SEXO,         A.ESTADO_CIVIL,         A.LOGRADOURO, "
        "        A.BAIRRO,         A.CIDADE,         A.UF,         A.CEP,         A.TELEFONE_FIXO, "
        "        A.TELEFONE_CELULAR,         A.EMAIL,         A.COMPLEMENTO,         A.ID_CONVENIO, "
        "        B.NOME_CURTO AS NO_CONVENIO    FROM PACIENTE A    JOIN CONVENIO B ON B.ID_CONVENIO = A.ID_CONVENIO "
        "   JOIN AGENDA   C ON C.ID_PACIENTE = A.ID_PACIENTE   WHERE A.ID_PACIENTE is not null "
        "    AND C.ID_PROFISSIONAL = ");
    patients += SqlIntegerOrNull(idProfissional) + QStringLiteral("    AND C.HH_INICIAL     >= ") + from
                + QStringLiteral("    AND C.HH_INICIAL     <= ") + to;
    if (!idPaciente.trimmed().isEmpty())
        patients += QStringLiteral(" and A.ID_PACIENTE = ") + SqlIntegerOrNull(idPaciente.trimmed());
    patients += QStringLiteral(" order by A.NOME ");

    PatientHistory history;
    std::unique_ptr<FbQuery> query = module.GetSelectDataSet(patients, Default);
    while (query->next())
        history.patients << RowOf(*query);

    // This query is not narrowed to idPaciente. When a patient is given, it still groups every
    // patient's appointments of the period under their own keys.
    const QString appointments = module.GetSelectText(QStringLiteral("DSAgenda")) + u'\n'
                                 + QStringLiteral(" where A.ID_AGENDA is not null ")
                                 + QStringLiteral("   and A.ID_PROFISSIONAL = ") + SqlIntegerOrNull(idProfissional)
                                 + QStringLiteral("   and A.HH_INICIAL     >= ") + from
                                 + QStringLiteral("   and A.HH_INICIAL     <= ") + to
                                 + QStringLiteral(" order by A.HH_INICIAL ");
    query = module.GetSelectDataSet(appointments, Default);
    // Column positions are looked up once, before any row is read, and reused for every row.
    const int patientColumn = query->indexOf(QStringLiteral("ID_PACIENTE"));
    const QStringList shown{QStringLiteral("ID_AGENDA"), QStringLiteral("HH_INICIAL"), QStringLiteral("CONTEXTO"),
                            QStringLiteral("ANOTACAO"), QStringLiteral("VR_CONSULTA")};
    QList<int> columns;
    for (const QString& name : shown)
        columns << query->indexOf(name);
    while (query->next())
        history.appointments[query->value(patientColumn).toInt()] << AppointmentOf(*query, columns, shown);
    return history;
}

QDate FirstAppointmentDate(TfDAC& module, const QString& idPaciente)
{
    std::unique_ptr<FbQuery> query = module.GetSelectDataSet(
        QStringLiteral(" select min(HH_INICIAL) from AGENDA   where ID_PACIENTE = ") + SqlIntegerOrNull(idPaciente),
        Default);
    // min() returns one row even when there are no appointments; its null value converts to an
    // invalid date.
    return query->next() ? query->value(0).toDateTime().date() : QDate();
}

AppointmentDocumentReader::AppointmentDocumentReader(TfDAC& module) : m_module(module) {}

AppointmentDocumentReader::~AppointmentDocumentReader() = default;

AppointmentDocuments AppointmentDocumentReader::read(int idAgenda)
{
    // The statement is prepared on the first read and kept in m_query for the reader's lifetime.
    if (!m_query) {
        m_query = m_module.InstanciaQuery(Default, true);
        // The first column tags the source table, and ordering by it and then by key lists each
        // kind in key order.
        m_query->prepare(QStringLiteral(
            "select 1, ID_RECEITA from RECEITA where ID_AGENDA = ? "
            "union all select 2, ID_ATESTADO from ATESTADO where ID_AGENDA = ? "
            "union all select 3, ID_PEDIDO_EXAME from PEDIDO_EXAME where ID_AGENDA = ? order by 1, 2"));
    }
    // Closes any result left open before binding the same appointment key to all three
    // placeholders.
    m_query->close();
    m_query->setParams({idAgenda, idAgenda, idAgenda});
    m_query->open();
    AppointmentDocuments documents;
    while (m_query->next()) {
        const QString id = m_query->value(1).toString();
        switch (m_query->value(0).toInt()) {
        case 1: documents.receitas << id; break;
        case 2: documents.atestados << id; break;
        // Tag 3 is the only other value the statement yields.
        default: documents.pedidosExame << id; break;
        }
    }
    m_query->close();
    return documents;
}
