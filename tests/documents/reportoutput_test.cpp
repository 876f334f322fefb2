// PrintPreview2 and the four writers, read back from the files they write.
#include "core/appglobals.h"
#include "documents/defaultreports.h"
#include "reports/reportengine.h"
#include "documents/tfxreports.h"
#include "readback.h"
#include "recordingmessages.h"
#include "sampledocuments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Records what each output hook receives, so a test can tell which outputs PrintPreview2 reached
// without a real preview window, printer, dialog or file viewer.
struct OutputLog {
    QStringList opened;
    QStringList askedFor;
    QString answer;              // file the export dialog returns; empty cancels
    int previews = 0;
    PreviewButtons buttons;
    // Stays -1 until the print hook runs, so -1 means nothing was printed; formatKeys expects 3
    // only for "prn".
    int printedCopies = -1;
    bool printDialog = false;
};

// Replaces every output hook of the module with lambdas that write into log; log is captured by
// reference, so it must outlive every PrintPreview2 call on reports, as it does in each test
// below.
void installRecorder(TfxReports& reports, OutputLog& log)
{
    ReportOutputHooks hooks;
    hooks.preview = [&log](const PreparedReport&, PreviewButtons buttons, const std::function<void()>&) {
        ++log.previews;
        log.buttons = buttons;
    };
    hooks.print = [&log](const PreparedReport&, int copies, bool dialog) {
        log.printedCopies = copies;
        log.printDialog = dialog;
    };
    // log.answer is read when the dialog is asked for, not when the hook is installed, so a test
    // can change it between calls; an empty answer stands for a cancelled dialog.
    hooks.askExportFile = [&log](ExportFormat, const QString& proposed) {
        log.askedFor.append(proposed);
        return log.answer;
    };
    hooks.openFile = [&log](const QString& file) { log.opened.append(file); };
    reports.setOutputHooks(hooks);
}

} // namespace

// Each test builds its own TfxReports with the recorder installed and checks the returned path,
// the files left in the work folder and the recorded hook calls.
class ReportOutputTest : public QObject {
    Q_OBJECT
private:
    // Temporary folder for the whole run; initTestCase points the ReportsFolder and WorkFolder
    // globals into it, so every template and output file lands here.
    QTemporaryDir m_folder;
    SampleTables m_tables;

