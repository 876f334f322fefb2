// Appointment notices end to end: booked, moved and cancelled appointments
// reach the tests' own SMTP server with an invitation a strict calendar parser
// reads (UID kept, SEQUENCE raised, METHOD, time zone, alarm, office); a
// refused sending is tried again later and by hand from "Lembretes"; patients
// who refused notices or have no e-mail get none; the command-line sender works
// through a private Firebird server with its password in a private file.
#include "../doccenter/smtpservers.h"
#include "agenda/appointmentstore.h"
#include "agenda/noticequeue.h"
#include "agenda/seriesstore.h"
#include "calendarreader.h"
#include "core/appglobals.h"
#include "data/tfdac.h"
#include "doccenter/emailaccounts.h"
#include "notices/noticecontent.h"
#include "notices/noticesender.h"
#include "notices/noticeworker.h"
#include "notices/tflembretes.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

namespace {

const QString Office = "agenda@sorriso.com.br";

// The office, a professional and five patients: João and Beatriz (e-mail),
// Maria (refused notices), Rui (no e-mail) and Ana (an address the server refuses).
void SeedOffice()
{
    Execute({"update LOCAL set NOME = 'Clínica Sorriso', LOGRADOURO = 'Rua das Acácias, 12', BAIRRO = 'Centro', "
             "CIDADE = 'Campinas', UF = 'SP', TELEFONE_1 = '1932321000', EMAIL = '" + Office + "' where ID_LOCAL = 1",
             "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês Conceição', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, EMAIL, ID_CONVENIO) values (1, 'João Silva', "
             "'joao@example.com', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, EMAIL, NAO_AVISAR, ID_CONVENIO) values (2, 'Maria', "
             "'maria@example.com', 'S', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (3, 'Rui', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, EMAIL, ID_CONVENIO) values (4, 'Ana', 'recusado@example.com', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, EMAIL, ID_CONVENIO) values (5, 'Beatriz', 'bia@example.com', 1)"});
}

int Book(TfDAC& module, int patient, const QDateTime& start)
{
    AppointmentRecord record;
    record.inicio = start;
    record.fim = start.addSecs(30 * 60);
    record.motivo = "Consulta";
    record.idProfissional = 1;
    record.idPaciente = patient;
    record.idConvenio = 1;
    return SaveAppointment(module, record);
}

// A plain-text account on the given server (the office's own network).
EmailAccount Account(const TestSmtpServers& servers, const QString& server = "plain")
{
    EmailAccount account;
    account.alias = "Agenda";
    account.smtp = "127.0.0.1";
    account.conta = Office;
    account.porta = QString::number(servers.port(server));
    account.autenticacao = "N";
    account.tls = "NoTLS";
    return account;
}

QString Notices(int idAgenda)
{
    return Value(QString("select list(TIPO || ':' || SEQUENCIA || ':' || SITUACAO, ', ') from "
                         "(select * from AVISO where ID_AGENDA = %1 order by SEQUENCIA, TIPO)")
                     .arg(idAgenda));
}

// The invitation of a received message, as the parser reads it, after checking
// it came both inline with the method and as an attachment.
QStringList Invitation(const QJsonObject& message, const QString& method)
{
    const QJsonArray parts = message.value("calendars").toArray();
    if (parts.size() != 2)
        return {"calendar parts: " + QString::number(parts.size())};
    const QJsonObject inlinePart = parts.at(0).toObject();
    const QJsonObject attached = parts.at(1).toObject();
    if (inlinePart.value("type") != "text/calendar" || inlinePart.value("method") != method
        || attached.value("filename") != "convite.ics" || attached.value("text") != inlinePart.value("text"))
        return {"parts: " + QJsonDocument(parts).toJson(QJsonDocument::Compact)};
    return ParsedInvitation(inlinePart.value("text").toString().toUtf8());
}

QString Field(const QStringList& parsed, const QString& name)
{
    for (const QString& line : parsed)
        if (line.startsWith(name + "="))
            return line.mid(name.size() + 1);
    return "<" + name + " missing: " + parsed.join(" | ") + ">";
}

} // namespace

