#pragma once
// What the patient history shows: the patients one professional attended in
// a period, their appointments, and the documents issued at an appointment.
#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class FbQuery;
class TfDAC;

struct PatientHistory {
    QList<QVariantMap> patients;                  // ID_PACIENTE, NOME, CPF…, by name
    // By ID_PACIENTE, in time order: ID_AGENDA, HH_INICIAL, CONTEXTO, ANOTACAO and VR_CONSULTA.
    QHash<int, QList<QVariantMap>> appointments;
};

struct AppointmentDocuments {
    QStringList receitas;
    QStringList atestados;
    QStringList pedidosExame;
};

// idPaciente empty: every patient of the period.
PatientHistory LoadPatientHistory(TfDAC& module, const QString& idProfissional, const QString& idPaciente,
                                  const QDate& start, const QDate& end);

// The date of a patient's first appointment with any professional; invalid when there is none.
QDate FirstAppointmentDate(TfDAC& module, const QString& idPaciente);

// The documents of one appointment, read with one statement kept prepared.
class AppointmentDocumentReader {
public:
    explicit AppointmentDocumentReader(TfDAC& module);
    ~AppointmentDocumentReader();
    AppointmentDocuments read(int idAgenda);

private:
    TfDAC& m_module;
    std::unique_ptr<FbQuery> m_query;
};