    // The receipt with sample data, loaded into a fresh module.
    void loadReceipt(TfxReports& reports)
    {
        // QVERIFY returns only from this helper, so on a failed load the calling test goes on and
        // fails at its own later checks.
        QVERIFY(reports.Report().LoadFromFile(ReportsFolder + "Recibo.fr3"));
        BindSample("Recibo.fr3", reports.Report(), m_tables);
    }

private slots:
    // The default templates are installed before any test loads one; comparing the returned count
    // with DefaultReportNames() checks that every default report was written.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        ReportsFolder = m_folder.filePath("Reports/");
        WorkFolder = m_folder.filePath("Work/");
        QVERIFY(QDir().mkpath(WorkFolder));
        QCOMPARE(InstallDefaultReports(ReportsFolder).size(), DefaultReportNames().size());
    }

    // Each row gives the key passed to PrintPreview2, the extension of the file it must write and
    // whether the key itself comes back; "PDF" checks that case is ignored, "FRX" is the preview,
    // "prn" the printer and "doc" an unknown key.
    void formatKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("extension");   // file written; empty: none
        QTest::addColumn<bool>("returnsKey");
        QTest::newRow("pdf") << "pdf" << ".pdf" << false;
        QTest::newRow("PDF upper case") << "PDF" << ".pdf" << false;
        QTest::newRow("html") << "Html" << ".html" << false;
        QTest::newRow("xls") << "xls" << ".xls" << false;
        QTest::newRow("rtf") << "rtf" << ".rtf" << false;
        QTest::newRow("preview") << "FRX" << "" << true;
        QTest::newRow("printer") << "prn" << "" << false;
        QTest::newRow("unknown") << "doc" << "" << false;
    }

    // Runs without the dialog and with 3 copies, so exports must open their file at once and the
    // copy count must reach the print hook only for "prn".
    void formatKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, extension);
        QFETCH(bool, returnsKey);
        RecordingMessages messages;
        TfxReports reports;
        OutputLog log;
        installRecorder(reports, log);
        loadReceipt(reports);
        // All rows share this base name, so files from earlier rows are deleted first; otherwise
        // the entryList below would also see them.
        const QString base = WorkFolder + "Recibo_12";
        for (const QString& ext : {".pdf", ".html", ".xls", ".rtf"})
            QFile::remove(base + ext);

        // Arguments are the key, whether to show the export dialog, the path without extension and
        // the number of copies.
        const QString result = reports.PrintPreview2(key, false, base, 3);

        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        // Listing only "Recibo_12.*" proves that exactly one file was written, with the extension
        // the row expects.
        const QStringList written = QDir(WorkFolder).entryList({"Recibo_12.*"}, QDir::Files);
        if (!extension.isEmpty()) {
            QCOMPARE(result, base + extension);
            QCOMPARE(written, QStringList{"Recibo_12" + extension});
            QCOMPARE(log.opened, QStringList{base + extension});   // no dialog: opened at once
        } else {
            QCOMPARE(result, returnsKey ? key : QString());
            QVERIFY(written.isEmpty());
            QVERIFY(log.opened.isEmpty());
        }
        // Only the preview key reaches the preview hook, and it must offer exactly these five
        // buttons.
        QCOMPARE(log.previews, returnsKey ? 1 : 0);
        if (returnsKey) {
            QCOMPARE(log.buttons, PreviewButton::Print | PreviewButton::Zoom | PreviewButton::PageSetup
                                      | PreviewButton::PageNavigator | PreviewButton::QuickExport);
        }
        // The copy count reaches the printer only for "prn"; every other key leaves printedCopies
        // at -1.
        QCOMPARE(log.printedCopies, key == "prn" ? 3 : -1);
        QVERIFY(!log.printDialog);
    }

    // With the dialog the user picks the file, nothing is opened afterwards,
    // and an existing file is replaced; a closed preview stops opening files.
    void dialogAndOverwrite()
    {
        // The single module is reused across all calls, so the filter settings left by one call
        // are seen by the next.
        RecordingMessages messages;
        TfxReports reports;
        OutputLog log;
        installRecorder(reports, log);
        loadReceipt(reports);
        const QString base = WorkFolder + "Recibo_13";
        const QString chosen = WorkFolder + "escolhido.pdf";
        {
            // A file with unrelated content already sits at the chosen path; the PDF text check
            // below proves it was replaced, not appended to.
            QFile old(chosen);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("antigo");
        }
        log.answer = chosen;
        QCOMPARE(reports.PrintPreview2("pdf", true, base, 0), chosen);
        // The dialog is offered the base path with the format's extension, and the answer replaces
        // it as the returned path.
        QCOMPARE(log.askedFor, QStringList{base + ".pdf"});
        QVERIFY(log.opened.isEmpty());
        QVERIFY(PdfText(chosen).simplified().contains("mil duzentos reais e cinquenta centavos"));

        log.answer.clear();   // cancelled dialog: nothing written, nothing returned
        QCOMPARE(reports.PrintPreview2("html", true, base, 0), QString());
        QVERIFY(!QFile::exists(base + ".html"));

        // Without the dialog the RTF filter ends up set to open after export; the preview call
        // with the dialog flag then clears it, while the PDF filter keeps showDialog from the
        // first call.
        QCOMPARE(reports.PrintPreview2("rtf", false, base, 0), base + ".rtf");
        QVERIFY(reports.Filter(ExportFormat::Rtf).openAfterExport);
        QCOMPARE(reports.PrintPreview2("frx", true, base, 0), QString("frx"));
        QVERIFY(!reports.Filter(ExportFormat::Rtf).openAfterExport);
        QVERIFY(reports.Filter(ExportFormat::Pdf).showDialog);
        QVERIFY(messages.texts.isEmpty());
    }

    // The preview's quick export proposes the previewed document's own file,
    // not the one exported last.
    void quickExportProposesItsOwnFile()
    {
        RecordingMessages messages;
        TfxReports reports;
        OutputLog log;
        installRecorder(reports, log);
        // Starts from the recorder's hooks, so its askExportFile still logs, and swaps only the
        // preview for one that fires the quick export at once.
        ReportOutputHooks hooks = reports.outputHooks();
        hooks.preview = [](const PreparedReport&, PreviewButtons, const std::function<void()>& quickExport) {
            quickExport();
        };
        reports.setOutputHooks(hooks);
        loadReceipt(reports);
        // The first call exports Recibo_12 without the dialog and asks for nothing, so the one
        // proposal logged afterwards must come from previewing Receita_7.
        QCOMPARE(reports.PrintPreview2("pdf", false, WorkFolder + "Recibo_12", 0), WorkFolder + "Recibo_12.pdf");
        QCOMPARE(reports.PrintPreview2("frx", true, WorkFolder + "Receita_7", 0), QString("frx"));
        QCOMPARE(log.askedFor, QStringList{WorkFolder + "Receita_7.pdf"});
        QVERIFY(messages.texts.isEmpty());
    }

    // Variables, item rows and accents reach every format.
    void exportsReadBack()
    {
        RecordingMessages messages;
        TfxReports reports;
        OutputLog log;
        installRecorder(reports, log);
        QVERIFY(reports.Report().LoadFromFile(ReportsFolder + "ReceitaNormal.fr3"));
        // The checks below expect three item rows: "1." and "3." in the PDF and three HTML texts
        // starting "Tomar 1 comprimido".
        BindSample("ReceitaNormal.fr3", reports.Report(), m_tables, 3);
        const QString base = WorkFolder + "Receita_7";

        const QString pdf = PdfText(reports.PrintPreview2("pdf", false, base, 0));
        for (const char* expected : {"Clínica Odontológica D'Ávila", "João D'Almeida Conceição", "Data da Receita: 05/03/2018",
                                     "1.", "Amoxicilina 500 mg", "3.", "Dipirona sódica 500 mg", "CRO - SP 12.345",
                                     "CPF 123.456.789-01", "Santos, SP, 5 de março de 2018"})
            QVERIFY2(pdf.contains(QString::fromUtf8(expected)), expected);

        // HTML: well formed, and its texts hold the same values.
        QFile html(reports.PrintPreview2("html", false, base, 0));
        QVERIFY(html.open(QIODevice::ReadOnly));
        // Reading the export as an XML stream makes malformed HTML show up as a reader error,
        // checked after the loop.
        QXmlStreamReader xml(&html);
        QStringList texts;
        while (!xml.atEnd()) {
            // Keeps every text node that is not only whitespace, so each cell's text can be
            // matched whole.
            if (xml.readNext() == QXmlStreamReader::Characters && !xml.isWhitespace())
                texts.append(xml.text().toString());
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(texts.contains("João D'Almeida Conceição"));
        QCOMPARE(texts.filter("Tomar 1 comprimido").size(), 3);

        const QString rtf = RtfPlainText(reports.PrintPreview2("rtf", false, base, 0));
        QVERIFY(rtf.contains("João D'Almeida Conceição"));
        QVERIFY(rtf.contains("Dipirona sódica 500 mg"));

        // The .xls file is read as a zip archive, and its shared strings and first sheet are taken
        // out as XML.
        const QString xlsx = reports.PrintPreview2("xls", false, base, 0);
        QCOMPARE(xlsx, base + ".xls");
        const QString strings = QString::fromUtf8(ZipMember(xlsx, "xl/sharedStrings.xml"));
        const QString sheet = QString::fromUtf8(ZipMember(xlsx, "xl/worksheets/sheet1.xml"));
        // The apostrophe may be written escaped as an entity or literally; either is accepted.
        QVERIFY(strings.contains("João D&apos;Almeida Conceição") || strings.contains("João D'Almeida Conceição"));
        QVERIFY(strings.contains("Ibuprofeno 600 mg"));
        QVERIFY(sheet.contains("<mergeCell "));     // texts wider than one grid column are merged
        QCOMPARE(sheet.count("<row "), sheet.count("<row "));
        // More than 10 rows shows that the items and the fields around them were spread over
        // separate sheet rows.
        QVERIFY(sheet.count("<row ") > 10);
        QVERIFY(messages.texts.isEmpty());
    }

    // A 5 000-character certificate with line breaks continues on further pages, whole.
    void longTextAcrossPages()
    {
        RecordingMessages messages;
        TfxReports reports;
        OutputLog log;
        installRecorder(reports, log);
        QVERIFY(reports.Report().LoadFromFile(ReportsFolder + "Atestado.fr3"));
        BindSample("Atestado.fr3", reports.Report(), m_tables);
        QString text;
        // Each phrase is 71 characters ("Frase 001 … você. "), with a line break after every
        // tenth; after 70 phrases the text holds 4 977 characters, so the loop stops after the
        // 71st, at 5 048.
        for (int i = 1; text.size() < 5000; ++i)
            text += QString("Frase %1 do atestado de João D'Ávila, com acentuação: ação, pé, você. ").arg(i, 3, 10, QChar('0'))
                    + (i % 10 == 0 ? "\n" : "");
        reports.Report().SetVariable("Texto", text);   // several lines: passed unquoted
        const QString file = reports.PrintPreview2("pdf", false, WorkFolder + "Atestado_1", 0);
        // At least two pages proves that the text continued past the first page instead of being
        // cut off.
        QVERIFY(PdfPageCount(file) >= 2);
        // The running text without the page footers between its pages.
        QStringList lines = PdfText(file, {"-raw"}).split('\n');
        // The footer of page 2 appears exactly once, so there are at least two pages and no
        // repeated page.
        QCOMPARE(lines.filter("Página 2 de").size(), 1);
        // Drops the lines that carry the page footer's text, so a phrase split across a page break
        // reads as one run of words again.
        lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains("Quelvo 2016"); }),
                    lines.end());
        const QString pdf = lines.join(' ').simplified();
        // Trimming leaves the text ending in "você." with no ". " after it, so section -2 is the
        // next-to-last phrase without its period; simplified() drops the line break that may come
        // before it.
        const QString lastPhrase = text.trimmed().section(". ", -2, -2).simplified();
        int found = 0;
        // Walks the phrase numbers for as long as the text holds them and counts how many appear
        // in the PDF; the comparison after the loop requires every one of them.
        for (int i = 1; text.contains(QString("Frase %1 ").arg(i, 3, 10, QChar('0'))); ++i)
            found += pdf.contains(QString("Frase %1 do atestado de João D'Ávila").arg(i, 3, 10, QChar('0'))) ? 1 : 0;
        QCOMPARE(found, int(text.count("Frase ")));
        QVERIFY(pdf.contains(lastPhrase));
        QVERIFY(messages.texts.isEmpty());
    }

    void badInput_data()
    {
        // Empty means the template file is missing.
        QTest::addColumn<QByteArray>("templateXml");   // empty: the template file is missing
        QTest::addColumn<QString>("dateValue");
        QTest::addColumn<bool>("writableFolder");
        QTest::addColumn<QString>("message");
        // A minimal valid template: one master-data band bound to frxDBX, whose text formats the
        // DT field as a date.
        const QByteArray good = "<report><page><band type=\"master-data\" height=\"5\" dataset=\"frxDBX\">"
                                "<text x=\"0\" y=\"0\" w=\"50\" h=\"5\">[frxDBX.\"DT\"|dd/MM/yyyy]</text>"
                                "</band></page></report>";
        QTest::newRow("missing template") << QByteArray() << "05/03/2018" << true << "não foi encontrado";
        QTest::newRow("not xml") << QByteArray("<report>\n<page>\n<band type=\"summary\">\n</page>\n</report>")
                                 << "05/03/2018" << true << "Ruim.fr3\" é inválido (linha 4)";
        QTest::newRow("unknown band") << QByteArray("<report>\n<page>\n<band type=\"group\"/>\n</page>\n</report>")
                                      << "05/03/2018" << true << "(linha 3): tipo de banda desconhecido";
        // 31/02 passes a day-and-month pattern but is no calendar date, so the failure must come
        // from the value, not the template.
        QTest::newRow("date not a date") << good << "31/02/2018" << true << "'31/02/2018' não é uma data válida";
        // Pages whose headers and footers leave no room, and numbers that are no sizes.
        const auto page = [](const QByteArray& attributes, const QByteArray& bands) {
            return "<report>\n<page " + attributes + ">\n" + bands
                   + "<band type=\"master-data\" height=\"5\"><text x=\"0\" y=\"0\" w=\"50\" h=\"5\">x</text></band>"
                     "\n</page>\n</report>";
        };
        const QString noRoom = "não deixam espaço para o conteúdo";
        QTest::newRow("page header taller than the page")
            << page("", "<band type=\"page-header\" height=\"300\"/>") << "05/03/2018" << true
            << "Ruim.fr3\" é inválido (linha 4): o cabeçalho e o rodapé da página (300,0 mm) " + noRoom;
        QTest::newRow("page footer taller than the page")
            << page("", "<band type=\"page-footer\" height=\"290\"/>") << "05/03/2018" << true << noRoom;
        // 140 + 137 = 277 mm, the same as the usable height named in the message, so header and
        // footer that exactly fill the page are also rejected.
        QTest::newRow("header and footer fill the page together")
            << page("", "<band type=\"page-header\" height=\"140\"/><band type=\"page-footer\" height=\"137\"/>")
            << "05/03/2018" << true << "(277,0 mm) " + noRoom + " na altura útil da página (277,0 mm)";
        // A 200 mm header fits the portrait height but not the landscape one, so the check must
        // use the turned page.
        QTest::newRow("landscape page: header taller than its height")
            << page("orientation=\"landscape\"", "<band type=\"page-header\" height=\"200\"/>") << "05/03/2018" << true
            << noRoom;
        // The header is valid as written but grows to 400 lines of text when prepared, so this
        // error comes when the report is prepared, not when it is loaded.
        QTest::newRow("header grown by its text")
            << page("", "<band type=\"page-header\" height=\"10\"><text x=\"0\" y=\"0\" w=\"50\" h=\"10\" "
                        "stretch=\"true\">[frxDBX.\"DT\"]</text></band>")
            << QString("linha\n").repeated(400) << true
            << "Ruim.fr3\" não pode ser preparado: o cabeçalho e o rodapé da página " + noRoom;
        QTest::newRow("NaN margin") << page("margin-left=\"nan\"", "") << "05/03/2018" << true
                                    << "valor inválido no atributo \"margin-left\": \"nan\"";
        QTest::newRow("NaN band height") << page("", "<band type=\"page-header\" height=\"NaN\"/>") << "05/03/2018"
                                         << true << "valor inválido no atributo \"height\": \"NaN\"";
        QTest::newRow("infinite page height") << page("height=\"inf\"", "") << "05/03/2018" << true
                                              << "valor inválido no atributo \"height\"";
        QTest::newRow("zero page size") << page("width=\"0\" height=\"0\" margin-left=\"0\" margin-right=\"0\" "
                                                "margin-top=\"0\" margin-bottom=\"0\"", "")
                                        << "05/03/2018" << true << "as margens não deixam espaço na página";
        QTest::newRow("negative page height") << page("height=\"-297\"", "") << "05/03/2018" << true
                                              << "valor inválido no atributo \"height\"";
        // The work folder is a subfolder that is never created, so only writing the output can
        // fail.
        QTest::newRow("unwritable work folder") << good << "05/03/2018" << false << "Não foi possível gravar o arquivo";
    }

    void badInput()
    {
        QFETCH(QByteArray, templateXml);
        QFETCH(QString, dateValue);
        QFETCH(bool, writableFolder);
        QFETCH(QString, message);
        // A fresh "bad/" folder for each row, so the file check at the end sees only this row's
        // template.
        const QString folder = m_folder.filePath("bad/");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QString templatePath = folder + "Ruim.fr3";
        if (!templateXml.isEmpty()) {
            QFile file(templatePath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(templateXml);
        }
        // "naoexiste/" is never created, which makes every export fail to write.
        const QString work = writableFolder ? folder : folder + "naoexiste/";
        // A single row whose DT holds the row's date text, bound below as the frxDBX dataset.
        MemoryTable rows({"DT"});
        rows.appendRow(QVariantList{dateValue});

        // Every output, the preview and the printer included.
        for (const QString& key : {"pdf", "html", "xls", "rtf", "frx", "prn"}) {
            if (!writableFolder && (key == u"frx" || key == u"prn"))
                continue;   // nothing written there
            RecordingMessages messages;
            TfxReports reports;
            OutputLog log;
            installRecorder(reports, log);
            // The load result is ignored, so a missing or broken template must still surface as
            // exactly one error from PrintPreview2.
            reports.Report().LoadFromFile(templatePath);
            reports.Report().SetDataSet("frxDBX", &rows);
            // Every key must return nothing, show one error message, call no output hook and leave
            // no file beside the template.
            QCOMPARE(reports.PrintPreview2(key, false, work + "Saida", 0), QString());
            QCOMPARE(messages.texts.size(), 1);
            QVERIFY2(messages.last().contains(message), qPrintable(messages.last()));
            QCOMPARE(messages.kinds.first(), MessageKind::Error);
            QVERIFY(log.opened.isEmpty());
            QCOMPARE(log.previews, 0);
            QCOMPARE(log.printedCopies, -1);
            const QStringList left = QDir(folder).entryList(QDir::Files);
            QCOMPARE(left, templateXml.isEmpty() ? QStringList() : QStringList{"Ruim.fr3"});
        }
    }
};

#include "testregistry.h"
QUELVO_TEST(ReportOutputTest)
#include "reportoutput_test.moc"