class NoticesTest : public QObject {
    Q_OBJECT
private slots:
    // Booked, moved, cancelled: one UID, SEQUENCE 0, 1, 2, REQUEST, REQUEST, CANCEL;
    // the first sending through the program's worker thread.
    void bookedMovedCancelled()
    {
        TestSmtpServers servers;
        QVERIFY(servers.running());
        TempDatabase db;
        SeedOffice();
        TfDAC module;
        const QDateTime start(QDate::currentDate().addDays(3), QTime(14, 0));
        const int id = Book(module, 1, start);
        QCOMPARE(Notices(id), QString("Confirmação:0:Pendente, Lembrete:0:Pendente"));
        QCOMPARE(Value(QString("select PROXIMA from AVISO where ID_AGENDA = %1 and TIPO = 'Lembrete'").arg(id)),
                 start.addDays(-1).toString("dd/MM/yyyy HH:mm:ss"));

        NoticeWorker worker;
        QSignalSpy rounds(&worker, &NoticeWorker::roundFinished);
        QVERIFY(worker.start(Account(servers), QString()));
        QTRY_COMPARE_WITH_TIMEOUT(rounds.size(), 1, 20000);
        worker.stop();
        QCOMPARE(rounds.first().at(0).toInt(), 1);
        QList<QJsonObject> received = servers.messages();
        QCOMPARE(received.size(), 1);
        QJsonObject mail = received.first();
        QCOMPARE(mail.value("problems").toArray().size(), 0);
        QCOMPARE(mail.value("rcpt_tos").toArray().first().toString(), QString("joao@example.com"));
        const QString day = start.toString("dd/MM/yyyy");
        QCOMPARE(mail.value("subject").toString(), "Consulta agendada: " + day + " às 14:00");
        const QString body = mail.value("body").toString().replace("\r\n", "\n");
        QVERIFY2(body.contains("Olá, João Silva.\n\nSua consulta com Dra. Inês Conceição está agendada para "
                               + QLocale(QLocale::Portuguese, QLocale::Brazil).dayName(start.date().dayOfWeek())
                               + ", " + day + ", às 14:00."),
                 qPrintable(body));
        QVERIFY(body.contains("Clínica Sorriso\nRua das Acácias, 12, Centro, Campinas - SP\n(19) 3232-1000"));
        QStringList parsed = Invitation(mail, "REQUEST");
        const QString uid = QString("agenda-%1@sorriso.com.br").arg(id);
        QCOMPARE(Field(parsed, "METHOD"), QString("REQUEST"));
        QCOMPARE(Field(parsed, "UID"), uid);
        QCOMPARE(Field(parsed, "SEQUENCE"), QString("0"));
        const QString zone = Field(parsed, "TZID");
        QCOMPARE(Field(parsed, "DTSTART"), start.toString("yyyy-MM-ddTHH:mm:ss") + Field(parsed, "DTSTART").mid(19, 6)
                                               + " " + zone);
        QCOMPARE(Field(parsed, "ALARM"), QString("-1 day, 22:00:00 DISPLAY"));
        QVERIFY(Field(parsed, "LOCATION").startsWith("Clínica Sorriso, Rua das Acácias"));
        QCOMPARE(Field(parsed, "ORGANIZER"), "mailto:" + Office + " Clínica Sorriso");
        QCOMPARE(Field(parsed, "STATUS"), QString("CONFIRMED"));
        QCOMPARE(Notices(id), QString("Confirmação:0:Enviado, Lembrete:0:Pendente"));

        // Moved: the reminder of the old day goes, the change and a new reminder come.
        const QDateTime later = start.addDays(1).addSecs(3600);
        MoveAppointment(module, id, later);
        QCOMPARE(Notices(id), QString("Confirmação:0:Enviado, Alteração:1:Pendente, Lembrete:1:Pendente"));
        servers.clearLogs();
        NoticeSender sender(module, Account(servers), QString());
        QCOMPARE(sender.SendDue().sent, 1);
        mail = servers.messages().value(0);
        QCOMPARE(mail.value("subject").toString(), "Consulta remarcada: " + later.toString("dd/MM/yyyy") + " às 15:00");
        parsed = Invitation(mail, "REQUEST");
        QCOMPARE(Field(parsed, "UID"), uid);
        QCOMPARE(Field(parsed, "SEQUENCE"), QString("1"));
        QVERIFY(Field(parsed, "DTSTART").startsWith(later.toString("yyyy-MM-ddTHH:mm:ss")));

        // The reminder goes the day before the new time, with the same sequence.
        servers.clearLogs();
        QCOMPARE(sender.SendDue(later.addDays(-1)).sent, 1);
        mail = servers.messages().value(0);
        QCOMPARE(mail.value("subject").toString(), "Lembrete: consulta em " + later.toString("dd/MM/yyyy") + " às 15:00");
        QCOMPARE(Field(Invitation(mail, "REQUEST"), "SEQUENCE"), QString("1"));

        // Cancelled: the row goes, the patient is told with CANCEL and no alarm.
        DeleteAppointment(module, id);
        servers.clearLogs();
        QCOMPARE(sender.SendDue().sent, 1);
        mail = servers.messages().value(0);
        QVERIFY(mail.value("subject").toString().startsWith("Consulta cancelada: "));
        parsed = Invitation(mail, "CANCEL");
        QCOMPARE(Field(parsed, "METHOD"), QString("CANCEL"));
        QCOMPARE(Field(parsed, "UID"), uid);
        QCOMPARE(Field(parsed, "SEQUENCE"), QString("2"));
        QCOMPARE(Field(parsed, "STATUS"), QString("CANCELLED"));
        QVERIFY(!parsed.join('\n').contains("ALARM="));

        // The key freed by the deleted row, taken by a new appointment, counts on.
        const int again = Book(module, 1, start);
        QCOMPARE(again, id);
        QCOMPARE(Notices(again).section(", ", -2), QString("Confirmação:3:Pendente, Lembrete:3:Pendente"));
    }

