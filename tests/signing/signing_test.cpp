// Signing our own PDFs with an A1 certificate made at test time: the signature
// is checked by poppler's pdfsig and by openssl against the authority, the file
// by qpdf, the pages' text by pdftotext; every refusal leaves no file and the
// passphrase is written nowhere.
#include "signing/documentsigning.h"
#include "signing/passphrasememory.h"
#include "signing/pdfsigner.h"
#include "signing/signaturestamp.h"
#include "signing/signingcredential.h"
#include "testcertificates.h"
#include "testregistry.h"

#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A tool that fails to start, times out or crashes keeps exitCode at -1, so checks for 0 fail.
struct ToolRun {
    int exitCode = -1;
    QString output;
};

ToolRun Tool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Error output is merged into the same text, so failure messages show why a tool complained.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun run;
    // The exit code is kept only when the process ends normally within 60 seconds.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    // The output is read even after a failure, so it can be printed in the test's message.
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

// A document as the program writes them: QPdfWriter pages with text.
void WritePdf(const QString& path, int pages)
{
    QPdfWriter writer(path);
    // At 600 dots per inch the drawing coordinates are in 1/600 inch, so the first line sits 1
    // inch from the left and 1.5 inches from the top.
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Quelvo 2016"));
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        // The writer already starts with one page, so a new page is added only before the second
        // and later ones.
        if (page > 1)
            writer.newPage();
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        // Each page's first line carries its own number and the total, so the pages' texts differ.
        painter.drawText(600, 900, QStringLiteral("Receituário — via %1 de %2").arg(page).arg(pages));
        painter.drawText(600, 1400, QStringLiteral("Amoxicilina 500 mg, uso oral, 8 em 8 horas"));
    }
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, which for the passphrase scan counts as holding
    // nothing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList PagesText(const QString& path)
{
    // "-" sends the text to standard output. pdftotext ends each page with a form feed, so the
    // split gives one more entry than there are pages.
    const ToolRun run = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    return run.output.split(u'\f');
}

// The CMS of the signature and the bytes it covers, as a validator takes them.
void SignatureParts(const QByteArray& pdf, QByteArray* cms, QByteArray* covered)
{
    static const QRegularExpression Range(QStringLiteral("/ByteRange \\[(\\d+) (\\d+) (\\d+) (\\d+)\\s*\\]"));
    // Latin-1 maps each byte to one character, so match offsets are byte offsets into the PDF.
    const QRegularExpressionMatch m = Range.match(QString::fromLatin1(pdf));
    QVERIFY(m.hasMatch());
    // With /ByteRange [0 100 1200 300], a is 100, b is 1200 and c is 300. The covered bytes are
    // 0–99 and 1200–1499, and the hex contents are taken from 101 for 1098 bytes, without the
    // angle brackets at 100 and 1199.
    const qsizetype a = m.captured(2).toLongLong(), b = m.captured(3).toLongLong(), c = m.captured(4).toLongLong();
    QCOMPARE(b + c, pdf.size());   // every byte but the signature itself
    *covered = pdf.left(a) + pdf.mid(b, c);
    *cms = QByteArray::fromHex(pdf.mid(a + 1, b - a - 2));
}

// Answers the signing prompts from its fields instead of asking a person, and counts every call so
// tests can check what was asked.
class ScriptedPrompter : public SigningPrompter {
public:
    // Starts with the correct passphrase, so only rows that change it are refused for it.
    QByteArray passphrase = TestCertificates::Passphrase();
    bool confirm = true;
    bool acceptOther = false;
    int asked = 0;
    int confirmed = 0;
    int otherCpf = 0;
    QStringList refusals;
    QString shownHolder;

    // Always hands over the stored passphrase and never cancels at this prompt.
    bool askPassphrase(const QString&, bool, QByteArray* typed) override
    {
        ++asked;
        *typed = passphrase;
        return true;
    }
    bool confirmHolder(const QString& name, const QString& cpf, const QDateTime&) override
    {
        ++confirmed;
        // Name and CPF are joined with a blank so one comparison checks what the holder
        // confirmation showed.
        shownHolder = name + u' ' + cpf;
        return confirm;
    }
    bool acceptOtherCpf(const QString&, const QString&) override
    {
        ++otherCpf;
        return acceptOther;
    }
    // Refusal messages are collected so tests can count them and check their text.
    void refuse(const QString& message) override { refusals << message; }
};

} // namespace

class SigningTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Created once in initTestCase inside m_dir, so its certificates share the directory that the
    // passphrase scan later reads.
    std::unique_ptr<TestCertificates> m_pki;
    QString m_pfx;

    // Every file a test writes goes into the one temporary directory.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Builds a signing job for the given certificate. Its unsigned document is made only when the
    // signing code calls produceUnsigned, and the optional counter records those calls.
    DocumentSigningJob Job(const QString& pfx, const QString& signedName, int* produced = nullptr)
    {
        DocumentSigningJob job;
        job.certificatePath = pfx;
        job.professionalCpf = TestCertificates::HolderCpf;
        job.signedPath = path(signedName);
        const QString source = path(signedName + QStringLiteral(".unsigned.pdf"));
        // Source and counter are captured by value; the counter pointer must outlive the job's
        // use.
        job.produceUnsigned = [source, produced](QString*) {
            if (produced)
                ++*produced;
            // The unsigned file is written beside the signed target, with ".unsigned.pdf" added to
            // its name.
            WritePdf(source, 2);
            return source;
        };
        return job;
    }

private slots:
    // The authority and the default holder certificate are made once for all test functions.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_pki = std::make_unique<TestCertificates>(m_dir.path());
        QVERIFY2(m_pki->ok(), qPrintable(m_pki->error()));
        m_pfx = m_pki->HolderPfx(QStringLiteral("maria"));
        QVERIFY2(!m_pfx.isEmpty(), qPrintable(m_pki->error()));
    }

    // Runs before each test function, so no passphrase remembered by an earlier test skips a
    // prompt.
    void init() { ForgetSigningPassphrases(); }

    void signedPdfValidates_data()
    {
        QTest::addColumn<bool>("legacy");
        QTest::addColumn<int>("pages");
        QTest::newRow("current algorithms, one page") << false << 1;
        QTest::newRow("older algorithms, two copies") << true << 2;
    }

    void signedPdfValidates()
    {
        QFETCH(bool, legacy);
        QFETCH(int, pages);
        TestCertificates::Holder holder;
        holder.legacy = legacy;
        // The older-algorithm row issues its own certificate; the other row reuses the default
        // one.
        const QString pfx = legacy ? m_pki->HolderPfx(QStringLiteral("maria-legacy"), holder) : m_pfx;
        QVERIFY2(!pfx.isEmpty(), qPrintable(m_pki->error()));

        SigningCredential credential;
        QString error;
        QCOMPARE(LoadSigningCredential(pfx, TestCertificates::Passphrase(), QDateTime::currentDateTimeUtc(),
                                       &credential, &error),
                 CredentialResult::Loaded);
        QCOMPARE(credential.holderName(), TestCertificates::HolderName);
        QCOMPARE(credential.holderCpf(), TestCertificates::HolderCpf);
        // The loaded credential must hold a chain of two certificates.
        QCOMPARE(credential.chainSize(), 2);

        const QString source = path(QStringLiteral("source.pdf"));
        const QString target = path(QStringLiteral("Receita_7_assinada.pdf"));
        WritePdf(source, pages);
        SignatureStamp stamp{credential.holderName(), credential.holderCpf(), QDateTime::currentDateTime()};
        QVERIFY2(SignPdfFile(source, target, credential, stamp, &error), qPrintable(error));

        // An incremental update: the unsigned file is untouched at the start.
        const QByteArray original = ReadAll(source);
        const QByteArray signedPdf = ReadAll(target);
        QVERIFY(signedPdf.startsWith(original));
        // The signed file must not be readable by group or others.
        QCOMPARE(QFile::permissions(target) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

        // -nocert skips certificate validation, so pdfsig judges only the signature and what it
        // covers.
        const ToolRun pdfsig = Tool(QStringLiteral("pdfsig"), {QStringLiteral("-nocert"), target});
        QVERIFY2(pdfsig.output.contains(QStringLiteral("Signature is Valid")), qPrintable(pdfsig.output));
        QVERIFY2(pdfsig.output.contains(QStringLiteral("Total document signed")), qPrintable(pdfsig.output));
        QVERIFY2(pdfsig.output.contains(QStringLiteral("ETSI.CAdES.detached")), qPrintable(pdfsig.output));
        QVERIFY2(pdfsig.output.contains(QStringLiteral("SHA-256")), qPrintable(pdfsig.output));
        const ToolRun check = Tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), target});
        QVERIFY2(check.exitCode == 0, qPrintable(check.output));
        // Besides a zero exit code, qpdf must report no syntax or stream errors.
        QVERIFY2(check.output.contains(QStringLiteral("No syntax or stream encoding errors")), qPrintable(check.output));
        // The pages read as before; the last one gains the stamp below its text.
        const QStringList before = PagesText(source);
        const QStringList after = PagesText(target);
        // One more entry than pages comes from the form feed after the last page.
        QCOMPARE(after.size(), pages + 1);
        // Every page before the last must read exactly as in the unsigned file.
        QCOMPARE(after.mid(0, pages - 1), before.mid(0, pages - 1));
        QVERIFY(after.at(pages - 1).startsWith(before.at(pages - 1)));
        QVERIFY(after.at(pages - 1).contains(QStringLiteral("Assinado digitalmente por MARIA DA SILVA SANTOS")));
        // The CPF is printed with dots and a dash, followed by a dash separator.
        QVERIFY(after.at(pages - 1).contains(QStringLiteral("CPF 529.982.247-25 — ")));

        // The CMS verifies against the authority with the chain it carries, and
        // names its signer with the signing-certificate-v2 attribute.
        QByteArray cms, covered;
        SignatureParts(signedPdf, &cms, &covered);
        QFile cmsFile(path(QStringLiteral("signature.der"))), coveredFile(path(QStringLiteral("covered.bin")));
        QVERIFY(cmsFile.open(QIODevice::WriteOnly) && coveredFile.open(QIODevice::WriteOnly));
        cmsFile.write(cms);
        coveredFile.write(covered);
        cmsFile.close();
        coveredFile.close();
        // -binary keeps the covered bytes unchanged while hashing; -purpose any drops the usage
        // purpose check, and the extracted content is discarded.
        const ToolRun verify = Tool(QStringLiteral("openssl"),
                                    {"cms", "-verify", "-binary", "-inform", "DER", "-in", cmsFile.fileName(),
                                     "-content", coveredFile.fileName(), "-CAfile", m_pki->RootCertificate(),
                                     "-purpose", "any", "-out", "/dev/null"});
        QVERIFY2(verify.exitCode == 0, qPrintable(verify.output));
        const ToolRun dump = Tool(QStringLiteral("openssl"),
                                  {"cms", "-cmsout", "-print", "-inform", "DER", "-in", cmsFile.fileName()});
        QVERIFY(dump.output.contains(QStringLiteral("id-smime-aa-signingCertificateV2")));
        // The signature must not carry a signing time attribute.
        QVERIFY(!dump.output.contains(QStringLiteral("signingTime")));
        QCOMPARE(dump.output.count(QStringLiteral("d.certificate:")), 3);

        // One changed byte of the covered part breaks it.
        QByteArray damaged = signedPdf;
        // Offset 15 from the match is the first digit of 595, so the page width changes to 495
        // inside the covered bytes.
        const qsizetype width = damaged.indexOf("/MediaBox [0 0 595");
        QVERIFY(width > 0);
        damaged[width + 15] = '4';
        const QString damagedPath = path(QStringLiteral("damaged.pdf"));
        QFile damagedFile(damagedPath);
        QVERIFY(damagedFile.open(QIODevice::WriteOnly));
        damagedFile.write(damaged);
        damagedFile.close();
        const ToolRun broken = Tool(QStringLiteral("pdfsig"), {QStringLiteral("-nocert"), damagedPath});
        QVERIFY2(!broken.output.contains(QStringLiteral("Signature is Valid")), qPrintable(broken.output));
        // Either verdict of pdfsig counts as the damage being found.
        QVERIFY2(broken.output.contains(QStringLiteral("Signature is Invalid"))
                     || broken.output.contains(QStringLiteral("Digest Mismatch")),
                 qPrintable(broken.output));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<int>("daysFromNow");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong passphrase") << "maria" << QByteArray("errada") << 0 << "Senha do certificado digital incorreta";
        QTest::newRow("not a PKCS#12") << "not-a-pfx" << QByteArray("x") << 0 << "não é um certificado digital A1";
        QTest::newRow("missing file") << "missing" << QByteArray("x") << 0 << "Não foi possível ler o arquivo";
        // The rows rely on the holder certificate being expired 400 days ahead and not yet valid
        // two days back.
        QTest::newRow("expired") << "maria" << TestCertificates::Passphrase() << 400 << "está vencido";
        QTest::newRow("not yet valid") << "maria" << TestCertificates::Passphrase() << -2 << "ainda não é válido";
        QTest::newRow("key usage without signatures")
            << "encipher-only" << TestCertificates::Passphrase() << 0 << "não permite assinaturas";
    }

    void refusals()
    {
        QFETCH(QString, certificate);
        QFETCH(QByteArray, typed);
        QFETCH(int, daysFromNow);
        QFETCH(QString, message);
        QString pfx = m_pfx;
        if (certificate == u"not-a-pfx") {
            // A PDF saved under a .pfx name gives a readable file that is not PKCS#12.
            pfx = path(QStringLiteral("not-a-pfx.pfx"));
            WritePdf(pfx, 1);
        } else if (certificate == u"missing") {
            // This path is never written, so reading it fails.
            pfx = path(QStringLiteral("missing.pfx"));
        } else if (certificate == u"encipher-only") {
            TestCertificates::Holder holder;
            // A critical key usage with key encipherment only leaves out signing, which must be
            // refused.
            holder.keyUsage = QStringLiteral("critical,keyEncipherment");
            pfx = m_pki->HolderPfx(QStringLiteral("encipher-only"), holder);
            QVERIFY(!pfx.isEmpty());
        }
        int produced = 0;
        DocumentSigningJob job = Job(pfx, QStringLiteral("Atestado_3_assinado.pdf"), &produced);
        // job.at moves the moment the certificate's validity is judged at.
        job.at = QDateTime::currentDateTime().addDays(daysFromNow);
        ScriptedPrompter prompter;
        prompter.passphrase = typed;
        // Each case must give exactly one refusal message, produce no unsigned document and leave
        // no signed file.
        QCOMPARE(SignDocument(job, prompter), SigningResult::Refused);
        QCOMPARE(prompter.refusals.size(), 1);
        QVERIFY2(prompter.refusals.first().contains(message), qPrintable(prompter.refusals.first()));
        QCOMPARE(produced, 0);
        QVERIFY(!QFile::exists(job.signedPath));
        // A refused passphrase is not kept: the next signature asks again.
        bool known = true;
        // RememberedPassphrase reports through known whether a passphrase is kept for this
        // certificate.
        RememberedPassphrase(pfx, &known);
        QVERIFY(!known);
    }

    void otherHolderCpf_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("declined") << false;
        QTest::newRow("overridden, and the stamp says so") << true;
    }

    void otherHolderCpf()
    {
        QFETCH(bool, accept);
        DocumentSigningJob job = Job(m_pfx, QStringLiteral("Pedido_Exame_4_assinado.pdf"));
        // This CPF differs from the certificate holder's, so the signer must be asked once whether
        // to go on.
        job.professionalCpf = QStringLiteral("11144477735");
        ScriptedPrompter prompter;
        prompter.acceptOther = accept;
        // Declining cancels the signing rather than refusing it, and no file is written.
        QCOMPARE(SignDocument(job, prompter), accept ? SigningResult::Signed : SigningResult::Cancelled);
        QCOMPARE(prompter.otherCpf, 1);
        QCOMPARE(QFile::exists(job.signedPath), accept);
        if (accept) {
            // The warning is searched in its WinAnsi PDF string form, as it is written into the
            // file.
            QVERIFY(ReadAll(job.signedPath).contains(PdfWinAnsiLiteral(
                QStringLiteral("Atenção: o CPF do certificado difere do CPF cadastrado do profissional (111.444.777-35)."))));
            const ToolRun pdfsig = Tool(QStringLiteral("pdfsig"), {QStringLiteral("-nocert"), job.signedPath});
            QVERIFY2(pdfsig.output.contains(QStringLiteral("Signature is Valid")), qPrintable(pdfsig.output));
        }
    }

    void passphraseOnlyInMemoryForTheSession()
    {
        ScriptedPrompter prompter;
        // The first signing of a session asks for the passphrase and has the holder confirmed.
        QCOMPARE(SignDocument(Job(m_pfx, QStringLiteral("Receita_1_assinada.pdf")), prompter), SigningResult::Signed);
        QCOMPARE(prompter.asked, 1);
        QCOMPARE(prompter.confirmed, 1);
        QCOMPARE(prompter.shownHolder, TestCertificates::HolderName + u' ' + TestCertificates::HolderCpf);
        // The second signing reuses both the remembered passphrase and the confirmation, so
        // neither counter moves.
        QCOMPARE(SignDocument(Job(m_pfx, QStringLiteral("Receita_2_assinada.pdf")), prompter), SigningResult::Signed);
        QCOMPARE(prompter.asked, 1);
        QCOMPARE(prompter.confirmed, 1);

        // Logout, lock or exit: asked and shown again.
        ForgetSigningPassphrases();
        QCOMPARE(SignDocument(Job(m_pfx, QStringLiteral("Receita_3_assinada.pdf")), prompter), SigningResult::Signed);
        QCOMPARE(prompter.asked, 2);
        QCOMPARE(prompter.confirmed, 2);

        // The holder not confirmed: nothing written.
        ForgetSigningPassphrases();
        // Declining the holder cancels the signing and leaves no file.
        prompter.confirm = false;
        QCOMPARE(SignDocument(Job(m_pfx, QStringLiteral("Receita_4_assinada.pdf")), prompter), SigningResult::Cancelled);
        QVERIFY(!QFile::exists(path(QStringLiteral("Receita_4_assinada.pdf"))));

        // Not one file of the run holds the passphrase.
        const QByteArray secret = TestCertificates::Passphrase();
        // All files written so far in the shared directory are scanned, including ones left by
        // earlier test functions, which Qt runs in declaration order.
        QDirIterator files(m_dir.path(), QDir::Files, QDirIterator::Subdirectories);
        int read = 0;
        while (files.hasNext()) {
            const QString file = files.next();
            QVERIFY2(!ReadAll(file).contains(secret), qPrintable(file));
            // The passphrase must appear neither as raw bytes nor as hex text.
            QVERIFY2(!ReadAll(file).contains(secret.toHex()), qPrintable(file));
            ++read;
        }
        // More than ten files shows the scan reached the certificates and PDFs that earlier tests
        // wrote.
        QVERIFY(read > 10);
    }

    void stampText()
    {
        SignatureStamp stamp{QStringLiteral("JOÃO (FILHO)"), QStringLiteral("52998224725"),
                             QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7))};
        const QStringList lines = StampLines(stamp);
        QCOMPARE(lines.value(0), QStringLiteral("Assinado digitalmente por JOÃO (FILHO)"));
        // The eleven CPF digits are printed with dots and a dash.
        QVERIFY(lines.value(1).startsWith(QStringLiteral("CPF 529.982.247-25 — 09/03/2026 14:05:07 UTC")));
        QCOMPARE(lines.value(2), QStringLiteral("Verifique a assinatura em https://validar.iti.gov.br"));
        // In the WinAnsi literal, Ã becomes the single byte 0xC3, the parentheses of the name are
        // escaped with backslashes, and the whole string is wrapped in parentheses.
        QCOMPARE(PdfWinAnsiLiteral(lines.value(0)), QByteArray("(Assinado digitalmente por JO\xc3O \\(FILHO\\))"));
        // The check address must encode into a non-empty QR module grid.
        QVERIFY(!QrModules(SignatureCheckAddress).isEmpty());
    }
};

QUELVO_TEST(SigningTest)
#include "signing_test.moc"
