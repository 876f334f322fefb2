// The accounts of emails.ini on page "E-mails": loading with defaults,
// including (blank fields, repeated and unsafe aliases, ports), editing,
// deleting, saving and its failure, and the account chosen for a message.
#include "core/inifile.h"
#include "doccenter/emailaccounts.h"
#include "doccenter/documentdrag.h"
#include "doccenterfixture.h"
#include "testregistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Two aliases are listed under [Emails]. "casa" has no Autenticacao or TLS key, so loading must
// supply them; loadWithDefaults expects S and ExplicitTLS. [antiga] is a section that no list
// entry names, so it never becomes a grid row.
const char* TwoAccounts =
    "[Emails]\n0=Consultório\n1=casa\n\n"
    "[Consultório]\nSMTP=smtp.clinica.test\nConta=recepcao@clinica.test\nPorta=587\nAutenticacao=S\nTLS=RequireTLS\n\n"
    "[casa]\nSMTP=mail.casa.test\nConta=eu@casa.test\nPorta=25\n\n"
    "[antiga]\nSMTP=velho.test\nConta=x@velho.test\nPorta=25\n";

// A failing QVERIFY here returns only from this helper, not from the calling test. The QFile
// closes when it goes out of scope, so the content is on disk before the window is built and reads
// it.
void WriteIni(const QByteArray& content)
{
    QFile file(EmailsIniPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Reads a whole grid row as texts, with an empty string for a cell that has no item. Rows can then
// be compared as complete lists; the last column stays empty for both seeded accounts.
QStringList Row(const QTableWidget* grid, int row)
{
    QStringList texts;
    for (int column = 0; column < grid->columnCount(); ++column)
        texts << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
    return texts;
}

// Fills only the four text fields. The authentication and TLS combos keep whatever the caller set.
void Fill(TfzCentralDocumentos& window, const QString& server, const QString& conta, const QString& porta,
          const QString& alias)
{
    window.edServidor->setText(server);
    window.edConta->setText(conta);
    window.edPorta->setText(porta);
    window.edAlias->setText(alias);
}

} // namespace

// init builds fresh temporary folders and an empty message record for each test, and cleanup drops
// them again.
class DocumentCenterAccountsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_folders = std::make_unique<DocCenterFolders>(); }
    void cleanup() { m_folders.reset(); }

    void loadWithDefaults()
    {
        WriteIni(TwoAccounts);
        TfzCentralDocumentos window;
        QCOMPARE(window.grdContas->rowCount(), 2);
        QCOMPARE(Row(window.grdContas, 0), (QStringList{"Consultório", "smtp.clinica.test", "recepcao@clinica.test",
                                                        "587", "S", "RequireTLS", ""}));
        QCOMPARE(Row(window.grdContas, 1),
                 (QStringList{"casa", "mail.casa.test", "eu@casa.test", "25", "S", "ExplicitTLS", ""}));
        QCOMPARE(window.cbAlias->count(), 2);
        // The alias combo lists the two accounts in file order and starts on the first, whose
        // address fills the account field.
        QCOMPARE(window.cbAlias->currentText(), "Consultório");
        QCOMPARE(window.edEmailConta->text(), "recepcao@clinica.test");
        // Switching the alias clears a password typed for the previous account and shows the new
        // account's address.
        window.edSenha->setText("x");
        window.cbAlias->setCurrentIndex(1);
        QCOMPARE(window.edEmailConta->text(), "eu@casa.test");
        QVERIFY(window.edSenha->text().isEmpty());
        // The chosen account follows the combo's current alias and carries the TLS default given
        // to "casa".
        QCOMPARE(window.ChosenAccount().tls, "ExplicitTLS");
    }

    // Each row types server, account, port and alias, then clicks include. It expects either no
    // message or exactly that one message, plus the grid's row count; only "added" grows the grid
    // from 2 rows to 3.
    void include_data()
    {
        QTest::addColumn<QStringList>("fields");   // server, account, port, alias
        QTest::addColumn<QString>("message");      // empty: added (or nothing to do)
        QTest::addColumn<int>("rows");
        QTest::newRow("added") << QStringList{"smtp.novo.test", "a@novo.test", "465", "Novo"} << "" << 3;
        // A port of only a space adds nothing and shows no message, unlike "25x" further down,
        // which is refused with a message.
        QTest::newRow("blank port: nothing") << QStringList{"smtp.novo.test", "a@novo.test", " ", "Novo"} << "" << 2;
        // Aliases collide with case ignored: "CASA" is refused because "casa" is already listed.
        QTest::newRow("same alias in capitals") << QStringList{"s", "a@b.test", "25", "CASA"}
                                                << "Já existe esse alias na lista!" << 2;
        const QString unsafe = "O alias não pode conter os caracteres \"[\", \"]\", \"=\" nem quebras de linha.";
        QTest::newRow("bracket") << QStringList{"s", "a@b.test", "25", "a]b"} << unsafe << 2;
        QTest::newRow("equals") << QStringList{"s", "a@b.test", "25", "a=b"} << unsafe << 2;
        QTest::newRow("line break") << QStringList{"s", "a@b.test", "25", "a\nb"} << unsafe << 2;
        // The lower-case "emails" is still refused as the reserved name "Emails".
        QTest::newRow("Emails") << QStringList{"s", "a@b.test", "25", "emails"}
                                << "O alias \"Emails\" é reservado; escolha outro nome." << 2;
        QTest::newRow("port not a number") << QStringList{"s", "a@b.test", "25x", "Nova"}
                                           << "Porta inválida: informe um número de 1 a 65535." << 2;
    }
    void include()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        QFETCH(int, rows);
        WriteIni(TwoAccounts);
        TfzCentralDocumentos window;
        // The added row records "N" for this authentication choice and ImplicitTLS for this TLS
        // choice, as row 2 is checked below.
        window.cbAutenticacao->setCurrentIndex(1);
        window.cbTLS->setCurrentText("ImplicitTLS");
        Fill(window, fields.at(0), fields.at(1), fields.at(2), fields.at(3));
        window.btnIncluirConta->click();
        QCOMPARE(m_folders->messages.texts, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(window.grdContas->rowCount(), rows);
        // Only a successful inclusion clears the fields and resets the combos to "Sim" and
        // "ExplicitTLS"; refused rows leave the form as typed.
        if (rows == 3) {
            QCOMPARE(Row(window.grdContas, 2),
                     (QStringList{"Novo", "smtp.novo.test", "a@novo.test", "465", "N", "ImplicitTLS", ""}));
            QVERIFY(window.edServidor->text().isEmpty() && window.edAlias->text().isEmpty());
            QCOMPARE(window.cbAutenticacao->currentText(), "Sim");
            QCOMPARE(window.cbTLS->currentText(), "ExplicitTLS");
        }
    }

    void editDeleteAndSave()
    {
        WriteIni(TwoAccounts);
        TfzCentralDocumentos window;
        window.grdContas->selectRow(0);
        // Editing moves the selected row out of the grid into the fields, so 2 rows become 1.
        // Clicking include then puts it back with the new port and certificate.
        window.btnEditarConta->click();
        QCOMPARE(window.grdContas->rowCount(), 1);
        QCOMPARE(window.edServidor->text(), "smtp.clinica.test");
        QCOMPARE(window.edAlias->text(), "Consultório");
        QCOMPARE(window.cbTLS->currentText(), "RequireTLS");
        window.edPorta->setText("2525");
        window.edCertificado->setText("/etc/quelvo/office.pem");
        window.btnIncluirConta->click();
        // The re-included account is appended after "casa", which leaves "casa" in row 0.
        window.grdContas->selectRow(0);   // "casa"
        // The one queued answer says yes to the deletion question that the right click raises.
        m_folders->messages.answers = {true};
        QTest::mouseClick(window.grdContas->viewport(), Qt::RightButton);
        QCOMPARE(m_folders->messages.texts, QStringList{"Excluir o item selecionado?"});
        QCOMPARE(window.grdContas->rowCount(), 1);

        // Saving writes only the account left in the grid, with port 2525 and the certificate
        // path, and refreshes the alias combo to that one account.
        window.btnSalvarConfiguracoes->click();
        QCOMPARE(m_folders->messages.last(), "Configurações salvas!");
        const QList<EmailAccount> saved = LoadEmailAccounts(EmailsIniPath());
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first(), (EmailAccount{"Consultório", "smtp.clinica.test", "recepcao@clinica.test", "2525",
                                              "S", "RequireTLS", "/etc/quelvo/office.pem"}));
        // A removed alias keeps its section but is no longer listed.
        QCOMPARE(IniReadString(EmailsIniPath(), "casa", "SMTP", ""), "mail.casa.test");
        QCOMPARE(window.cbAlias->count(), 1);

        // A certificate path the user empties leaves the file.
        window.grdContas->selectRow(0);
        window.btnEditarConta->click();
        QCOMPARE(window.edCertificado->text(), "/etc/quelvo/office.pem");
        // Clearing the certificate and saving again must remove the Certificado key from the
        // section, not keep it blank.
        window.edCertificado->clear();
        window.btnIncluirConta->click();
        window.btnSalvarConfiguracoes->click();
        QCOMPARE(LoadEmailAccounts(EmailsIniPath()).first().certificado, QString());
        IniFile file(EmailsIniPath());
        QCOMPARE(file.load(), IniFile::LoadResult::Loaded);
        QVERIFY(!file.contains("Consultório", "Certificado"));

        // Unsaved changes are dropped by "Cancelar edição"; an empty table saves no account.
        window.grdContas->setRowCount(0);
        // Cancelling brings back the saved list, so the row cleared by hand returns.
        window.btnCancelarEdicao->click();
        QCOMPARE(window.grdContas->rowCount(), 1);
        window.grdContas->setRowCount(0);
        // Saving an empty grid leaves no listed account. The alias combo, the account field and
        // the chosen account are all emptied with it.
        window.btnSalvarConfiguracoes->click();
        QVERIFY(LoadEmailAccounts(EmailsIniPath()).isEmpty());
        QCOMPARE(window.cbAlias->count(), 0);
        QVERIFY(window.edEmailConta->text().isEmpty());
        QVERIFY(window.ChosenAccount().conta.isEmpty());
    }

    void saveFailureIsReported()
    {
        QDir().mkpath(EmailsIniPath());   // a folder where the file should be
        TfzCentralDocumentos window;
        Fill(window, "smtp.a.test", "a@a.test", "25", "a");
        window.btnIncluirConta->click();
        window.btnSalvarConfiguracoes->click();
        // Exactly one message is shown: the failure, of error kind, with no "saved" message after
        // it.
        QCOMPARE(m_folders->messages.texts.size(), 1);
        QVERIFY2(m_folders->messages.last().startsWith("Não foi possível gravar as configurações"),
                 qPrintable(m_folders->messages.last()));
        QCOMPARE(m_folders->messages.kinds.last(), MessageKind::Error);
    }

    void messageAccountComesFromTheFile()
    {
        WriteIni(TwoAccounts);
        TfzCentralDocumentos window;
        window.grdContas->item(0, 2)->setText("mudado@clinica.test");   // unsaved
        // Moving to the other alias and back re-reads the account, which shows the file's address
        // rather than the grid's unsaved edit.
        window.cbAlias->setCurrentIndex(1);
        window.cbAlias->setCurrentIndex(0);
        QCOMPARE(window.edEmailConta->text(), "recepcao@clinica.test");
    }

private:
    // Created in init and destroyed in cleanup. Destroying it sets the document opener back to one
    // that always fails.
    std::unique_ptr<DocCenterFolders> m_folders;
};

QUELVO_TEST(DocumentCenterAccountsTest)
#include "accounts_test.moc"
