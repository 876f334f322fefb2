// Column titles that do not fit their column end in "…" in every style the
// program switches between ("Windows" is the platform's own, the named
// styles are Fusion), with and without the sort arrow.
#include "data/dataset.h"
#include "data/tfdac.h"
#include "forms/tbzdbgrid.h"

#include "tempdatabase.h"
#include "testregistry.h"

#include <QHeaderView>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QTest>

namespace {

// A style that notes every text it is asked to draw.
class RecordingStyle : public QProxyStyle {
public:
    // The key is one of the QStyleFactory names, and the proxy wraps that style, so the header is
    // painted exactly as that style would paint it.
    explicit RecordingStyle(const QString& key) : QProxyStyle(key) {}

    // The text is recorded first and then passed on, so the header is still painted normally and
    // the pixel check further down can see it.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role) const override
    {
        texts << text;
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
    }

    // This is mutable because drawItemText is const. The test clears it just before grabbing, so
    // only the texts drawn by that one paint are inspected.
    mutable QStringList texts;
};

} // namespace

class GridTitlesTest : public QObject {
    Q_OBJECT
private slots:
    void titlesEndInEllipsis_data();
    void titlesEndInEllipsis();
};

// Each style key gets four rows: plain or sorted, each at 60 and at 300 pixels. With two keys that
// makes eight rows. At 60 pixels the title must be cut, and at 300 it must appear whole.
void GridTitlesTest::titlesEndInEllipsis_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("arrow");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("drawn");   // "…" at its end: cut there

    const QString title = "TELEFONE_CELULAR";
    for (const QString& style : QStyleFactory::keys())
        for (bool arrow : {false, true}) {
            const char* sorted = arrow ? "sorted" : "plain";
            QTest::addRow("%s, %s, narrow", qPrintable(style), sorted) << style << arrow << 60 << "…";
            QTest::addRow("%s, %s, wide", qPrintable(style), sorted) << style << arrow << 300 << title;
        }
}

void GridTitlesTest::titlesEndInEllipsis()
{
    QFETCH(QString, style);
    QFETCH(bool, arrow);
    QFETCH(int, width);
    QFETCH(QString, drawn);
    TempDatabase db;
    TfDAC module;
    DataSet data(module, DataSetDef{"DSTitulos", "select 1 as ID, '41999887766' as TELEFONE_CELULAR from RDB$DATABASE"});
    RecordingStyle recording(style);
    TbzDBGrid grid;
    grid.setDataSet(&data);
    data.open();
    // Only the horizontal header gets the recording style, so the cell text drawn by the grid's
    // viewport does not land in texts.
    grid.horizontalHeader()->setStyle(&recording);
    grid.setColumnWidth(1, width);
    grid.resize(500, 120);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    if (arrow)
        grid.titleClick(1);
    QVERIFY(grid.sortState().arrowVisible(1) == arrow);

    recording.texts.clear();
    const QImage header = grid.horizontalHeader()->grab().toImage();
    // Only the title of column 1 starts with "T", whether whole or cut; the "ID" title does not.
    // So exactly one recorded text is expected.
    const QStringList texts = recording.texts.filter(QRegularExpression("^T"));
    QCOMPARE(texts.size(), 1);
    const QString shown = texts.first();
    if (drawn == u"…") {
        QVERIFY2(shown.endsWith(u'…') && shown.size() > 1, qPrintable(shown));
        QVERIFY2(QString("TELEFONE_CELULAR").startsWith(shown.chopped(1)), qPrintable(shown));
        QVERIFY(grid.horizontalHeader()->fontMetrics().horizontalAdvance(shown) < width);
    } else {
        QCOMPARE(shown, drawn);
    }
    // And it is really painted: the title's section holds pixels of the text colour.
    QHeaderView* titles = grid.horizontalHeader();
    const QRect section(titles->sectionViewportPosition(1), 0, titles->sectionSize(1), titles->height());
    const QColor ink = titles->palette().color(QPalette::ButtonText);
    int inked = 0;
    // This counts the pixels whose lightness is within 60 of the ButtonText colour. For example,
    // with ink at lightness 0, a pixel at 50 counts and one at 200 does not. More than 20 such
    // pixels means glyphs were really painted.
    for (int y = section.top(); y <= section.bottom(); ++y)
        for (int x = section.left(); x <= section.right(); ++x) {
            const QColor pixel = header.pixelColor(x, y);
            inked += qAbs(pixel.lightness() - ink.lightness()) < 60 ? 1 : 0;
        }
    QVERIFY2(inked > 20, qPrintable(QString::number(inked)));
}

QUELVO_TEST(GridTitlesTest)
#include "gridtitles_test.moc"
