/*
 * Writes a prepared report as one HTML file, with an absolutely positioned div for each page and
 * each item, measured in millimetres. Text items share CSS classes built on the fly: each distinct
 * font-and-alignment style gets a numbered class, and these are collected into the style sheet in
 * the head. Body and styles are assembled in memory first and then written as UTF-8 through
 * QSaveFile, so the target file is replaced only when both the writing and the commit succeed.
 */
#include "reports/reportexport.h"

#include "reports/exportfile.h"

#include <QHash>
#include <QSaveFile>
#include <QTextStream>

namespace {

QString mm(double value)
{
    // Values are written with two decimals, so 12.5 becomes "12.50mm".
    return QString::number(value, 'f', 2) + QStringLiteral("mm");
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString fontCss(const PreparedItem& item)
{
    // Items with the same font and alignment produce the identical string, and that string is what
    // the class table uses as its key.
    QString css = QStringLiteral("font-family:'%1',sans-serif;font-size:%2pt;line-height:%3;")
                      .arg(item.font.family, QString::number(item.font.size, 'f', 1), mm(item.lineHeight));
    if (item.font.bold)
        css += QStringLiteral("font-weight:bold;");
    if (item.font.italic)
        css += QStringLiteral("font-style:italic;");
    if (item.font.underline)
        css += QStringLiteral("text-decoration:underline;");
    // Only centre and right alignment emit a rule; anything else falls back to the browser's left
    // alignment.
    const Qt::Alignment horizontal = item.alignment & Qt::AlignHorizontal_Mask;
    if (horizontal == Qt::AlignHCenter)
        css += QStringLiteral("text-align:center;");
    else if (horizontal == Qt::AlignRight)
        css += QStringLiteral("text-align:right;");
    return css;
}

} // namespace

bool ExportHtml(const PreparedReport& report, const QString& fileName, QString* error)
{
    QString body;
    // Maps each style's CSS text to its class number; styles holds the matching .fN rules.
    QHash<QString, int> classes;   // font and alignment styles, one class each
    QString styles;
    for (size_t index = 0; index < report.pages.size(); ++index) {
        const PreparedPage& page = report.pages.at(index);
        body += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                    .arg(mm(page.size.width()), mm(page.size.height()));
        for (const PreparedItem& item : page.items) {
            // Normalizing turns a rectangle with negative width or height into positive extents
            // before the coordinates are written.
            const QRectF r = item.rect.normalized();
            const QString box = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                                    .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
            QString extra;
            // The fill colour is written as "#rrggbb".
            if (item.fill.isValid())
                extra += QStringLiteral("background:%1;").arg(item.fill.name());
            switch (item.kind) {
            case PreparedItem::Kind::Text: {
                const QString css = fontCss(item);
                // The class number is the table size before insertion. The first style gets f0, a
                // second distinct one f1, and a repeat of the first reuses f0.
                int cls = classes.value(css, -1);
                if (cls < 0) {
                    cls = int(classes.size());
                    classes.insert(css, cls);
                    styles += QStringLiteral(".f%1{%2}\n").arg(cls).arg(css);
                }
                if (item.frame)
                    extra += QStringLiteral("border:%1 solid #000;").arg(mm(item.penWidth));
                // Only the top padding varies per item; the left and right padding are fixed in
                // the .t class.
                extra += QStringLiteral("padding-top:%1;").arg(mm(item.paddingTop));
                QStringList lines;
                lines.reserve(item.lines.size());
                for (const QString& line : item.lines)
                    lines.append(escaped(line));
                // Each line is escaped and the lines are joined with <br/>. The .t class sets
                // white-space:pre, so runs of spaces are kept.
                body += QStringLiteral("<div class=\"t f%1\" style=\"%2%3\">%4</div>\n")
                            .arg(cls)
                            .arg(box, extra, lines.join(QStringLiteral("<br/>")));
                break;
            }
            case PreparedItem::Kind::Rect:
                // A rectangle gets a border only when its pen width is positive; otherwise only
                // its fill, if any, shows.
                if (item.penWidth > 0)
                    extra += QStringLiteral("border:%1 solid #000;").arg(mm(item.penWidth));
                body += QStringLiteral("<div class=\"r\" style=\"%1%2\"></div>\n").arg(box, extra);
                break;
            case PreparedItem::Kind::Line: {
                // Horizontal and vertical rules; the templates draw no slanted ones.
                const bool horizontal = r.height() < r.width();
                const QString rule = horizontal
                    ? QStringLiteral("left:%1;top:%2;width:%3;height:0;border-top:%4 solid #000;")
                          .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(item.penWidth))
                    : QStringLiteral("left:%1;top:%2;width:0;height:%3;border-left:%4 solid #000;")
                          .arg(mm(r.left()), mm(r.top()), mm(r.height()), mm(item.penWidth));
                body += QStringLiteral("<div class=\"r\" style=\"%1\"></div>\n").arg(rule);
                break;
            }
            }
        }
        body += QStringLiteral("</div>\n");
    }

    QSaveFile file(fileName);
    // On failure the message is written through error, so callers must pass a valid pointer.
    if (!file.open(QIODevice::WriteOnly)) {
        *error = CannotWriteText(fileName, file.errorString());
        return false;
    }
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    // The page-break-after rule makes each report page print on its own sheet.
    out << "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>Quelvo 2016</title>\n"
        << "<style>\n"
        << "body{margin:0;background:#fff}\n"
        << ".page{position:relative;overflow:hidden;margin:0 0 4mm 0;page-break-after:always;background:#fff}\n"
        << ".t{position:absolute;box-sizing:border-box;white-space:pre;overflow:visible;padding-left:0.8mm;padding-right:0.8mm}\n"
        << ".r{position:absolute;box-sizing:border-box}\n"
        << styles << "</style>\n</head>\n<body>\n"
        << body << "</body>\n</html>\n";
    out.flush();
    // The stream status is checked after the flush, so a failed write is caught before the commit
    // replaces the file.
    if (out.status() != QTextStream::Ok || !file.commit()) {
        *error = CannotWriteText(fileName, file.errorString());
        return false;
    }
    return true;
}
