/*
 * Writes a prepared report as RTF in which each page is a section with its own size, and every
 * item is a frame placed at absolute page coordinates, so the printed layout is kept. RtfWriter
 * collects font families while it writes the page bodies, then puts the font table in front of
 * them. ExportRtf writes the result through QSaveFile, so the target is replaced only after a
 * complete write.
 */
#include "reports/reportexport.h"

#include "reports/exportfile.h"

#include <QSaveFile>
#include <QStringList>
#include <cmath>

namespace {

int twips(double millimetres)
{
    // There are 1440 twips and 25.4 mm to the inch, so 10 mm gives 566.9, which rounds to 567.
    return int(std::lround(millimetres * 1440.0 / 25.4));
}

// RTF text: the three special characters escaped, everything beyond ASCII as \uN?.
QByteArray rtfText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (code == '\\' || code == '{' || code == '}') {
            out += '\\';
            out += char(code);
        } else if (code >= 0x20 && code < 0x80) {
            out += char(code);
        } else if (code >= 0x80) {
            out += "\\u" + QByteArray::number(qint16(code)) + '?';
        }
    }
    return out;
}

class RtfWriter {
public:
    QByteArray write(const PreparedReport& report)
    {
        QByteArray body;
        for (size_t index = 0; index < report.pages.size(); ++index) {
            const PreparedPage& page = report.pages.at(index);
            // Each later page opens a new section that starts on a new page. Margins are zero
            // because the frames carry page-relative positions, and a page wider than tall marks
            // its section landscape.
            body += index == 0 ? "\\sectd" : "\\sect\\sectd\\sbkpage";
            body += "\\pgwsxn" + QByteArray::number(twips(page.size.width())) + "\\pghsxn"
                    + QByteArray::number(twips(page.size.height()))
                    + (page.size.width() > page.size.height() ? "\\lndscpsxn" : "")
                    + "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n";
            for (const PreparedItem& item : page.items)
                body += frame(item);
            body += "\\pard\\plain\\par\n";
        }
        QByteArray fonts;
        for (int i = 0; i < m_fonts.size(); ++i)
            fonts += "{\\f" + QByteArray::number(i) + "\\fswiss " + rtfText(m_fonts.at(i)) + ";}";
        return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl" + fonts + "}\n"
               "{\\info{\\creatim}{\\doccomm Quelvo 2016}}\n\\viewkind1\\paperw11906\\paperh16838\n"
               + body + "}\n";
    }

private:
    int fontIndex(const QString& family)
    {
        int index = int(m_fonts.indexOf(family));
        if (index < 0) {
            index = int(m_fonts.size());
            m_fonts.append(family);
        }
        return index;
    }

    // Every item is a frame fixed on the page: the layout stays as printed.
    QByteArray frame(const PreparedItem& item)
    {
        const QRectF r = item.rect.normalized();
        // A negative \absh asks for an exact height, and both width and height are held to at
        // least 1 twip.
        QByteArray out = "{\\pard\\plain\\pvpg\\phpg\\posx" + QByteArray::number(twips(r.left())) + "\\posy"
                         + QByteArray::number(twips(r.top())) + "\\absw"
                         + QByteArray::number(std::max(1, twips(r.width()))) + "\\absh-"
                         + QByteArray::number(std::max(1, twips(r.height()))) + "\\nowrap";
        // The border width is clamped to 1–75 twips, so a 0.2 mm pen gives 11.
        const QByteArray border = "\\brdrs\\brdrw" + QByteArray::number(std::clamp(twips(item.penWidth), 1, 75));
        switch (item.kind) {
        case PreparedItem::Kind::Line:
            // A line is drawn as a frame with one border: the top edge when it is wider than tall,
            // otherwise the left edge. Its empty paragraph uses a 1-point font.
            out += r.height() < r.width() ? "\\brdrt" + border : "\\brdrl" + border;
            return out + "\\fs2\\par}\n";
        case PreparedItem::Kind::Rect:
            if (item.penWidth > 0)
                out += "\\box" + border;
            return out + "\\fs2\\par}\n";
        case PreparedItem::Kind::Text:
            break;
        }
        if (item.frame)
            out += "\\box" + border;
        const Qt::Alignment horizontal = item.alignment & Qt::AlignHorizontal_Mask;
        out += horizontal == Qt::AlignHCenter ? "\\qc" : horizontal == Qt::AlignRight ? "\\qr" : "\\ql";
        out += "\\li" + QByteArray::number(twips(kTextPaddingX)) + "\\ri" + QByteArray::number(twips(kTextPaddingX));
        // A negative \sl with \slmult0 fixes each line at the measured height, and \fs counts
        // half-points, so 10.5 pt becomes 21.
        out += "\\sl-" + QByteArray::number(twips(item.lineHeight)) + "\\slmult0";
        out += "\\f" + QByteArray::number(fontIndex(item.font.family)) + "\\fs"
               + QByteArray::number(int(std::lround(item.font.size * 2)));
        if (item.font.bold)
            out += "\\b";
        if (item.font.italic)
            out += "\\i";
        if (item.font.underline)
            out += "\\ul";
        out += ' ';
        // The lines arrive already broken, so they are joined with \line breaks inside a single
        // paragraph.
        for (int i = 0; i < item.lines.size(); ++i) {
            if (i > 0)
                out += "\\line ";
            out += rtfText(item.lines.at(i));
        }
        return out + "\\par}\n";
    }

    QStringList m_fonts;
};

} // namespace

bool ExportRtf(const PreparedReport& report, const QString& fileName, QString* error)
{
    const QByteArray document = RtfWriter().write(report);
    QSaveFile file(fileName);
    // A failed open, a short write and a failed commit all give the same message, and QSaveFile
    // leaves any existing file untouched unless commit succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() || !file.commit()) {
        *error = CannotWriteText(fileName, file.errorString());
        return false;
    }
    return true;
}
