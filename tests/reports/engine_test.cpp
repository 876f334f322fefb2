// The engine on its own: templates given as XML, laid out into pages, and the
// expressions that variables hold.
#include "reports/reportengine.h"
#include "reports/reporterror.h"
#include "reports/reportexpression.h"
#include "reports/reportrenderer.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// The text item whose first line begins with `start`, on the first page.
const PreparedItem* TextItem(const PreparedReport& report, const QString& start)
{
    // Only the first page is searched, and the first matching item in page order wins, so two
    // texts sharing a start always resolve to the earlier one.
    for (const PreparedItem& item : report.pages.front().items)
        if (item.kind == PreparedItem::Kind::Text && !item.lines.isEmpty() && item.lines.first().startsWith(start))
            return &item;
    // The null return lets each test check the item with QVERIFY before using it.
    return nullptr;
}

} // namespace

// Exercises the report engine without a user interface: XML templates are loaded, prepared into
// pages, and checked by page count, item geometry, drawn pixels and refusal messages.
class ReportEngineTest : public QObject {
    Q_OBJECT
private slots:
    // Bands taller than the room a page has end on a known number of pages, or are refused.
    void tallBands_data()
    {
        QTest::addColumn<QByteArray>("bands");
        // A refusal row must also give a message that the caught error's text contains.
        QTest::addColumn<int>("pages");        // 0: refused
        QTest::addColumn<QString>("message");
        // The rectangle fills the whole 600 mm band, so the band cannot shrink and must either be
        // split across pages or be kept whole.
        const QByteArray tall = "<band type=\"master-data\" height=\"600\"><rect x=\"0\" y=\"0\" w=\"50\" h=\"600\"/></band>";
        QTest::newRow("split over pages") << tall << 3 << QString();
        // replace() changes the array in place and tall is const, so each row takes a copy and
        // edits that.
        QTest::newRow("kept whole") << QByteArray(tall).replace("height=\"600\"", "height=\"600\" allow-split=\"false\"")
                                    << 1 << QString();
        // The header and footer take 200 mm from every page, so the same 600 mm band needs 8 pages
        // instead of 3.
        QTest::newRow("between header and footer")
            << "<band type=\"page-header\" height=\"100\"/><band type=\"page-footer\" height=\"100\"/>" + tall << 8
            << QString();
        // As the first band, the title is laid out before any page header; the header after it
        // still ends up with 3 pages.
        QTest::newRow("title taller than the page")
            << QByteArray(tall).replace("master-data", "report-title") + "<band type=\"page-header\" height=\"20\"/>" << 3
            << QString();
        // Two 10000 mm bands between 138 mm headers and footers would need more pages than the
        // engine's cap. The message must name the file and state the 10000-page limit.
        QTest::newRow("more pages than any report")
            << QByteArray("<band type=\"page-header\" height=\"138\"/><band type=\"page-footer\" height=\"138\"/>"
                          "<band type=\"master-data\" height=\"10000\"/><band type=\"master-data\" height=\"10000\"/>")
            << 0 << "Alto.fr3\" não pode ser preparado: o relatório passaria de 10000 páginas";
    }
    void tallBands()
    {
        QFETCH(QByteArray, bands);
        QFETCH(int, pages);
        QFETCH(QString, message);
        ReportEngine report;
        // LoadFromXml reports failure by its return value, and LoadError gives the reason shown
        // when the test fails.
        QVERIFY2(report.LoadFromXml("<report><page>" + bands + "</page></report>", "Alto.fr3"),
                 qPrintable(report.LoadError()));
        // Prepare either returns the pages or throws ReportError, so each outcome is checked in
        // its own branch.
        try {
            const PreparedReport prepared = report.Prepare();
            // A row expecting a refusal (0) fails here if Prepare returns any pages.
            QCOMPARE(int(prepared.pages.size()), pages);
        } catch (const ReportError& error) {
            // A refusal passes only in a row that expects one. An unexpected refusal fails and
            // prints its text.
            QVERIFY2(pages == 0 && error.text().contains(message), qPrintable(error.text()));
        }
    }