    // The office's own text and days before; an appointment booked and cancelled
    // before anything went out tells the patient nothing.
    void officeTemplateAndQuietCancellation()
    {
        TestSmtpServers servers;
        TempDatabase db;
        SeedOffice();
        TfDAC module;
        SaveNoticeTemplate(module, {NoticeKind::Confirmation, "Até <DATA>, <paciente>!",
                                    "<Paciente> com <profissional> às <hora> (<dia-semana>) - <telefone> <x>", -1});
        SaveNoticeTemplate(module, {NoticeKind::Reminder, "L", "<paciente>", 2});
        const QDateTime start(QDate::currentDate().addDays(5), QTime(9, 30));
        const int id = Book(module, 1, start);
        QCOMPARE(Value(QString("select PROXIMA from AVISO where ID_AGENDA = %1 and TIPO = 'Lembrete'").arg(id)),
                 start.addDays(-2).toString("dd/MM/yyyy HH:mm:ss"));
        NoticeSender sender(module, Account(servers), QString());
        QCOMPARE(sender.SendDue().sent, 1);
        const QJsonObject mail = servers.messages().value(0);
        QCOMPARE(mail.value("subject").toString(), "Até " + start.toString("dd/MM/yyyy") + ", João Silva!");
        QCOMPARE(mail.value("body").toString().trimmed(),
                 "João Silva com Dra. Inês Conceição às 09:30 (" + QLocale(QLocale::Portuguese, QLocale::Brazil)
                                                                        .dayName(start.date().dayOfWeek())
                                                                        .toLower()
                     + ") - (19) 3232-1000 <x>");

        // No reminder at all when the office says 0 days.
        SaveNoticeTemplate(module, {NoticeKind::Reminder, "L", "<paciente>", 0});
        const int quiet = Book(module, 1, start.addDays(1));
        QCOMPARE(Notices(quiet), QString("Confirmação:0:Pendente"));
        DeleteAppointment(module, quiet);
        QCOMPARE(Notices(quiet), QString());
        servers.clearLogs();
        QCOMPARE(sender.SendDue().sent, 0);
        QCOMPARE(servers.messages().size(), 0);
    }

