// "Enviar E-mail" against real SMTP servers on loopback (aiosmtpd): each
// security mode, the refusals that must send nothing (a password that would go
// in clear, no STARTTLS in a mode that encrypts, a server that demands STARTTLS
// or a login the account does not give, TLS asked of a plain port, an unknown
// authority, a wrong password, a refused recipient, nobody listening, a silent
// server), each told in Portuguese with the account's mode and port, what the
// server received as a strict MIME parser reads it, headers that typed quotes
// and line breaks cannot break, and a sending that is running when another is
// asked for or the window closes.
#include "doccenter/emailaccounts.h"
#include "doccenter/documentdrag.h"
#include "doccenter/smtpsending.h"
#include "doccenterfixture.h"
#include "smtpservers.h"
#include "testregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <curl/curl.h>

namespace {

QString Sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

class DocumentCenterSendingTest : public QObject {
    Q_OBJECT
private slots:
    // Starts the loopback SMTP servers once for every test in the class, so each test only looks
    // up ports by name; if they are not running, every later test would fail for that reason
    // alone, so the run stops here.
    void initTestCase()
    {
        m_servers = std::make_unique<TestSmtpServers>();
        QVERIFY(m_servers->running());
    }
    // Each test gets fresh folders, and the server logs are cleared so that messages(),
    // authAttempts() and connections() count only this test's traffic.
    void init()
    {
        m_folders = std::make_unique<DocCenterFolders>();
        m_servers->clearLogs();
    }
    // The folders are dropped after each test, before init() builds new ones for the next test.
    void cleanup() { m_folders.reset(); }
    void cleanupTestCase() { m_servers.reset(); }

    // Each row leaves one required input missing or malformed and gives the one message box text
    // that must appear.
    void requiredFields_data()
    {
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("account");
        QTest::addColumn<QString>("message");
        // A single blank counts as no recipient, so the recipient is judged after blanks are
        // ignored.
        QTest::newRow("no recipient") << " " << "x" << true << "E-mail do destinatário não indicado!";
        QTest::newRow("not an address") << "fulano" << "x" << true << "Endereço de e-mail inválido: \"fulano\"";
        // A domain alone is still rejected: the address needs a part before the @.
        QTest::newRow("not an address: no name before @") << "@x" << "x" << true << "Endereço de e-mail inválido: \"@x\"";
        QTest::newRow("no password") << "a@b.test" << "" << true << "Digite a senha!";
        // With account false, saveAccount is skipped, so there is no account for the window to
        // use.
        QTest::newRow("no account") << "a@b.test" << "x" << false << "Conta de email não identificada!";
    }
    // Checks that a missing field ends the click before any sending starts: exactly one message,
    // no sending running and an untouched status label.
    void requiredFields()
    {
        QFETCH(QString, recipient);
        QFETCH(QString, password);
        QFETCH(bool, account);
        QFETCH(QString, message);
        if (account)
            saveAccount("starttls", "ExplicitTLS", "S", false);
        TfzCentralDocumentos window;
        window.edDestinatario->setText(recipient);
        window.edSenha->setText(password);
        window.btnEnviar->click();
        QCOMPARE(m_folders->messages.texts, QStringList{message});
        QVERIFY(!window.Sending());
        QVERIFY(window.lblStatus->text().isEmpty());
    }

