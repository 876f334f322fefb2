// The engine on its own: templates given as XML, laid out into pages, and the
// expressions that variables hold.
#include "reports/reportengine.h"
#include "reports/reporterror.h"
#include "reports/reportexpression.h"

#include <QTest>

class ReportEngineTest : public QObject {
    Q_OBJECT
private slots:
    // Bands taller than the room a page has end on a known number of pages, or are refused.
    void tallBands_data()
    {
        QTest::addColumn<QByteArray>("bands");
        QTest::addColumn<int>("pages");        // 0: refused
        QTest::addColumn<QString>("message");
        const QByteArray tall = "<band type=\"master-data\" height=\"600\"><rect x=\"0\" y=\"0\" w=\"50\" h=\"600\"/></band>";
        QTest::newRow("split over pages") << tall << 3 << QString();
        QTest::newRow("kept whole") << QByteArray(tall).replace("height=\"600\"", "height=\"600\" allow-split=\"false\"")
                                    << 1 << QString();
        QTest::newRow("between header and footer")
            << "<band type=\"page-header\" height=\"100\"/><band type=\"page-footer\" height=\"100\"/>" + tall << 8
            << QString();
        QTest::newRow("title taller than the page")
            << QByteArray(tall).replace("master-data", "report-title") + "<band type=\"page-header\" height=\"20\"/>" << 3
            << QString();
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
        QVERIFY2(report.LoadFromXml("<report><page>" + bands + "</page></report>", "Alto.fr3"),
                 qPrintable(report.LoadError()));
        try {
            const PreparedReport prepared = report.Prepare();
            QCOMPARE(int(prepared.pages.size()), pages);
        } catch (const ReportError& error) {
            QVERIFY2(pages == 0 && error.text().contains(message), qPrintable(error.text()));
        }
    }

    void variableExpressions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("shown");
        QTest::newRow("quoted") << "'Santos, SP'" << "Santos, SP";
        QTest::newRow("doubled quote") << "'D''Ávila'" << "D'Ávila";
        QTest::newRow("empty literal") << "''" << "";
        QTest::newRow("joined literals") << "'CID ' + 'K04'" << "CID K04";
        QTest::newRow("multi-line unquoted") << "Linha 1 d'ele\nLinha 2" << "Linha 1 d'ele\nLinha 2";
        QTest::newRow("number") << "150" << "150";
    }

    void variableExpressions()
    {
        QFETCH(QString, expression);
        QFETCH(QString, shown);
        QCOMPARE(EvaluateReportExpression(expression), shown);
        QCOMPARE(EvaluateReportExpression(QuotedReportLiteral(shown)), shown);
    }
};

#include "testregistry.h"
QUELVO_TEST(ReportEngineTest)
#include "engine_test.moc"