    // Two texts of one row that both wrap (a medicine and its dosage): what lies
    // below moves down by the taller of them, whichever comes first in the file.
    void wrappingRow_data()
    {
        QTest::addColumn<int>("leftWords");
        QTest::addColumn<int>("rightWords");
        QTest::newRow("right one taller") << 6 << 30;
        QTest::newRow("left one taller") << 30 << 6;
        QTest::newRow("both alike") << 12 << 12;
    }
    void wrappingRow()
    {
        QFETCH(int, leftWords);
        QFETCH(int, rightWords);
        ReportEngine report;
        // Both wrapping texts are 5 mm tall at y 0, and the third starts at y 6, which leaves a 1
        // mm design gap. The band is 12 mm, so the stretch must push the third text down rather
        // than leave it at its place.
        QVERIFY2(report.LoadFromXml("<report><page><band type=\"master-data\" height=\"12\">"
                                    "<text x=\"0\" y=\"0\" w=\"40\" h=\"5\" stretch=\"true\">[Esquerda]</text>"
                                    "<text x=\"50\" y=\"0\" w=\"40\" h=\"5\" stretch=\"true\">[Direita]</text>"
                                    "<text x=\"0\" y=\"6\" w=\"90\" h=\"5\">Abaixo</text>"
                                    "</band></page></report>",
                                    "Linha.fr3"),
                 qPrintable(report.LoadError()));
        // The value is wrapped as a quoted literal so the words are shown as they are; the
        // "Esq"/"Dir" prefixes let TextItem tell the two items apart.
        report.SetVariable("Esquerda", QuotedReportLiteral("Esq " + QString("palavra ").repeated(leftWords)));
        report.SetVariable("Direita", QuotedReportLiteral("Dir " + QString("palavra ").repeated(rightWords)));
        const PreparedReport prepared = report.Prepare();
        const PreparedItem* left = TextItem(prepared, "Esq");
        const PreparedItem* right = TextItem(prepared, "Dir");
        const PreparedItem* below = TextItem(prepared, "Abaixo");
        QVERIFY(left && right && below);
        // Both texts must really wrap, or the row would not test moving the text below by the
        // taller of two stretched items.
        QVERIFY(left->lines.size() > 1 && right->lines.size() > 1);
        // Whichever of the two is taller sets where the text below starts, whatever its order in
        // the XML.
        const double lowest = std::max(left->rect.bottom(), right->rect.bottom());
        // One millimetre apart, as designed, under the taller text.
        QVERIFY2(qAbs(below->rect.top() - (lowest + 1.0)) < 0.001,
                 qPrintable(QString("%1 %2 %3").arg(left->rect.bottom()).arg(right->rect.bottom()).arg(below->rect.top())));
        // Each text box holds all its lines.
        for (const PreparedItem* item : {left, right})
            QVERIFY(item->paddingTop + item->lines.size() * item->lineHeight <= item->rect.height() + 0.001);
    }