    // Drives the window against each named loopback server. The status column can be just a
    // fragment of the label, and %port is replaced in modes() with the port the account uses.
    void modes_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("tls");
        QTest::addColumn<QString>("autenticacao");
        QTest::addColumn<bool>("trusted");        // the account names the test authority's file
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("status");      // "Mensagem enviada!" or a part of the error
        QTest::addColumn<bool>("overTls");        // how the message arrived
        QTest::addColumn<int>("passwordsSent");   // AUTH attempts the server saw
        // The password the test servers accept; rows with another value expect a refused login.
        const QString good = TestSmtpServers::Password;
        const QString to = "paciente@destino.test";
        // %port: the account's port.
        QTest::newRow("NoTLS, authenticated: refused before connecting")
            << "plain" << "NoTLS" << "S" << false << good << to
            << "A conta usa o modo \"NoTLS\" com autenticação: a senha seria enviada sem criptografia pela porta "
               "%port." << false << 0;
        // With no authentication, the password stays empty and its field is disabled (checked in
        // modes()), yet the message is still delivered in clear.
        QTest::newRow("NoTLS, no authentication, no password asked") << "plain" << "NoTLS" << "N" << false << ""
                                                                     << to << "Mensagem enviada!" << false << 0;
        // STARTTLS with a login: one AUTH attempt, and the message arrives over TLS.
        QTest::newRow("ExplicitTLS") << "starttls" << "ExplicitTLS" << "S" << true << good << to
                                     << "Mensagem enviada!" << true << 1;
        QTest::newRow("ExplicitTLS, no authentication") << "starttls" << "ExplicitTLS" << "N" << true << "" << to
                                                        << "Mensagem enviada!" << true << 0;
        QTest::newRow("ImplicitTLS") << "implicit" << "ImplicitTLS" << "S" << true << good << to
                                     << "Mensagem enviada!" << true << 1;
        QTest::newRow("RequireTLS") << "starttls" << "RequireTLS" << "S" << true << good << to
                                    << "Mensagem enviada!" << true << 1;
        // arg() fills only %1 with the mode; "%port" has no digit after the percent sign, so arg()
        // leaves it for modes() to replace.
        const QString noStartTls = "não oferece conexão segura (STARTTLS), e a conta usa o modo \"%1\" na porta "
                                   "%port, que só envia com criptografia; nada foi enviado.";
        // Even with no password to protect, a mode that encrypts refuses a server without
        // STARTTLS, so no message and no AUTH reach it.
        QTest::newRow("ExplicitTLS, no authentication, no STARTTLS: nothing in clear")
            << "plain" << "ExplicitTLS" << "N" << false << "" << to << noStartTls.arg("ExplicitTLS") << false << 0;
        QTest::newRow("ExplicitTLS with password, no STARTTLS")
            << "plain" << "ExplicitTLS" << "S" << false << good << to << noStartTls.arg("ExplicitTLS") << false << 0;
        QTest::newRow("RequireTLS without STARTTLS") << "plain" << "RequireTLS" << "S" << false << good << to
                                                     << noStartTls.arg("RequireTLS") << false << 0;
        // The trailing "(" requires the library's own words to follow in parentheses after the
        // Portuguese sentence.
        QTest::newRow("NoTLS, server demands STARTTLS")
            << "requiretls" << "NoTLS" << "N" << false << "" << to
            << "exige conexão segura (STARTTLS) antes de aceitar a mensagem, e a conta usa o modo \"NoTLS\" na "
               "porta %port: escolha \"ExplicitTLS\" na conta; nada foi enviado. (" << false << 0;
        // The server wants a login that the account, set to "N", does not give; the hint names the
        // account option to turn on.
        QTest::newRow("no authentication, server demands a login")
            << "authrequired" << "ExplicitTLS" << "N" << true << "" << to
            << "exige login (usuário e senha) antes de aceitar a mensagem, e a conta usa o modo \"ExplicitTLS\" na "
               "porta %port sem autenticação: marque \"Requer autenticação\" na conta; nada foi enviado." << false << 0;
        // A TLS handshake against a plain port fails, and the text suggests the other mode
        // together with the usual port numbers.
        QTest::newRow("implicit TLS asked of a plain port")
            << "plain" << "ImplicitTLS" << "S" << true << good << to
            << "não respondeu com conexão segura: a conta usa o modo \"ImplicitTLS\" na porta %port (conexão "
               "segura desde o início, em geral porta 465). Se essa porta é de STARTTLS (como 587 ou 25), escolha "
               "\"ExplicitTLS\" na conta; nada foi enviado. (" << false << 0;
        // The server waits for a TLS handshake and the client waits for a greeting, so this ends
        // as a timeout, bounded by ReadTimeoutMs in modes().
        QTest::newRow("STARTTLS asked of an implicit-TLS port")
            << "implicit" << "ExplicitTLS" << "S" << true << good << to
            << "não respondeu a tempo; a conta usa o modo \"ExplicitTLS\" na porta %port. Se essa porta é de "
               "conexão segura desde o início (em geral 465), escolha \"ImplicitTLS\" na conta" << false << 0;
        // With trusted false, the account names no authority file, so the test certificate fails
        // verification and no password is sent (passwordsSent 0).
        QTest::newRow("unknown authority, STARTTLS") << "starttls" << "ExplicitTLS" << "S" << false << good << to
                                                     << "não é confiável; nada foi enviado. (" << false << 0;
        QTest::newRow("unknown authority, implicit") << "implicit" << "ImplicitTLS" << "S" << false << good << to
                                                     << "não é confiável; nada foi enviado. (" << false << 0;
        // One AUTH attempt is seen and there is no retry.
        QTest::newRow("wrong password") << "starttls" << "ExplicitTLS" << "S" << true << "errada" << to
                                        << "Usuário ou senha recusados" << false << 1;
        // One of the two recipients is refused, and nothing is delivered, not even to the accepted
        // address.
        QTest::newRow("recipient refused") << "starttls" << "ExplicitTLS" << "S" << true << good
                                           << to + ", recusado@destino.test"
                                           << "O servidor recusou um destinatário; a mensagem não foi enviada. (" << false
                                           << 1;
        // The "closed" port has no listener, so the connection fails and the server logs nothing.
        QTest::newRow("nobody listening") << "closed" << "ExplicitTLS" << "S" << false << good << to
                                          << "Não foi possível conectar" << false << 0;
        // The "silent" server accepts the connection but never greets, so the read timeout ends
        // the sending.
        QTest::newRow("silent server") << "silent" << "ExplicitTLS" << "S" << false << good << to
                                       << "não respondeu a tempo" << false << 0;
    }
    // Runs one row: it writes an attachment, stores the account, sends through the window, then
    // compares the status label, the delivery count, the AUTH log and, when a message was sent,
    // how it arrived.
    void modes()
    {
        QFETCH(QString, server);
        QFETCH(QString, tls);
        QFETCH(QString, autenticacao);
        QFETCH(bool, trusted);
        QFETCH(QString, password);
        QFETCH(QString, recipient);
        QFETCH(QString, status);
        QFETCH(bool, overTls);
        QFETCH(int, passwordsSent);
        // Gives btnMoverTodos a document to move, so every sending carries one attachment.
        m_folders->write("receita.pdf", "%PDF-1.4 receita");
        // Example: if the "plain" server listens on port 2525, "%port." becomes "2525." before the
        // comparison.
        status.replace("%port", QString::number(m_servers->port(server)));
        saveAccount(server, tls, autenticacao, trusted);
        TfzCentralDocumentos window;
        // Keeps the silent and mismatched-port rows to about a second and a half each; send()
        // would otherwise wait up to 30 s.
        window.ReadTimeoutMs = 1500;
        QCOMPARE(window.edSenha->isEnabled(), autenticacao == "S");   // no password asked when none is sent
        window.btnMoverTodos->click();
        window.edDestinatario->setText(recipient);
        window.edSenha->setText(password);
        const SmtpResult result = send(window);
        QVERIFY2(window.lblStatus->text().contains(status), qPrintable(window.lblStatus->text()));
        // A password that would travel in clear is refused before any socket opens, so the server
        // counts zero connections.
        if (tls == "NoTLS" && autenticacao == "S")
            QCOMPARE(m_servers->connections(), 0);
        const bool sent = status == "Mensagem enviada!";
        QCOMPARE(result.sent, sent);
        // The password is never echoed in the status. Empty passwords are exempt because
        // contains("") is always true.
        QVERIFY(!window.lblStatus->text().contains(password) || password.isEmpty());
        const QList<QJsonObject> received = m_servers->messages();
        QCOMPARE(received.size(), sent ? 1 : 0);
        QCOMPARE(m_servers->authAttempts().size(), passwordsSent);
        // Every login the server saw used the LOGIN mechanism.
        for (const QJsonObject& attempt : m_servers->authAttempts())
            QCOMPARE(attempt.value("mechanism").toString(), "LOGIN");
        // Only a delivered message can be checked for TLS, authentication and MIME parser
        // problems.
        if (sent) {
            QCOMPARE(received.first().value("tls").toBool(), overTls);
            QCOMPARE(received.first().value("authenticated").toBool(), autenticacao == "S");
            QCOMPARE(received.first().value("problems").toArray(), QJsonArray());
        }
    }

