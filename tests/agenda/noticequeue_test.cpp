// The queue of appointment notices: queued once per key, the due ones found,
// four workstations sending at once each notice exactly once, a refused
// sending tried again later with a longer wait, a claim that lapses when its
// sender died, and "Enviar novamente".
#include "agenda/noticequeue.h"
#include "data/tfdac.h"
#include "data/unitofwork.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QMutex>
#include <QTest>
#include <memory>
#include <vector>

namespace {

const QDateTime Now(QDate(2026, 11, 9), QTime(10, 0));

void SeedNotices(int count)
{
    TfDAC module;
    UnitOfWork work(module);
    for (int i = 1; i <= count; ++i) {
        QVERIFY(QueueNotice(module, {i, NoticeKind::Reminder, 0}, Now.addSecs(-60 * i)));
        QVERIFY(!QueueNotice(module, {i, NoticeKind::Reminder, 0}, Now)); // never twice
    }
    QVERIFY(QueueNotice(module, {1, NoticeKind::Confirmation, 0}, Now.addDays(1))); // not due yet
    work.commit();
}

QString State(const NoticeKey& key)
{
    return Value(QString("select SITUACAO || ';' || TENTATIVAS || ';' || coalesce(PROXIMA, '') || ';' || "
                         "coalesce(RESULTADO, '') from AVISO where ID_AGENDA = %1 and TIPO = '%2' and SEQUENCIA = %3")
                     .arg(key.idAgenda)
                     .arg(key.kind)
                     .arg(key.sequence));
}

} // namespace

class NoticeQueueTest : public QObject {
    Q_OBJECT
private slots:
    void retryDelays()
    {
        QCOMPARE(RetryDelaySeconds(1), 300);
        QCOMPARE(RetryDelaySeconds(2), 600);
        QCOMPARE(RetryDelaySeconds(5), 80 * 60);
        QCOMPARE(RetryDelaySeconds(MaxNoticeAttempts), -1);
    }

    // Four workstations through the loopback server take the due notices at once:
    // every one is taken by exactly one of them.
    void fourSendersEachNoticeOnce()
    {
        QVERIFY2(TempDatabase::ServerListening(), "no Firebird server on loopback: scripts/firebird-server.sh start");
        TempDatabase db;
        constexpr int Count = 40;
        SeedNotices(Count);
        db.useServer(TempDatabase::ServerPort());
        std::vector<std::unique_ptr<TfDAC>> stations;
        for (int i = 0; i < 4; ++i)
            stations.push_back(std::make_unique<TfDAC>());
        QMutex lock;
        QList<int> sent;
        RunAtOnce(4, [&](int n) {
            TfDAC& module = *stations[n];
            const QString owner = NewNoticeOwner();
            for (const NoticeKey& key : DueNotices(module, Now, 100)) {
                if (!ClaimNotice(module, key, owner, Now))
                    continue;
                FinishNotice(module, key, true, "250 OK", Now);
                QMutexLocker locked(&lock);
                sent << key.idAgenda;
            }
        });
        std::sort(sent.begin(), sent.end());
        QList<int> expected;
        for (int i = 1; i <= Count; ++i)
            expected << i;
        QCOMPARE(sent, expected);
        QCOMPARE(Value("select count(*) from AVISO where SITUACAO = 'Enviado' and TENTATIVAS = 1"),
                 QString::number(Count));
        QVERIFY(DueNotices(*stations[0], Now).isEmpty());
        QCOMPARE(DueNotices(*stations[0], Now.addDays(1)).size(), 1);
    }

    void refusedThenRetriedThenByHand()
    {
        TempDatabase db;
        SeedNotices(1);
        TfDAC module;
        const NoticeKey key{1, NoticeKind::Reminder, 0};
        QVERIFY(ClaimNotice(module, key, "a", Now));
        QVERIFY(!ClaimNotice(module, key, "b", Now)); // being sent: nobody else takes it
        // A sender that died while sending leaves it to the others once its claim lapses.
        const QDateTime lapsed = Now.addSecs(ClaimLapseSeconds);
        QVERIFY(DueNotices(module, lapsed.addSecs(-1)).isEmpty());
        QCOMPARE(DueNotices(module, lapsed), QList<NoticeKey>{key});
        QVERIFY(!ClaimNotice(module, key, "b", lapsed.addSecs(-1)));
        QVERIFY(ClaimNotice(module, key, "a", lapsed));
        Execute({"update AVISO set TENTATIVAS = 1 where TIPO = 'Lembrete'"}); // the lapsed try does not count here
        FinishNotice(module, key, false, "550 Mailbox unavailable", Now);
        QCOMPARE(State(key), QString("Falhou;1;2026-11-09 10:05:00.0000;550 Mailbox unavailable"));
        QVERIFY(DueNotices(module, Now.addSecs(299)).isEmpty());
        QCOMPARE(DueNotices(module, Now.addSecs(300)), QList<NoticeKey>{key});

        // Every try refused: the waits grow, then it waits for a hand.
        QDateTime at = Now.addSecs(300);
        for (int attempt = 2; attempt <= MaxNoticeAttempts; ++attempt) {
            QVERIFY(ClaimNotice(module, key, "a", at));
            FinishNotice(module, key, false, "451 Try later", at);
            if (attempt < MaxNoticeAttempts)
                at = at.addSecs(RetryDelaySeconds(attempt));
        }
        QCOMPARE(State(key).section(';', 0, 1), QString("Falhou;6"));
        QVERIFY(!DueNotices(module, at.addDays(30)).contains(key));

        SendAgain(module, key, at);
        QCOMPARE(DueNotices(module, at), QList<NoticeKey>{key});
        QVERIFY(ClaimNotice(module, key, "b", at));
        FinishNotice(module, key, true, "250 OK", at);
        QCOMPARE(State(key).section(';', 0, 1), QString("Enviado;1"));
        QVERIFY(!ClaimNotice(module, key, "c", at.addDays(1))); // a sent notice is never taken again
    }
};

QUELVO_TEST(NoticeQueueTest)
#include "noticequeue_test.moc"
