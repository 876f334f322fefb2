/*
 * Holds the default notice texts and the placeholder table, and fills a template with an
 * appointment's values. NoticePlaceholders and the value array inside FillNoticeTemplate are
 * matched by position, so the i-th placeholder takes the i-th NoticeValues field, and adding or
 * reordering one means changing both. DefaultNoticeTemplate searches a freshly built
 * DefaultNoticeTemplates list, while the kinds and placeholders are function-local statics built
 * once and shared by every caller.
 */
#include "core/noticetemplates.h"

const QList<QString>& NoticeKinds()
{
    static const QList<QString> kinds = {NoticeKind::Confirmation, NoticeKind::Reminder, NoticeKind::Change,
                                         NoticeKind::Cancellation};
    return kinds;
}

QList<NoticeTemplate> DefaultNoticeTemplates()
{
    // Shared ending of the confirmation, reminder and change texts; the cancellation text writes
    // its own ending, without the sentence about the attached invitation.
    const QString closing = QStringLiteral("\n\nO convite anexo coloca a consulta na agenda do seu celular ou "
                                           "computador.\n\nAtenciosamente,\n<consultorio>\n<endereco>\n<telefone>");
    // Each entry is kind, subject, text, daysBefore; only the reminder carries
    // DefaultReminderDays, the others -1.
    return {
        {NoticeKind::Confirmation, QStringLiteral("Consulta agendada: <data> às <hora>"),
         QStringLiteral("Olá, <paciente>.\n\nSua consulta com <profissional> está agendada para <dia-semana>, "
                        "<data>, às <hora>.")
             + closing,
         -1},
        {NoticeKind::Reminder, QStringLiteral("Lembrete: consulta em <data> às <hora>"),
         QStringLiteral("Olá, <paciente>.\n\nLembramos que sua consulta com <profissional> é <dia-semana>, <data>, "
                        "às <hora>. Se não puder comparecer, por favor avise pelo telefone <telefone>.")
             + closing,
         DefaultReminderDays},
        {NoticeKind::Change, QStringLiteral("Consulta remarcada: <data> às <hora>"),
         QStringLiteral("Olá, <paciente>.\n\nSua consulta com <profissional> foi remarcada para <dia-semana>, "
                        "<data>, às <hora>.")
             + closing,
         -1},
        {NoticeKind::Cancellation, QStringLiteral("Consulta cancelada: <data> às <hora>"),
         QStringLiteral("Olá, <paciente>.\n\nSua consulta com <profissional> de <dia-semana>, <data>, às <hora> "
                        "foi cancelada. Para marcar outro horário, ligue para <telefone>.\n\nAtenciosamente,\n"
                        "<consultorio>\n<endereco>\n<telefone>"),
         -1},
    };
}

NoticeTemplate DefaultNoticeTemplate(const QString& kind)
{
    for (const NoticeTemplate& model : DefaultNoticeTemplates())
        if (model.kind == kind)
            return model;
    // An unknown kind, compared with its exact letter case, gives an empty template whose
    // daysBefore is -1.
    return {};
}

const QList<std::pair<QString, QString>>& NoticePlaceholders()
{
    static const QList<std::pair<QString, QString>> placeholders = {
        {QStringLiteral("<paciente>"), QStringLiteral("nome do paciente")},
        {QStringLiteral("<profissional>"), QStringLiteral("nome do profissional")},
        {QStringLiteral("<data>"), QStringLiteral("data da consulta (dd/mm/aaaa)")},
        {QStringLiteral("<dia-semana>"), QStringLiteral("dia da semana da consulta")},
        {QStringLiteral("<hora>"), QStringLiteral("hora da consulta (hh:mm)")},
        {QStringLiteral("<consultorio>"), QStringLiteral("nome do consultório")},
        {QStringLiteral("<endereco>"), QStringLiteral("endereço do consultório")},
        {QStringLiteral("<telefone>"), QStringLiteral("telefone do consultório")},
    };
    return placeholders;
}

QString FillNoticeTemplate(const QString& text, const NoticeValues& values)
{
    // Same order as NoticePlaceholders: index i of this array is the value of placeholder i.
    const QString byPlaceholder[] = {values.paciente, values.profissional, values.data,     values.diaSemana,
                                     values.hora,     values.consultorio,  values.endereco, values.telefone};
    // One pass, so a value holding a placeholder's text is never replaced again.
    QString result;
    result.reserve(text.size() + 64);
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), at);
        if (open < 0) {
            result += QStringView(text).mid(at);
            break;
        }
        result += QStringView(text).mid(at, open - at);
        bool replaced = false;
        for (qsizetype i = 0; i < NoticePlaceholders().size(); ++i) {
            const QString& name = NoticePlaceholders().at(i).first;
            // Near the end of the text mid() returns fewer characters than the name, so the
            // compare fails. Example: "<HORA>" matches "<hora>", becomes values.hora, and scanning
            // resumes right after it.
            if (QStringView(text).mid(open, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
                result += byPlaceholder[i];
                at = open + name.size();
                replaced = true;
                break;
            }
        }
        // Not a placeholder: only the '<' is copied and the scan resumes one character later, so
        // "<x><data>" keeps "<x>" and still fills "<data>".
        if (!replaced) {
            result += QLatin1Char('<');
            at = open + 1;
        }
    }
    return result;
}
