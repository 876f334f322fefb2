/*
 * Turns a patient's reminder record and phone fields into the short texts the call list shows.
 * Each function is a pure mapping from the record's values, with no state shared between them.
 */
#include "documents/calllist.h"

#include "core/phonenumber.h"

#include <QStringList>

QString ReminderStatusText(const QString& state, const QDateTime& sentAt, const QString& email,
                           const QString& refusesNotices)
{
    // The checks run in a fixed order, and the first match wins. A sent reminder reads as sent
    // even when the patient now refuses notices or has no '@' in the e-mail. Refusal outranks a
    // missing e-mail, and both outrank a failed or queued state.
    if (state == QLatin1String("Enviado"))
        return QStringLiteral("Enviado em %1").arg(sentAt.toString(QStringLiteral("dd/MM HH:mm")));
    if (refusesNotices.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Não quer avisos");
    if (!email.contains(QLatin1Char('@')))
        return QStringLiteral("Sem e-mail");
    if (state == QLatin1String("Falhou"))
        return QStringLiteral("Falhou");
    if (state == QLatin1String("Pendente") || state == QLatin1String("Enviando"))
        return QStringLiteral("A enviar");
    return QStringLiteral("Não enviado");
}

QString PatientPhonesText(const QString& mobile, const QString& landline)
{
    QStringList phones;
    // Each number is trimmed and a blank one is left out, so a landline alone gives just its own
    // text with no " / ".
    for (const QString& phone : {mobile.trimmed(), landline.trimmed()})
        if (!phone.isEmpty())
            phones << PhoneText(phone);
    return phones.join(QStringLiteral(" / "));
}
