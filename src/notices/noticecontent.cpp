/*
 * Builds the e-mail for one queued notice and reads and writes the office's notice templates.
 * PrepareNotice reads the notice with its patient, professional and office in one query. It then
 * checks, in a fixed order, whether the notice must be refused. Only when the notice may go does
 * it fill the template of its kind and attach a calendar invitation. Templates start from the
 * shipped default and take the database's subject, text and reminder days only where these are
 * present. Saves reuse one prepared statement and commit once, after every template has been
 * written.
 */
#include "notices/noticecontent.h"

#include "core/calendarinvitation.h"
#include "core/formats.h"
#include "core/phonenumber.h"
#include "data/fbquery.h"
#include "data/tfdac.h"
#include "data/unitofwork.h"

#include <QStringList>

namespace {

// Trims each part and drops the blank ones, so missing pieces leave no stray separators. {"Rua A",
// "", "Centro"} joined by ", " gives "Rua A, Centro".
QString Joined(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    return kept.join(separator);
}

} // namespace

NoticeTemplate ReadNoticeTemplate(TfDAC& module, const QString& kind)
{
    // Starting from the shipped template means a missing row, or a blank column, keeps its
    // default.
    NoticeTemplate model = DefaultNoticeTemplate(kind);
    std::unique_ptr<FbQuery> query = module.InstanciaQuery(QStringLiteral("Default"), true);
    query->prepare(QStringLiteral("select ASSUNTO, TEXTO, DIAS_ANTES from MODELO_AVISO where TIPO = ?"));
    query->setParams({kind});
    query->open();
    if (query->next()) {
        // A blank subject or text in the database counts as unset, not as an empty message.
        if (!query->value(0).toString().trimmed().isEmpty())
            model.subject = query->value(0).toString();
        if (!query->value(1).toString().trimmed().isEmpty())
            model.text = query->value(1).toString();
        // Only reminders take days-before from the row. NULL gives DefaultReminderDays, and a
        // negative stored value is raised to 0.
        if (kind == NoticeKind::Reminder)
            model.daysBefore = query->value(2).isNull() ? DefaultReminderDays : qMax(0, query->value(2).toInt());
    }
    return model;
}

void SaveNoticeTemplate(TfDAC& module, const NoticeTemplate& model) { SaveNoticeTemplates(module, {model}); }

void SaveNoticeTemplates(TfDAC& module, const QList<NoticeTemplate>& models)
{
    UnitOfWork work(module);
    // The statement is prepared once, runs on the module's update transaction, and is re-run with
    // new parameters for each template.
    FbQuery command(module.ADUpdateTransaction);
    command.prepare(QStringLiteral("update or insert into MODELO_AVISO (TIPO, ASSUNTO, TEXTO, DIAS_ANTES) "
                                   "values (?, ?, ?, ?) matching (TIPO)"));
    for (const NoticeTemplate& model : models) {
        // A negative daysBefore is stored as NULL, which ReadNoticeTemplate reads back as
        // DefaultReminderDays.
        command.setParams({model.kind, model.subject, model.text,
                           model.daysBefore < 0 ? QVariant() : QVariant(model.daysBefore)});
        command.execute();
    }
    work.commit();
}