    // Refused notices, no e-mail: nothing queued; refused after queueing: given
    // up with the reason, nothing sent.
    void patientsWithoutNotices()
    {
        TestSmtpServers servers;
        TempDatabase db;
        SeedOffice();
        TfDAC module;
        const QDateTime start(QDate::currentDate().addDays(2), QTime(10, 0));
        QCOMPARE(Notices(Book(module, 2, start)), QString());
        QCOMPARE(Notices(Book(module, 3, start.addSecs(1800))), QString());
        const int id = Book(module, 1, start.addSecs(3600));
        Execute({"update PACIENTE set NAO_AVISAR = 'S' where ID_PACIENTE = 1"});
        NoticeSender sender(module, Account(servers), QString());
        const NoticeRound round = sender.SendDue();
        QCOMPARE(round.sent, 0);
        QCOMPARE(round.failed, 1);
        QCOMPARE(servers.messages().size(), 0);
        QCOMPARE(Value(QString("select SITUACAO || ';' || coalesce(PROXIMA, 'nunca') || ';' || RESULTADO from AVISO "
                               "where ID_AGENDA = %1 and TIPO = 'Confirmação'")
                           .arg(id)),
                 QString("Falhou;nunca;O paciente não quer receber avisos."));
    }

    // The server refuses the address: failed with its reason, tried again after
    // the wait; "Enviar novamente" in "Lembretes" puts it back at once.
    void refusedThenRetriedAndSentAgainByHand()
    {
        TestSmtpServers servers;
        TempDatabase db;
        SeedOffice();
        RecordingMessages messages;
        TfDAC module;
        const QDateTime start(QDate::currentDate().addDays(4), QTime(8, 0));
        const int id = Book(module, 4, start);
        NoticeSender sender(module, Account(servers), QString());
        const QDateTime now = QDateTime::currentDateTime();
        NoticeRound round = sender.SendDue(now);
        QCOMPARE(round.failed, 1);
        QVERIFY2(round.lastError.startsWith("O servidor recusou um destinatário"), qPrintable(round.lastError));
        QCOMPARE(servers.messages().size(), 0);
        QCOMPARE(Notices(id), QString("Confirmação:0:Falhou, Lembrete:0:Pendente"));

        // The address mended: nothing before the wait, sent after it.
        Execute({"update PACIENTE set EMAIL = 'ana@example.com' where ID_PACIENTE = 4"});
        QCOMPARE(sender.SendDue(now.addSecs(RetryDelaySeconds(1) - 60)).sent, 0);
        QCOMPARE(sender.SendDue(now.addSecs(RetryDelaySeconds(1))).sent, 1);
        QCOMPARE(servers.messages().value(0).value("rcpt_tos").toArray().first().toString(),
                 QString("ana@example.com"));

        // Another refusal, sent again by hand from the window.
        Execute({"update PACIENTE set EMAIL = 'recusado@example.com' where ID_PACIENTE = 4"});
        const int second = Book(module, 4, start.addDays(1));
        QCOMPARE(sender.SendDue().failed, 1);
        TfLembretes window;
        window.edDe->setDate(start.date());
        window.edAte->setDate(start.date().addDays(1));
        window.cbSituacao->setCurrentText(NoticeState::Failed);
        window.Atualizar();
        QCOMPARE(window.grdAvisos->rowCount(), 1);
        QCOMPARE(window.grdAvisos->item(0, 1)->text(), QString("Ana"));
        QVERIFY(window.grdAvisos->item(0, 9)->text().startsWith("O servidor recusou um destinatário"));
        window.grdAvisos->selectRow(0);
        QTest::mouseClick(window.btnEnviarNovamente, Qt::LeftButton);
        QCOMPARE(Notices(second), QString("Confirmação:0:Pendente, Lembrete:0:Pendente"));
        QCOMPARE(window.grdAvisos->rowCount(), 0); // no failed one left
        QVERIFY(messages.texts.isEmpty());
        // A notice that did not fail is not "sent again".
        window.cbSituacao->setCurrentIndex(0);
        window.Atualizar();
        window.grdAvisos->selectRow(0);
        QTest::mouseClick(window.btnEnviarNovamente, Qt::LeftButton);
        QVERIFY(messages.last().startsWith("Só um aviso que falhou pode ser enviado novamente"));
    }