    // priority is the combo index and showAddress the check box. receivedSubject is both the
    // subject the server must read and the text left in the subject field.
    void whatTheServerReceived_data()
    {
        QTest::addColumn<int>("priority");
        QTest::addColumn<bool>("showAddress");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("xPriority");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("receivedSubject");
        // Long enough to be cut into several encoded words.
        const QString accented = "Atestado de João — ação nº 3, receita e recibo da consulta de março (Clínica "
                                 "São José) 😀";
        // Index 0 gives X-Priority "1 (Highest)", and with the check box off the From name is the
        // account's alias.
        QTest::newRow("Alta, alias as name") << 0 << false << accented << "1 (Highest)"
                                             << "Consultório São José <conta@quelvo.test>" << accented;
        // Index 2 gives "5 (Lowest)", and with the check box on the From header is the bare
        // address. A subject of blanks is replaced by a default subject, which also appears in the
        // field afterwards.
        QTest::newRow("Baixa, address as name, blank subject")
            << 2 << true << "  " << "5 (Lowest)" << "conta@quelvo.test" << "Quelvo 2016 - Remessa de Documentos";
    }
    // Sends two documents through the window with To, Cc, priority and body set, then checks each
    // header, the envelope, the body and each attachment's digest as the server parsed them.
    void whatTheServerReceived()
    {
        QFETCH(int, priority);
        QFETCH(bool, showAddress);
        QFETCH(QString, subject);
        QFETCH(QString, xPriority);
        QFETCH(QString, from);
        QFETCH(QString, receivedSubject);
        // 300 KiB, large enough that the attachment's encoding must span many lines.
        QByteArray binary(300 * 1024, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((unsigned(i) * 7919u) >> 3);
        // Left unencoded, a CRLF.CRLF inside DATA would end the message early, so the matching
        // digest proves the file arrived whole.
        binary.replace(1000, 5, "\r\n.\r\n");   // a line with a lone dot inside the file
        m_folders->write("Receita de João Ávila.pdf", binary);
        // A text file with bare LF line ends and a lone-dot line; its digest is compared with the
        // original bytes, so line ends must not be rewritten.
        m_folders->write("recibo.html", "<p>Recibo</p>\n.\n");
        saveAccount("starttls", "ExplicitTLS", "S", true, "Consultório São José");
        TfzCentralDocumentos window;
        window.lstDocumentos->selectAll();
        window.btnMover->click();
        window.cbPrioridade->setCurrentIndex(priority);
        window.cbExibirEmail->setChecked(showAddress);
        window.edAssunto->setText(subject);
        // Recipients are separated by ';' and one has a display name; the server's To header holds
        // only the bare addresses, joined by ", ".
        window.edDestinatario->setText("Maria <maria@destino.test>; jose@destino.test");
        window.edCopia->setText("copia@destino.test");
        // The body's LF line ends arrive as CRLF, as the expected body below shows.
        window.mmMensagem->setPlainText("Olá, segue a receita.\nAtenciosamente,\nDra. Conceição");
        window.edSenha->setText(TestSmtpServers::Password);
        QVERIFY(send(window).sent);
        // The subject field shows what was sent, which for a blank subject is the default.
        QCOMPARE(window.edAssunto->text(), receivedSubject);
        const QList<QJsonObject> received = m_servers->messages();
        QCOMPARE(received.size(), 1);
        const QJsonObject message = received.first();
        QCOMPARE(message.value("problems").toArray(), QJsonArray());
        QCOMPARE(message.value("subject").toString(), receivedSubject);
        QCOMPARE(message.value("from").toString(), from);
        QCOMPARE(message.value("x_priority").toString(), xPriority);
        QCOMPARE(message.value("to").toString(), "maria@destino.test, jose@destino.test");
        QCOMPARE(message.value("cc").toString(), "copia@destino.test");
        // The envelope sender is the account's user, whatever name the From header shows.
        QCOMPARE(message.value("mail_from").toString(), "conta@quelvo.test");
        // The RCPT list holds the To addresses and then the Cc, in that order.
        QCOMPARE(message.value("rcpt_tos").toVariant().toStringList(),
                 (QStringList{"maria@destino.test", "jose@destino.test", "copia@destino.test"}));
        QCOMPARE(message.value("body").toString(),
                 "Olá, segue a receita.\r\nAtenciosamente,\r\nDra. Conceição");
        const QJsonArray attachments = message.value("attachments").toArray();
        // Attachments keep the order of the selected documents.
        QCOMPARE(attachments.size(), 2);
        QCOMPARE(attachments.at(0).toObject().value("filename").toString(), "Receita de João Ávila.pdf");
        QCOMPARE(attachments.at(0).toObject().value("sha256").toString(), Sha256(binary));
        QCOMPARE(attachments.at(1).toObject().value("filename").toString(), "recibo.html");
        QCOMPARE(attachments.at(1).toObject().value("sha256").toString(), Sha256("<p>Recibo</p>\n.\n"));
        // The fields stay for another sending.
        QCOMPARE(window.SelectedDocuments().size(), 2);
        QCOMPARE(window.edDestinatario->text(), "Maria <maria@destino.test>; jose@destino.test");
    }

    // Quotes and line breaks typed into the sender's name, the subject or a document's name
    // stay inside their header; long texts become encoded words of RFC 2047's length.
    void hostileHeaders_data()
    {
        QTest::addColumn<QString>("fromName");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("receivedName");
        QTest::addColumn<QString>("receivedSubject");
        // Quotes in a display name, a subject or a file name must come back exactly as typed.
        QTest::newRow("quotes, plain letters") << "Consultorio \"Sorriso\"" << "Receita \"final\""
                                               << "receita \"final\".pdf" << "Consultorio \"Sorriso\""
                                               << "Receita \"final\"";
        QTest::newRow("quotes, accents") << "Clínica \"São José\"" << "Atestado de \"João\""
                                         << "atestado \"João\".pdf" << "Clínica \"São José\""
                                         << "Atestado de \"João\"";
        // A CRLF becomes one space, so "Bcc: ..." stays text inside the header and never becomes a
        // header of its own.
        QTest::newRow("line breaks, plain letters")
            << "Consultorio\r\nBcc: intruso@fora.test" << "Receita\r\nBcc: intruso@fora.test" << "receita.pdf"
            << "Consultorio Bcc: intruso@fora.test" << "Receita Bcc: intruso@fora.test";
        // A run of breaks also collapses to one space, e.g. "João\r\n\r\nX-Extra" is read as "João
        // X-Extra".
        QTest::newRow("line breaks, accents")
            << "Clínica São José\nBcc: intruso@fora.test" << "Atestado de João\r\n\r\nX-Extra: sim" << "atestado.pdf"
            << "Clínica São José Bcc: intruso@fora.test" << "Atestado de João X-Extra: sim";
        // Six copies with the trailing blank trimmed, well over 45 UTF-8 bytes, so its From is
        // checked through the from_rfc2047 field below.
        const QString longText = QString("Clínica Odontológica e Médica São José — ").repeated(6).trimmed();
        QTest::newRow("long texts") << longText << longText << longText.left(80) + ".pdf" << longText << longText;
    }
    // Uses SmtpSending directly, without the window: the plain server, no TLS and no login, so
    // only the header handling is under test.
    void hostileHeaders()
    {
        QFETCH(QString, fromName);
        QFETCH(QString, subject);
        QFETCH(QString, fileName);
        QFETCH(QString, receivedName);
        QFETCH(QString, receivedSubject);
        m_folders->write("documento.pdf", "%PDF-1.4 documento");
        // The file on disk is documento.pdf, but the attachment is named fileName, so the name in
        // the headers comes only from the pair given to mail.attachments.
        const QString path = WorkFolder + "documento.pdf";
        MailMessage mail;
        mail.fromName = fromName;
        mail.fromAddress = TestSmtpServers::User;
        mail.to = {"paciente@destino.test"};
        mail.subject = subject;
        mail.body = "Segue o documento.";
        mail.attachments = {{fileName, path}};
        SmtpSettings settings;
        settings.host = "127.0.0.1";
        settings.port = m_servers->port("plain");
        settings.tls = TlsMode::NoTLS;
        settings.authenticate = false;
        SmtpSending sending;
        // The spy is attached before start() so a finished signal emitted early is not missed; its
        // first argument is the SmtpResult.
        QSignalSpy finished(&sending, &SmtpSending::finished);
        sending.start(settings, mail);
        QVERIFY(finished.wait(30000));
        // On failure, the library's error text becomes the assertion message.
        QVERIFY2(finished.first().first().value<SmtpResult>().sent,
                 qPrintable(finished.first().first().value<SmtpResult>().error));

        const QList<QJsonObject> received = m_servers->messages();
        QCOMPARE(received.size(), 1);
        const QJsonObject message = received.first();
        QCOMPARE(message.value("problems").toArray(), QJsonArray());
        // A name of several encoded words is read by RFC 2047's rule (the blanks between
        // them dropped), which Python's address parser does not follow.
        if (receivedName.toUtf8().size() <= 45)
            QCOMPARE(message.value("from_name").toString(), receivedName);
        else
            QCOMPARE(message.value("from_rfc2047").toString(), receivedName + " <" + TestSmtpServers::User + ">");
        QCOMPARE(message.value("subject").toString(), receivedSubject);
        // An empty Bcc shows the injected "Bcc:" never became a header.
        QCOMPARE(message.value("bcc").toString(), QString());
        QVERIFY(!message.value("header_names").toVariant().toStringList().contains("X-Extra"));
        // The envelope holds only the one recipient; no injected address was added.
        QCOMPARE(message.value("rcpt_tos").toVariant().toStringList(), QStringList{"paciente@destino.test"});
        const QJsonArray attachments = message.value("attachments").toArray();
        QCOMPARE(attachments.size(), 1);
        QCOMPARE(attachments.at(0).toObject().value("filename").toString(), fileName);
    }

    // Whatever the library answers, the user reads Portuguese: the library's own words, if
    // any, only in parentheses after our sentence.
    void everyLibraryCodeInPortuguese()
    {
        // Host and port only feed the sentence; no connection is made.
        SmtpSettings settings;
        settings.host = "smtp.consultorio.test";
        settings.port = 587;
        // Every code from 1 up to CURL_LAST - 1; code 0 is success and has no error text.
        for (int code = 1; code < int(CURL_LAST); ++code) {
            const QString library = QString::fromLatin1(curl_easy_strerror(CURLcode(code)));
            const QString text = SmtpSending::ErrorText(code, library, settings);
            QString ours = text;
            // Removes parenthesised groups that contain no inner parentheses, so only our own
            // sentence is left to inspect.
            ours.remove(QRegularExpression("\\([^()]*\\)"));
            QVERIFY2(!ours.contains(library, Qt::CaseInsensitive), qPrintable(QString("%1: %2").arg(code).arg(text)));
            // Our sentence must mention the server, the sending or the account, so no code falls
            // through to the library's text alone.
            QVERIFY2(ours.contains("servidor", Qt::CaseInsensitive) || ours.contains("enviad")
                         || ours.contains("conta"),
                     qPrintable(QString("%1: %2").arg(code).arg(text)));
        }
        // The library's texts the office met, each behind a sentence of ours.
        const QList<QPair<int, QString>> met{{CURLE_SEND_ERROR, "RCPT failed: 550"},
                                              {CURLE_TOO_MANY_REDIRECTS, "Too many redirects"},
                                              {CURLE_OPERATION_TIMEDOUT, "Operation too slow. Less than 1 bytes/sec"},
                                              {CURLE_PEER_FAILED_VERIFICATION, "SSL certificate problem: unable to get "
                                                                               "local issuer certificate"},
                                              {CURLE_RECV_ERROR, "Connection closed"},
                                              {CURLE_GOT_NOTHING, "Connection closed"}};
        // These texts are passed in place of curl_easy_strerror, as the library reports them with
        // details; this check is case-sensitive.
        for (const auto& [code, library] : met) {
            QString ours = SmtpSending::ErrorText(code, library, settings);
            ours.remove(QRegularExpression("\\([^()]*\\)"));
            QVERIFY2(!ours.contains(library), qPrintable(ours));
            // Something must remain outside the parentheses, so the library's words never stand
            // alone.
            QVERIFY2(!ours.trimmed().isEmpty(), qPrintable(library));
        }
    }

    // The document is moved into the selection and then deleted before sending; the send must be
    // refused as a whole with the exact message, before any server is contacted.
    void vanishedAttachment()
    {
        m_folders->write("receita.pdf");
        m_folders->write("atestado.pdf");
        saveAccount("plain", "NoTLS", "N", false);
        TfzCentralDocumentos window;
        window.btnMoverTodos->click();
        QFile::remove(WorkFolder + "receita.pdf");
        window.edDestinatario->setText("a@destino.test");
        window.edSenha->setText(TestSmtpServers::Password);
        // A failure that ends inside the click is still caught, because send() checks the spy
        // before waiting.
        QVERIFY(!send(window).sent);
        QCOMPARE(window.lblStatus->text(),
                 "ERRO: O documento \"receita.pdf\" não foi encontrado ou não pôde ser lido; nada foi enviado.");
        // Neither a message nor a login reached the server.
        QVERIFY(m_servers->messages().isEmpty());
        QVERIFY(m_servers->authAttempts().isEmpty());
    }

    // The window is heap-allocated so it can be closed and deleted while a sending to the silent
    // server is still running.
    void busyThenClosed()
    {
        saveAccount("silent", "ExplicitTLS", "S", false);
        auto* window = new TfzCentralDocumentos;
        window->show();
        window->edDestinatario->setText("a@destino.test");
        window->edSenha->setText("x");
        window->btnEnviar->click();
        // The click only starts the sending, so it is already running when click() returns.
        QVERIFY(window->Sending());
        // Waits for the first status text, showing the connection attempt has begun.
        QTRY_COMPARE(window->lblStatus->text(), "Estabelecendo conexão...");
        // A second click while sending is refused with a message, and no second sending starts.
        window->btnEnviar->click();
        QCOMPARE(m_folders->messages.texts, QStringList{"Aguarde: uma mensagem já está sendo enviada."});
        // Closing cancels the sending; the window goes away without waiting for the server.
        QElapsedTimer clock;
        clock.start();
        window->close();
        delete window;
        // Deleting the window must not block until a server timeout; two seconds is the bound.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(m_servers->messages().isEmpty());
    }

private:
    // Builds the account from positional fields: alias, host, user, port as text, "S"/"N" for
    // authentication, the TLS mode name, and the authority path or an empty string. It is written
    // as the only account in the file.
    void saveAccount(const QString& server, const QString& tls, const QString& autenticacao, bool trusted,
                     const QString& alias = "Consultório")
    {
        const EmailAccount account{alias, "127.0.0.1", TestSmtpServers::User,
                                   QString::number(m_servers->port(server)), autenticacao, tls,
                                   trusted ? m_servers->authority() : QString()};
        QVERIFY(SaveEmailAccounts(EmailsIniPath(), {account}));
    }

    // The spy exists before the click, so an end signalled inside the click is already recorded
    // and no wait is needed. If nothing arrives within 30 s, a default-constructed SmtpResult is
    // returned.
    SmtpResult send(TfzCentralDocumentos& window)
    {
        QSignalSpy ended(&window, &TfzCentralDocumentos::sendingEnded);
        window.btnEnviar->click();
        if (ended.isEmpty() && !ended.wait(30000))
            return {};
        return ended.first().first().value<SmtpResult>();
    }

    // Shared by every test in the class; m_folders is rebuilt for each test by init().
    std::unique_ptr<TestSmtpServers> m_servers;
    std::unique_ptr<DocCenterFolders> m_folders;
};

QUELVO_TEST(DocumentCenterSendingTest)
#include "sending_test.moc"