    // A text sits at the top, the middle or the bottom of its box, as laid out and as drawn.
    void verticalAlignment_data()
    {
        QTest::addColumn<QString>("valign");
        QTest::addColumn<double>("fromTop");   // of the text's middle, as a part of the box's height
        // An empty value leaves the attribute out entirely, so the first row tests the default
        // alignment.
        QTest::newRow("top") << "" << 0.0;
        QTest::newRow("centre") << "center" << 0.5;
        QTest::newRow("bottom") << "bottom" << 1.0;
    }
    void verticalAlignment()
    {
        QFETCH(QString, valign);
        QFETCH(double, fromTop);
        ReportEngine report;
        // The attribute begins with a blank so it can be placed straight after size="20" in the
        // tag.
        const QString attribute = valign.isEmpty() ? QString() : " valign=\"" + valign + "\"";
        QVERIFY2(report.LoadFromXml(QString("<report><page><band type=\"master-data\" height=\"40\">"
                                            "<text x=\"0\" y=\"0\" w=\"100\" h=\"40\" size=\"20\"%1>HHHH</text>"
                                            "</band></page></report>")
                                        .arg(attribute)
                                        .toUtf8(),
                                    "Meio.fr3"),
                 qPrintable(report.LoadError()));
        const PreparedReport prepared = report.Prepare();
        const PreparedItem* item = TextItem(prepared, "HHHH");
        QVERIFY(item);
        // The room the line can move in is the box height less the top and bottom padding and one
        // line. For example, centre places half of it above the line.
        const double spare = item->rect.height() - 2 * kTextPaddingY - item->lineHeight;
        // With a 40 mm box and a 20-point font, more than 20 mm must be left over, so that top,
        // centre and bottom land clearly apart.
        QVERIFY(spare > 20);
        // The padding above the line is the fixed padding plus the row's share of the spare room:
        // 0, half, or all of it.
        QCOMPARE(item->paddingTop, kTextPaddingY + fromTop * spare);

        // Drawn: the ink of the letters lies where the layout put the line.
        const double dotsPerMm = 4.0;
        // At 4 dots per millimetre, 840 by 1188 pixels cover 210 by 297 mm of page.
        QImage image(QSize(840, 1188), QImage::Format_RGB32);
        // A white background means only drawn ink can fall below the grey threshold used further
        // on.
        image.fill(Qt::white);
        {
            // The painter lives in its own block so painting ends before the pixels are read.
            QPainter painter(&image);
            RenderPreparedPage(painter, prepared.pages.front(), dotsPerMm);
        }
        // These hold the top and bottom pixel rows that contain any dark pixel; -1 means none
        // found yet.
        int first = -1, last = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    last = y;
                    if (first < 0)
                        first = y;
                    // One dark pixel is enough to mark the row, so the rest of the row is skipped.
                    break;
                }
            }
        }
        QVERIFY(first >= 0);
        // The middle of the inked rows is converted back to millimetres, for example rows 200 and
        // 280 give 240 / 4 = 60 mm.
        const double inkMiddle = (first + last) / 2.0 / dotsPerMm;
        const double lineMiddle = item->rect.top() + item->paddingTop + item->lineHeight / 2;
        // Glyph ink does not fill the whole line height, so a 2 mm tolerance is allowed between
        // drawn and laid-out middles.
        QVERIFY2(qAbs(inkMiddle - lineMiddle) < 2.0, qPrintable(QString("%1 %2").arg(inkMiddle).arg(lineMiddle)));
    }

    // Templates and texts that cannot be laid out are refused with a message, and
    // the same report goes on to lay out a sound template.
    void brokenTemplates_data()
    {
        QTest::addColumn<QByteArray>("bands");
        QTest::addColumn<int>("textLength");   // of [Texto]; a text without blanks
        QTest::addColumn<QString>("message");  // empty: laid out
        // One 180 mm wide stretching text whose content comes from the Texto variable; each row
        // adds bands or changes the font around it.
        const QByteArray stretching = "<band type=\"master-data\" height=\"5\"><text x=\"0\" y=\"0\" w=\"180\" "
                                      "h=\"5\" stretch=\"true\">[Texto]</text></band>";
        // The message shows the height with a decimal comma, "300,0 mm".
        QTest::newRow("page header taller than the page")
            << "<band type=\"page-header\" height=\"300\"/>" + stretching << 10
            << "o cabeçalho e o rodapé da página (300,0 mm) não deixam espaço para o conteúdo";
        QTest::newRow("page footer taller than the page")
            << "<band type=\"page-footer\" height=\"280\"/>" + stretching << 10 << "não deixam espaço para o conteúdo";
        // Font sizes are accepted only from 1 to 400 points, and the message quotes the value as
        // it was written.
        QTest::newRow("tiny font") << QByteArray(stretching).replace("<text ", "<text size=\"0.0001\" ") << 10
                                   << "tamanho de fonte inválido \"0.0001\" (de 1 a 400 pontos)";
        QTest::newRow("huge font") << QByteArray(stretching).replace("<text ", "<text size=\"5000\" ") << 10
                                   << "tamanho de fonte inválido \"5000\"";
        // Sixteen mebibytes of text go past the million-character limit, and the message names the
        // file and the template line that holds the text.
        QTest::newRow("16 MB text") << stretching << 16 * 1024 * 1024
                                    << "Quebrado.fr3\" não pode ser preparado: o texto da linha 1 do modelo passa de "
                                       "1.000.000 caracteres";
        // One 300000-character word has no blank to break at, yet it must still be laid out, over
        // more than five pages.
        QTest::newRow("a long word over many pages") << stretching << 300000 << QString();
    }
    void brokenTemplates()
    {
        QFETCH(QByteArray, bands);
        QFETCH(int, textLength);
        QFETCH(QString, message);
        ReportEngine report;
        // A refusal may come from loading or from preparing, and both end up in refusal.
        const bool loaded = report.LoadFromXml("<report><page>" + bands + "</page></report>", "Quebrado.fr3");
        // For rows that should lay out, this must be empty after a successful load, or the final
        // check fails.
        QString refusal = report.LoadError();
        if (loaded) {
            // The text is made only of 'x', so it holds no blank where a line could break.
            report.SetVariable("Texto", QuotedReportLiteral(QString(textLength, 'x')));
            try {
                const PreparedReport prepared = report.Prepare();
                // Texts over 100000 characters must spread over more than 5 pages, and shorter
                // ones must give at least one page.
                QVERIFY(prepared.pages.size() > (textLength > 100000 ? 5u : 0u));
            } catch (const ReportError& error) {
                refusal = error.text();
            }
        }
        // An empty message means the row must not be refused at all; otherwise the refusal must
        // contain it.
        QVERIFY2(message.isEmpty() ? refusal.isEmpty() : refusal.contains(message), qPrintable(refusal));
        // The report is still usable.
        QVERIFY(report.LoadFromXml("<report><page>" + QByteArray(
                                       "<band type=\"master-data\" height=\"5\"><text x=\"0\" y=\"0\" w=\"50\" "
                                       "h=\"5\">Bom</text></band>") + "</page></report>",
                                   "Bom.fr3"));
        // Loading a new template into the same engine after a refusal must still give a one-page
        // report, so no broken state may remain.
        QCOMPARE(int(report.Prepare().pages.size()), 1);
    }

    void variableExpressions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("shown");
        QTest::newRow("quoted") << "'Santos, SP'" << "Santos, SP";
        // A quote inside a literal is written twice.
        QTest::newRow("doubled quote") << "'D''Ávila'" << "D'Ávila";
        QTest::newRow("empty literal") << "''" << "";
        QTest::newRow("joined literals") << "'CID ' + 'K04'" << "CID K04";
        // Text that is not quoted is shown as it is, with its apostrophe and line break.
        QTest::newRow("multi-line unquoted") << "Linha 1 d'ele\nLinha 2" << "Linha 1 d'ele\nLinha 2";
        QTest::newRow("number") << "150" << "150";
    }

    void variableExpressions()
    {
        QFETCH(QString, expression);
        QFETCH(QString, shown);
        // Each row is checked in both directions: the expression shows the expected text, and
        // quoting that text then evaluating it gives the same text back, even when it is empty or
        // spans lines.
        QCOMPARE(EvaluateReportExpression(expression), shown);
        QCOMPARE(EvaluateReportExpression(QuotedReportLiteral(shown)), shown);
    }
};

#include "testregistry.h"
QUELVO_TEST(ReportEngineTest)
#include "engine_test.moc"
