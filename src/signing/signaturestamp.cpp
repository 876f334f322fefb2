/*
 * Builds the visible stamp: StampLines composes its text, QrModules turns the check address into a
 * module grid through libqrencode, and StampContent draws both as a PDF content stream for the
 * signature widget's appearance. All text goes through PdfWinAnsiLiteral because the form's /Helv
 * font uses WinAnsiEncoding. The font size is chosen so the longest line and all the lines fit the
 * box, kept between 5 and 8 points.
 */
#include "signing/signaturestamp.h"

#include "core/printedformats.h"

#include <qrencode.h>

#include <algorithm>

namespace {

QByteArray Number(double value)
{
    return QByteArray::number(value, 'f', 2);
}

QString OffsetText(const QDateTime& time)
{
    // Example: an offset of -10800 seconds gives "UTC-03:00".
    const int minutes = time.offsetFromUtc() / 60;
    const QChar sign = minutes < 0 ? u'-' : u'+';
    return QStringLiteral("UTC%1%2:%3")
        .arg(sign)
        .arg(std::abs(minutes) / 60, 2, 10, QChar(u'0'))
        .arg(std::abs(minutes) % 60, 2, 10, QChar(u'0'));
}

} // namespace

QStringList StampLines(const SignatureStamp& stamp)
{
    const QDateTime local = stamp.signedAt.toLocalTime();
    // An empty CPF still yields a line, saying the certificate gave none.
    const QString cpf = stamp.holderCpf.isEmpty() ? QStringLiteral("CPF não informado no certificado")
                                                  : QStringLiteral("CPF ") + FormatCpf(stamp.holderCpf);
    QStringList lines{QStringLiteral("Assinado digitalmente por ") + stamp.holderName,
                      cpf + QStringLiteral(" — ") + local.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + u' '
                          + OffsetText(local),
                      QStringLiteral("Verifique a assinatura em ") + stamp.checkAddress};
    if (!stamp.warning.isEmpty())
        lines << stamp.warning;
    return lines;
}

QByteArray PdfWinAnsiLiteral(const QString& text)
{
    QByteArray out("(");
    for (QChar c : text) {
        const char16_t u = c.unicode();
        char byte = '?';
        // Parentheses and the backslash are escaped; printable ASCII and U+00A0 to U+00FF keep
        // their byte value in WinAnsi, the two dashes take their WinAnsi bytes, and anything else,
        // control characters included, becomes '?'.
        if (u == u'(' || u == u')' || u == u'\\') {
            out += '\\';
            byte = char(u);
        } else if (u >= 0x20 && u < 0x7f) {
            byte = char(u);
        } else if (u >= 0xa0 && u <= 0xff) {
            byte = char(u);
        } else if (u == 0x2014) {
            byte = char(0x97);   // em dash
        } else if (u == 0x2013) {
            byte = char(0x96);   // en dash
        }
        out += byte;
    }
    out += ')';
    return out;
}

QList<QList<bool>> QrModules(const QString& text)
{
    // Version 0 lets the library pick the smallest symbol that fits, with level M error
    // correction, 8-bit mode and case kept. The low bit of each data byte marks a dark module.
    QRcode* code = QRcode_encodeString(text.toUtf8().constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return {};
    QList<QList<bool>> rows;
    for (int y = 0; y < code->width; ++y) {
        QList<bool> row;
        for (int x = 0; x < code->width; ++x)
            row << ((code->data[y * code->width + x] & 1) != 0);
        rows << row;
    }
    // The grid is copied out before the code is freed.
    QRcode_free(code);
    return rows;
}

QByteArray StampContent(const SignatureStamp& stamp, double width, double height)
{
    QByteArray out;
    // A light frame so the stamp reads as one block.
    out += "q 0.35 0.35 0.35 RG 0.6 w 0.5 0.5 " + Number(width - 1) + ' ' + Number(height - 1) + " re S Q\n";

    const double padding = 2;
    // The QR square fills the height less the padding: 30 points for a 34-point stamp.
    const double qrSide = height - 2 * padding;
    const QList<QList<bool>> modules = QrModules(stamp.checkAddress);
    if (!modules.isEmpty()) {
        const double module = qrSide / modules.size();
        out += "q 0 0 0 rg\n";
        for (int y = 0; y < modules.size(); ++y)
            for (int x = 0; x < modules.size(); ++x)
                if (modules.at(y).at(x))
                    out += Number(padding + x * module) + ' ' + Number(height - padding - (y + 1) * module) + ' '
                           + Number(module) + ' ' + Number(module) + " re\n";
        out += "f Q\n";
    }

    const QStringList lines = StampLines(stamp);
    const double textLeft = qrSide + padding * 4;
    const double textWidth = width - textLeft - padding;
    qsizetype longest = 1;
    for (const QString& line : lines)
        longest = std::max(longest, line.size());
    // Helvetica averages about half an em per character: smaller type for a long name.
    const double fitsWidth = textWidth / (0.5 * double(longest));
    // Example: on a 420 by 34 stamp the text starts at 38 and is 380 wide; with a longest line of
    // 76 characters and three lines, width allows 10 and height 8.33, so the size is 8 and the
    // leading min(10.8, 11) = 10.8.
    const double fitsHeight = (height - 2 * padding) / (1.2 * double(lines.size()));
    const double size = std::clamp(std::min(fitsWidth, fitsHeight), 5.0, 8.0);
    // The leading is capped so the last line's baseline stays within the padding; with one line
    // the divisor is kept at 1.
    const double leading = std::min(size * 1.35, (height - 2 * padding - size) / std::max<qsizetype>(1, lines.size() - 1));
    out += "BT /Helv " + Number(size) + " Tf 0 0 0 rg " + Number(leading) + " TL "
           + Number(textLeft) + ' ' + Number(height - padding - size) + " Td\n";
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += "T*\n";
        out += PdfWinAnsiLiteral(lines.at(i)) + " Tj\n";
    }
    out += "ET\n";
    return out;
}
