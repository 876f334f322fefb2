/*
 * Lists notices for the Lembretes window and keeps the account chosen for sending under
 * [Lembretes] Conta in uxPreferences.ini. ListNotices selects by the appointment's start time, not
 * by when the notice was sent. It commits the module's default transaction before returning.
 */
#include "notices/noticelist.h"

#include "core/appglobals.h"
#include "core/inifile.h"
#include "data/fbquery.h"
#include "data/tfdac.h"

namespace {
const QString Section = QStringLiteral("Lembretes");
const QString AccountKey = QStringLiteral("Conta");
} // namespace

QList<NoticeListRow> ListNotices(TfDAC& module, const QDate& from, const QDate& to, const QString& state)
{
    std::unique_ptr<FbQuery> query = module.InstanciaQuery(QStringLiteral("Default"), true);
    QString sql = QStringLiteral(
        "select A.ID_AGENDA, A.TIPO, A.SEQUENCIA, A.HH_INICIAL, P.NOME, P.EMAIL, R.NOME, A.SITUACAO, A.TENTATIVAS, "
        "A.ENVIADO_EM, A.PROXIMA, A.RESULTADO from AVISO A "
        "left join PACIENTE P on P.ID_PACIENTE = A.ID_PACIENTE "
        "left join PROFISSIONAL R on R.ID_PROFISSIONAL = A.ID_PROFISSIONAL "
        "where A.HH_INICIAL >= ? and A.HH_INICIAL < ?");
    // The last day is included by comparing against midnight of the following day. From 1 Mar to 5
    // Mar gives start >= 1 Mar 00:00 and < 6 Mar 00:00.
    QVariantList params{QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))};
    // An empty state adds no condition, so every state is listed.
    if (!state.isEmpty()) {
        sql += QStringLiteral(" and A.SITUACAO = ?");
        params << state;
    }
    // Notices of the same appointment time stay grouped by appointment, then sequence, then kind.
    sql += QStringLiteral(" order by A.HH_INICIAL, A.ID_AGENDA, A.SEQUENCIA, A.TIPO");
    query->prepare(sql);
    query->setParams(params);
    query->open();
    QList<NoticeListRow> rows;
    while (query->next()) {
        NoticeListRow row;
        row.idAgenda = query->value(0).toInt();
        row.kind = query->value(1).toString();
        row.sequence = query->value(2).toInt();
        row.appointment = query->value(3).toDateTime();
        row.patient = query->value(4).toString().trimmed();
        row.email = query->value(5).toString().trimmed();
        row.professional = query->value(6).toString().trimmed();
        row.state = query->value(7).toString().trimmed();
        row.attempts = query->value(8).toInt();
        row.sentAt = query->value(9).toDateTime();
        row.nextTry = query->value(10).toDateTime();
        row.result = query->value(11).toString();
        rows << row;
    }
    query->close();
    module.CommitDefaultTransaction();
    return rows;
}

QString NoticeAccountAlias()
{
    // Returns an empty string when the key is unset, trimmed like the value written below.
    return IniReadString(UxPreferencesPath(), Section, AccountKey, QString()).trimmed();
}

bool SetNoticeAccountAlias(const QString& alias)
{
    // Trims before writing and passes on IniWriteString's success.
    return IniWriteString(UxPreferencesPath(), Section, AccountKey, alias.trimmed());
}