PreparedNotice PrepareNotice(TfDAC& module, const NoticeKey& key, const QString& fromAddress,
                             const QString& fromName, const QDateTime& now)
{
    PreparedNotice prepared;
    std::unique_ptr<FbQuery> query = module.InstanciaQuery(QStringLiteral("Default"), true);
    // The left joins keep the notice even when its patient, professional or office row is gone.
    // Their columns then read as empty strings.
    query->prepare(QStringLiteral(
        "select A.HH_INICIAL, A.HH_FINAL, P.NOME, P.EMAIL, P.NAO_AVISAR, R.NOME, L.NOME, L.LOGRADOURO, L.BAIRRO, "
        "L.CIDADE, L.UF, L.TELEFONE_1, L.EMAIL from AVISO A "
        "left join PACIENTE P on P.ID_PACIENTE = A.ID_PACIENTE "
        "left join PROFISSIONAL R on R.ID_PROFISSIONAL = A.ID_PROFISSIONAL "
        "left join LOCAL L on L.ID_LOCAL = R.ID_LOCAL "
        "where A.ID_AGENDA = ? and A.TIPO = ? and A.SEQUENCIA = ?"));
    query->setParams({key.idAgenda, key.kind, key.sequence});
    query->open();
    // The notice may have been deleted after it was claimed. That case becomes a refusal like any
    // other, so the caller gives it up.
    if (!query->next()) {
        prepared.refusal = QStringLiteral("O aviso não existe mais.");
        return prepared;
    }
    const QDateTime start = query->value(0).toDateTime();
    QDateTime end = query->value(1).toDateTime();
    const QString patient = query->value(2).toString().trimmed();
    const QString email = query->value(3).toString().trimmed();
    // Only "S", in any case and after trimming, marks a patient who refused notices.
    const bool refused = query->value(4).toString().trimmed().toUpper() == QLatin1String("S");
    const QString professional = query->value(5).toString().trimmed();
    InvitationOffice office;
    office.name = query->value(6).toString().trimmed();
    if (office.name == QLatin1String("<Nome>"))
        office.name.clear(); // the seed row nobody filled in
    // The address is street, district, then "city - UF", for example "Rua A, Centro, Cidade - UF".
    // Empty pieces vanish along with their separators.
    office.address = Joined({query->value(7).toString(), query->value(8).toString(),
                             Joined({query->value(9).toString(), query->value(10).toString()}, QStringLiteral(" - "))},
                            QStringLiteral(", "));
    office.phone = PhoneText(query->value(11).toString().trimmed());
    office.email = query->value(12).toString().trimmed();
    // An office e-mail that does not look like an address falls back to the sending account's
    // address. That address is also what the appointment UID is built from.
    if (!PlausibleAddress(office.email))
        office.email = fromAddress.trimmed();
    query->close();

    // The checks run in this order and the first one that fails gives the reason. A notice with no
    // date is refused for that, even if the patient also has no e-mail.
    if (!start.isValid())
        prepared.refusal = QStringLiteral("O aviso não guarda a data da consulta.");
    else if (refused)
        prepared.refusal = QStringLiteral("O paciente não quer receber avisos.");
    else if (!PlausibleAddress(email))
        prepared.refusal = email.isEmpty() ? QStringLiteral("O paciente não tem e-mail no cadastro.")
                                           : QStringLiteral("O e-mail do paciente não é válido: \"%1\".").arg(email);
    else if (start <= now)
        prepared.refusal = QStringLiteral("A consulta já passou.");
    if (!prepared.refusal.isEmpty())
        return prepared;
    // A missing end, or one not after the start, becomes 30 minutes. A 14:00 start with no end
    // gives 14:00 to 14:30.
    if (!end.isValid() || end <= start)
        end = start.addSecs(30 * 60);

    NoticeValues values;
    values.paciente = patient;
    values.profissional = professional;
    values.data = DateText(start.date());
    values.diaSemana = BrazilianLocale().dayName(start.date().dayOfWeek()).toLower(); // "terça-feira"
    values.hora = start.time().toString(QStringLiteral("HH:mm"));
    values.consultorio = office.name;
    values.endereco = office.address;
    values.telefone = office.phone;
    const NoticeTemplate model = ReadNoticeTemplate(module, key.kind);

    const bool cancelled = key.kind == NoticeKind::Cancellation;
    InvitationEvent event;
    // The UID depends on the appointment and office e-mail, not on the notice. Together with the
    // notice's sequence, this lets a calendar treat later notices of one appointment as updates or
    // the cancellation of the same event.
    event.uid = AppointmentUid(key.idAgenda, office.email);
    event.sequence = key.sequence;
    event.cancelled = cancelled;
    event.start = start;
    event.end = end;
    event.summary = professional.isEmpty() ? QStringLiteral("Consulta")
                                           : QStringLiteral("Consulta com %1").arg(professional);
    if (!office.name.isEmpty())
        event.summary += QStringLiteral(" - ") + office.name;
    event.description = Joined({office.name, office.address, office.phone}, QStringLiteral("\n"));
    event.attendeeName = patient;
    event.attendeeEmail = email;
    event.stamp = now;

    prepared.mail.fromAddress = fromAddress.trimmed();
    // Without a sender name, the office name signs the message.
    prepared.mail.fromName = fromName.trimmed().isEmpty() ? office.name : fromName;
    prepared.mail.to = QStringList{email};
    prepared.mail.subject = FillNoticeTemplate(model.subject, values);
    prepared.mail.body = FillNoticeTemplate(model.text, values);
    prepared.mail.date = now;
    prepared.mail.calendar = BuildInvitation(event, office);
    // The iCalendar method follows the kind: CANCEL only for a cancellation, REQUEST for every
    // other kind.
    prepared.mail.calendarMethod = cancelled ? QByteArray("CANCEL") : QByteArray("REQUEST");
    return prepared;
}