    // The editor gives the slot to another patient: the first hears of the
    // cancellation, the second gets the confirmation.
    void slotGivenToAnotherPatient()
    {
        TestSmtpServers servers;
        TempDatabase db;
        SeedOffice();
        TfDAC module;
        AppointmentRecord record;
        record.inicio = QDateTime(QDate::currentDate().addDays(6), QTime(16, 0));
        record.fim = record.inicio.addSecs(1800);
        record.motivo = "Consulta";
        record.idProfissional = 1;
        record.idPaciente = 1;
        record.idConvenio = 1;
        const int id = SaveAppointment(module, record);
        NoticeSender sender(module, Account(servers), QString());
        QCOMPARE(sender.SendDue().sent, 1);
        record.idPaciente = 5;
        SaveAppointment(module, record);
        QCOMPARE(Notices(id), QString("Confirmação:0:Enviado, Cancelamento:1:Pendente, Confirmação:2:Pendente, "
                                      "Lembrete:2:Pendente"));
        servers.clearLogs();
        QCOMPARE(sender.SendDue().sent, 2);
        QStringList told;
        for (const QJsonObject& mail : servers.messages())
            told << mail.value("rcpt_tos").toArray().first().toString() + " "
                        + mail.value("calendars").toArray().first().toObject().value("method").toString();
        told.sort();
        QCOMPARE(told, (QStringList{"bia@example.com REQUEST", "joao@example.com CANCEL"}));
    }

    // Closing the program while the server does not answer: the worker stops at
    // once and the notice waits for the next sender, its tries not spent.
    void stopWhileTheServerIsSilent()
    {
        TestSmtpServers servers;
        TempDatabase db;
        SeedOffice();
        TfDAC module;
        const int id = Book(module, 1, QDateTime(QDate::currentDate().addDays(2), QTime(10, 0)));
        NoticeWorker worker;
        QSignalSpy sent(&worker, &NoticeWorker::noticeSent);
        QVERIFY(worker.start(Account(servers, "silent"), QString()));
        QTRY_COMPARE(Value(QString("select SITUACAO from AVISO where ID_AGENDA = %1 and TIPO = 'Confirmação'").arg(id)),
                     QString("Enviando"));
        QElapsedTimer stopping;
        stopping.start();
        worker.stop();
        QVERIFY2(stopping.elapsed() < 2000, qPrintable(QString::number(stopping.elapsed())));
        QCOMPARE(Value(QString("select SITUACAO || ';' || TENTATIVAS from AVISO where ID_AGENDA = %1 and "
                               "TIPO = 'Confirmação'")
                           .arg(id)),
                 QString("Pendente;0"));
        QCOMPARE(sent.size(), 0);
    }
};

QUELVO_TEST(NoticesTest)
#include "notices_test.moc"
