#pragma once
// Writing AGENDA rows for the editors and the desk. A new row gets its key and,
// for a fit-in, its free minute in the same update transaction as its plain
// insert, so two workstations booking at once can never overwrite each other:
// a key or fit-in minute taken meanwhile is taken afresh (InsertWithNewKey), and
// a slot another workstation has just booked is refused with a message.
#include <QDateTime>
#include <QString>
#include <stdexcept>

class TfDAC;

struct AppointmentRecord {
    int idAgenda = 0;            // 0 for a new row
    QDateTime inicio;
    QDateTime fim;
    QString motivo;
    QString situacao = QStringLiteral("Pendente");
    QString anotacao;
    double vrConsulta = 0;
    int idProfissional = 0;
    int idPaciente = 0;
    int idConvenio = 0;
    int idSerie = 0;             // the series of a repeated booking; 0 for none (written on insert)

    bool isFitIn() const { return motivo.startsWith(QLatin1String("Encaixe")); }
};

class SlotTakenError : public std::runtime_error {
public:
    SlotTakenError();
};

// CONTEXTO as every window writes it: MOTIVO "/" SITUACAO.
QString Contexto(const QString& motivo, const QString& situacao);

// The fee a group proposes: the professional's standard fee only for a private
// ("1") "Consulta" or "Encaixe-Consulta", otherwise 0.
double ProposedFee(const QString& motivo, const QString& idConvenio, double standardFee);

// Saves the row and commits; returns its key. A new fit-in is moved to the first
// free minute after its start (start and end both). Throws SlotTakenError when the
// slot was booked meanwhile, NewKeyTimeout when other workstations kept the table
// busy past the time limit, FbError for other refusals (a missing patient, ...);
// nothing is left half-written.
int SaveAppointment(TfDAC& module, AppointmentRecord& record);

void DeleteAppointment(TfDAC& module, int idAgenda);

// Inserts the row with the key it carries and tells the open day agendas, in
// the update transaction the caller runs (no commit).
void InsertAppointmentRow(TfDAC& module, const AppointmentRecord& record);

// Deletes the row after the user said Yes to the question (No is the default);
// returns whether it was deleted. Errors reach the user as a message.
bool AskAndDeleteAppointment(TfDAC& module, int idAgenda);
