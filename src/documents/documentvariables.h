#pragma once
// The texts of the issuer, professional and patient blocks that documents
// print, built from the rows read for the document. Each variable is a name
// and its plain text; the binding hands the text over as a quoted literal.
#include "documents/documentrecord.h"

#include <QDate>
#include <QList>
#include <QString>

struct DocumentVariable {
    QString name;
    QString text;
    bool operator==(const DocumentVariable&) const = default;
};
using DocumentVariables = QList<DocumentVariable>;

// The office (LOCAL row 1) issues documents once it has a name of its own;
// while its NOME is still the seed placeholder "<Nome>" the professional does.
inline const QString OfficePlaceholderName = QStringLiteral("<Nome>");
bool OfficeIsIssuer(const DocumentRecord& office);

// Prescriptions and exam requests label their phones ("Tels: … Fax: …",
// "Tel: … Cel: …"); certificates and receipts list them bare.
enum class IssuerPhones { Labelled, Bare };

// Emitente_Nome, _Logradouro, _Bairro_Cidade_UF, _Telefone, Emitente_CNPJ
// (office only; otherwise the template keeps its own) and Local_Data for the
// issue date.
DocumentVariables IssuerVariables(const DocumentRecord& office, const DocumentRecord& professional,
                                  IssuerPhones phones, const QDate& issueDate);

// Profissional_Nome, Profissional_Inscricao, Profissional_CPF.
DocumentVariables ProfessionalVariables(const DocumentRecord& professional);

// Paciente_Nome, Paciente_Logradouro, Paciente_Bairro_Cidade_UF.
DocumentVariables PatientVariables(const DocumentRecord& patient);

// "Santos, SP, 5 de março de 2018": city and state as stored, the date in words.
QString LocalData(const QString& city, const QString& state, const QDate& date);
