// Writes the user manual, resources/help/quelvo.pdf, from its HTML text:
//   QT_QPA_PLATFORM=offscreen makemanual resources/help/quelvo.html resources/help/quelvo.pdf
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>

// Turns an HTML manual into a PDF: with exactly two arguments it reads the first file as UTF-8
// HTML into a QTextDocument and prints it through a QPdfWriter on A4 with 20 mm margins all round
// and the manual's title and creator set. The QGuiApplication comes first because text layout and
// PDF painting need one. A wrong argument count returns 2 and an unreadable source returns 1.
int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: makemanual <manual.html> <manual.pdf>\n";
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read " << source.fileName() << "\n";
        return 1;
    }
    QTextDocument document;
    document.setHtml(QString::fromUtf8(source.readAll()));
    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    writer.setTitle(QStringLiteral("Quelvo 2016 - Manual do Produto"));
    writer.setCreator(QStringLiteral("Quelvo 2016"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    document.print(&writer);
    return 0;
}
