/*
 * Turns the office, professional and patient rows into named document variables. IssuerVariables
 * uses OfficeIsIssuer to pick the office or the professional as issuer. It takes the address,
 * phones and Local_Data from that one row. The helpers in the anonymous namespace build the
 * address line and the two phone styles.
 */
#include "documents/documentvariables.h"

#include "core/formats.h"
#include "core/phonenumber.h"
#include "documents/documenttexts.h"

namespace {

QString BairroCidadeUf(const DocumentRecord& row)
{
    // Each part is trimmed, but the separators always stay: a row with only CIDADE "Santos" gives
    // ", Santos, ".
    return row.trimmed(QStringLiteral("BAIRRO")) + QStringLiteral(", ") + row.trimmed(QStringLiteral("CIDADE"))
           + QStringLiteral(", ") + row.trimmed(QStringLiteral("UF"));
}

QString OfficePhones(const DocumentRecord& office, IssuerPhones phones)
{
    const QString first = PhoneText(office.trimmed(QStringLiteral("TELEFONE_1")));
    const QString second = PhoneText(office.trimmed(QStringLiteral("TELEFONE_2")));
    // Bare gives the two phones separated by a space; Labelled adds the prefixes and the office's
    // FAX.
    if (phones == IssuerPhones::Bare)
        return first + u' ' + second;
    return QStringLiteral("Tels: ") + first + u' ' + second + QStringLiteral(" Fax: ")
           + PhoneText(office.trimmed(QStringLiteral("FAX")));
}

QString ProfessionalPhones(const DocumentRecord& professional, IssuerPhones phones)
{
    const QString fixed = PhoneText(professional.trimmed(QStringLiteral("TELEFONE_FIXO")));
    const QString mobile = PhoneText(professional.trimmed(QStringLiteral("TELEFONE_CELULAR")));
    if (phones == IssuerPhones::Bare)
        return fixed + u' ' + mobile;
    // Professional rows have no fax: Labelled gives "Tel: <fixed> Cel: <mobile>".
    return QStringLiteral("Tel: ") + fixed + QStringLiteral(" Cel: ") + mobile;
}

} // namespace

bool OfficeIsIssuer(const DocumentRecord& office)
{
    // The name is compared trimmed, so a NOME of " <Nome> " still counts as the placeholder.
    return office.trimmed(QStringLiteral("NOME")) != OfficePlaceholderName;
}

QString LocalData(const QString& city, const QString& state, const QDate& date)
{
    return city + QStringLiteral(", ") + state + QStringLiteral(", ") + LongDate(date);
}

DocumentVariables IssuerVariables(const DocumentRecord& office, const DocumentRecord& professional,
                                  IssuerPhones phones, const QDate& issueDate)
{
    const bool byOffice = OfficeIsIssuer(office);
    // One row supplies the name, street, district and Local_Data, so an office issuer never mixes
    // in the professional's address.
    const DocumentRecord& issuer = byOffice ? office : professional;
    DocumentVariables variables{
        {QStringLiteral("Emitente_Nome"), issuer.text(QStringLiteral("NOME"))},
        {QStringLiteral("Emitente_Logradouro"), issuer.text(QStringLiteral("LOGRADOURO"))},
        {QStringLiteral("Emitente_Bairro_Cidade_UF"), BairroCidadeUf(issuer)},
        {QStringLiteral("Emitente_Telefone"),
         byOffice ? OfficePhones(office, phones) : ProfessionalPhones(professional, phones)},
    };
    // Only the office has a CNPJ; for a professional issuer, Emitente_CNPJ is left out of the
    // list.
    if (byOffice)
        variables.append({QStringLiteral("Emitente_CNPJ"), FormatCnpj(office.text(QStringLiteral("CNPJ")))});
    variables.append({QStringLiteral("Local_Data"),
                      LocalData(issuer.text(QStringLiteral("CIDADE")), issuer.text(QStringLiteral("UF")), issueDate)});
    return variables;
}

DocumentVariables ProfessionalVariables(const DocumentRecord& professional)
{
    return {
        {QStringLiteral("Profissional_Nome"), professional.text(QStringLiteral("NOME"))},
        {QStringLiteral("Profissional_Inscricao"), professional.trimmed(QStringLiteral("ORGAO_CLASSE"))
                                                       + QStringLiteral(" - ")
                                                       + professional.trimmed(QStringLiteral("INSCRICAO"))},
        {QStringLiteral("Profissional_CPF"), FormatCpf(professional.text(QStringLiteral("CPF")))},
    };
}

DocumentVariables PatientVariables(const DocumentRecord& patient)
{
    return {
        {QStringLiteral("Paciente_Nome"), patient.text(QStringLiteral("NOME"))},
        {QStringLiteral("Paciente_Logradouro"), patient.text(QStringLiteral("LOGRADOURO"))},
        {QStringLiteral("Paciente_Bairro_Cidade_UF"), BairroCidadeUf(patient)},
    };
}
