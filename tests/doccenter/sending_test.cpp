// "Enviar E-mail" against real SMTP servers on loopback (aiosmtpd): each
// security mode, the refusals that must send nothing (no STARTTLS where it is
// needed, an unknown authority, a wrong password, a refused recipient, nobody
// listening, a silent server), what the server received, and a sending that
// is running when another is asked for or the window closes.
#include "doccenter/emailaccounts.h"
#include "doccenter/documentdrag.h"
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
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

namespace {

QString Sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

class DocumentCenterSendingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_servers = std::make_unique<TestSmtpServers>();
        QVERIFY(m_servers->running());
    }
    void init()
    {
        m_folders = std::make_unique<DocCenterFolders>();
        m_servers->clearLogs();
    }
    void cleanup() { m_folders.reset(); }
    void cleanupTestCase() { m_servers.reset(); }

    void requiredFields_data()
    {
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("account");
        QTest::addColumn<QString>("message");
        QTest::newRow("no recipient") << " " << "x" << true << "E-mail do destinatário não indicado!";
        QTest::newRow("not an address") << "fulano" << "x" << true << "Endereço de e-mail inválido: \"fulano\"";
        QTest::newRow("no password") << "a@b.test" << "" << true << "Digite a senha!";
        QTest::newRow("no account") << "a@b.test" << "x" << false << "Conta de email não identificada!";
    }
    void requiredFields()
    {
        QFETCH(QString, recipient);
        QFETCH(QString, password);
        QFETCH(bool, account);
        QFETCH(QString, message);
        if (account)
            saveAccount("plain", "NoTLS", "N", false);
        TfzCentralDocumentos window;
        window.edDestinatario->setText(recipient);
        window.edSenha->setText(password);
        window.btnEnviar->click();
        QCOMPARE(m_folders->messages.texts, QStringList{message});
        QVERIFY(!window.Sending());
        QVERIFY(window.lblStatus->text().isEmpty());
    }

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
        const QString good = TestSmtpServers::Password;
        const QString to = "paciente@destino.test";
        QTest::newRow("NoTLS, authenticated") << "plain" << "NoTLS" << "S" << false << good << to
                                              << "Mensagem enviada!" << false << 1;
        QTest::newRow("NoTLS, no authentication") << "plain" << "NoTLS" << "N" << false << good << to
                                                  << "Mensagem enviada!" << false << 0;
        QTest::newRow("ExplicitTLS") << "starttls" << "ExplicitTLS" << "S" << true << good << to
                                     << "Mensagem enviada!" << true << 1;
        QTest::newRow("ImplicitTLS") << "implicit" << "ImplicitTLS" << "S" << true << good << to
                                     << "Mensagem enviada!" << true << 1;
        QTest::newRow("RequireTLS") << "starttls" << "RequireTLS" << "S" << true << good << to
                                    << "Mensagem enviada!" << true << 1;
        QTest::newRow("ExplicitTLS, no authentication, no STARTTLS: plain as chosen")
            << "plain" << "ExplicitTLS" << "N" << false << good << to << "Mensagem enviada!" << false << 0;
        QTest::newRow("RequireTLS without STARTTLS") << "plain" << "RequireTLS" << "S" << false << good << to
                                                     << "exigida pela conta; nada foi enviado" << false << 0;
        QTest::newRow("ExplicitTLS with password, no STARTTLS")
            << "plain" << "ExplicitTLS" << "S" << false << good << to << "a senha não foi enviada" << false << 0;
        QTest::newRow("unknown authority, STARTTLS") << "starttls" << "ExplicitTLS" << "S" << false << good << to
                                                     << "não é confiável" << false << 0;
        QTest::newRow("unknown authority, implicit") << "implicit" << "ImplicitTLS" << "S" << false << good << to
                                                     << "não é confiável" << false << 0;
        QTest::newRow("wrong password") << "starttls" << "ExplicitTLS" << "S" << true << "errada" << to
                                        << "Usuário ou senha recusados" << false << 1;
        QTest::newRow("recipient refused") << "starttls" << "ExplicitTLS" << "S" << true << good
                                           << to + ", recusado@destino.test" << "recusou um destinatário" << false
                                           << 1;
        QTest::newRow("nobody listening") << "closed" << "ExplicitTLS" << "S" << false << good << to
                                          << "Não foi possível conectar" << false << 0;
        QTest::newRow("silent server") << "silent" << "ExplicitTLS" << "S" << false << good << to
                                       << "não respondeu a tempo" << false << 0;
        QTest::newRow("implicit TLS asked of a plain server") << "plain" << "ImplicitTLS" << "S" << true << good
                                                              << to << "ERRO: " << false << 0;
    }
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
        m_folders->write("receita.pdf", "%PDF-1.4 receita");
        saveAccount(server, tls, autenticacao, trusted);
        TfzCentralDocumentos window;
        window.ReadTimeoutMs = 1500;
        window.btnMoverTodos->click();
        window.edDestinatario->setText(recipient);
        window.edSenha->setText(password);
        const SmtpResult result = send(window);
        QVERIFY2(window.lblStatus->text().contains(status), qPrintable(window.lblStatus->text()));
        const bool sent = status == "Mensagem enviada!";
        QCOMPARE(result.sent, sent);
        QVERIFY(!window.lblStatus->text().contains(password) || password.isEmpty());
        const QList<QJsonObject> received = m_servers->messages();
        QCOMPARE(received.size(), sent ? 1 : 0);
        QCOMPARE(m_servers->authAttempts().size(), passwordsSent);
        for (const QJsonObject& attempt : m_servers->authAttempts())
            QCOMPARE(attempt.value("mechanism").toString(), "LOGIN");
        if (sent) {
            QCOMPARE(received.first().value("tls").toBool(), overTls);
            QCOMPARE(received.first().value("authenticated").toBool(), autenticacao == "S");
        }
    }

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
        QTest::newRow("Alta, alias as name") << 0 << false << accented << "1 (Highest)"
                                             << "Consultório São José <conta@quelvo.test>" << accented;
        QTest::newRow("Baixa, address as name, blank subject")
            << 2 << true << "  " << "5 (Lowest)" << "conta@quelvo.test" << "Quelvo 2016 - Remessa de Documentos";
    }
    void whatTheServerReceived()
    {
        QFETCH(int, priority);
        QFETCH(bool, showAddress);
        QFETCH(QString, subject);
        QFETCH(QString, xPriority);
        QFETCH(QString, from);
        QFETCH(QString, receivedSubject);
        QByteArray binary(300 * 1024, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((unsigned(i) * 7919u) >> 3);
        binary.replace(1000, 5, "\r\n.\r\n");   // a line with a lone dot inside the file
        m_folders->write("Receita de João Ávila.pdf", binary);
        m_folders->write("recibo.html", "<p>Recibo</p>\n.\n");
        saveAccount("starttls", "ExplicitTLS", "S", true, "Consultório São José");
        TfzCentralDocumentos window;
        window.lstDocumentos->selectAll();
        window.btnMover->click();
        window.cbPrioridade->setCurrentIndex(priority);
        window.cbExibirEmail->setChecked(showAddress);
        window.edAssunto->setText(subject);
        window.edDestinatario->setText("Maria <maria@destino.test>; jose@destino.test");
        window.edCopia->setText("copia@destino.test");
        window.mmMensagem->setPlainText("Olá, segue a receita.\nAtenciosamente,\nDra. Conceição");
        window.edSenha->setText(TestSmtpServers::Password);
        QVERIFY(send(window).sent);
        QCOMPARE(window.edAssunto->text(), receivedSubject);
        const QList<QJsonObject> received = m_servers->messages();
        QCOMPARE(received.size(), 1);
        const QJsonObject message = received.first();
        QCOMPARE(message.value("subject").toString(), receivedSubject);
        QCOMPARE(message.value("from").toString(), from);
        QCOMPARE(message.value("x_priority").toString(), xPriority);
        QCOMPARE(message.value("to").toString(), "maria@destino.test, jose@destino.test");
        QCOMPARE(message.value("cc").toString(), "copia@destino.test");
        QCOMPARE(message.value("mail_from").toString(), "conta@quelvo.test");
        QCOMPARE(message.value("rcpt_tos").toVariant().toStringList(),
                 (QStringList{"maria@destino.test", "jose@destino.test", "copia@destino.test"}));
        QCOMPARE(message.value("body").toString(),
                 "Olá, segue a receita.\r\nAtenciosamente,\r\nDra. Conceição");
        const QJsonArray attachments = message.value("attachments").toArray();
        QCOMPARE(attachments.size(), 2);
        QCOMPARE(attachments.at(0).toObject().value("filename").toString(), "Receita de João Ávila.pdf");
        QCOMPARE(attachments.at(0).toObject().value("sha256").toString(), Sha256(binary));
        QCOMPARE(attachments.at(1).toObject().value("filename").toString(), "recibo.html");
        QCOMPARE(attachments.at(1).toObject().value("sha256").toString(), Sha256("<p>Recibo</p>\n.\n"));
        // The fields stay for another sending.
        QCOMPARE(window.SelectedDocuments().size(), 2);
        QCOMPARE(window.edDestinatario->text(), "Maria <maria@destino.test>; jose@destino.test");
    }

    void vanishedAttachment()
    {
        m_folders->write("receita.pdf");
        m_folders->write("atestado.pdf");
        saveAccount("plain", "NoTLS", "S", false);
        TfzCentralDocumentos window;
        window.btnMoverTodos->click();
        QFile::remove(WorkFolder + "receita.pdf");
        window.edDestinatario->setText("a@destino.test");
        window.edSenha->setText(TestSmtpServers::Password);
        QVERIFY(!send(window).sent);
        QCOMPARE(window.lblStatus->text(),
                 "ERRO: O documento \"receita.pdf\" não foi encontrado ou não pôde ser lido; nada foi enviado.");
        QVERIFY(m_servers->messages().isEmpty());
        QVERIFY(m_servers->authAttempts().isEmpty());
    }

    void busyThenClosed()
    {
        saveAccount("silent", "ExplicitTLS", "S", false);
        auto* window = new TfzCentralDocumentos;
        window->show();
        window->edDestinatario->setText("a@destino.test");
        window->edSenha->setText("x");
        window->btnEnviar->click();
        QVERIFY(window->Sending());
        QTRY_COMPARE(window->lblStatus->text(), "Estabelecendo conexão...");
        window->btnEnviar->click();
        QCOMPARE(m_folders->messages.texts, QStringList{"Aguarde: uma mensagem já está sendo enviada."});
        // Closing cancels the sending; the window goes away without waiting for the server.
        QElapsedTimer clock;
        clock.start();
        window->close();
        delete window;
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(m_servers->messages().isEmpty());
    }

private:
    void saveAccount(const QString& server, const QString& tls, const QString& autenticacao, bool trusted,
                     const QString& alias = "Consultório")
    {
        const EmailAccount account{alias, "127.0.0.1", TestSmtpServers::User,
                                   QString::number(m_servers->port(server)), autenticacao, tls,
                                   trusted ? m_servers->authority() : QString()};
        QVERIFY(SaveEmailAccounts(EmailsIniPath(), {account}));
    }

    SmtpResult send(TfzCentralDocumentos& window)
    {
        QSignalSpy ended(&window, &TfzCentralDocumentos::sendingEnded);
        window.btnEnviar->click();
        if (ended.isEmpty() && !ended.wait(30000))
            return {};
        return ended.first().first().value<SmtpResult>();
    }

    std::unique_ptr<TestSmtpServers> m_servers;
    std::unique_ptr<DocCenterFolders> m_folders;
};

QUELVO_TEST(DocumentCenterSendingTest)
#include "sending_test.moc"
