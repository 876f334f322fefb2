/*
 * Converts between QString and Windows-1252 bytes using one table for bytes 0x80..0x9F; every
 * other byte maps to the code point of the same value. ToWin1252 and FitsWin1252 ask ByteFor for
 * each character's byte, throwing or answering false when there is none. FromWin1252 looks bytes
 * up the other way.
 */
#include "core/win1252.h"

#include <array>

namespace {

// Code points of bytes 0x80..0x9F; 0 marks the five bytes WIN1252 leaves undefined.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

int ByteFor(char16_t unicode)
{
    // ASCII and U+00A0..U+00FF keep their value as their byte. U+0080..U+009F fall through and,
    // since no table entry holds those values, are refused.
    if (unicode < 0x80 || (unicode >= 0xA0 && unicode <= 0xFF))
        return unicode;
    for (int i = 0; i < int(HighControls.size()); ++i)
        if (HighControls[i] == unicode && unicode != 0)
            return 0x80 + i;
    return -1;
}

} // namespace

QByteArray ToWin1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const int byte = ByteFor(ch.unicode());
        if (byte < 0) {
            // Name the whole character the user sees, also one beyond 16 bits.
            const bool pair = ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            const char32_t codePoint = pair ? QChar::surrogateToUcs4(ch, text.at(i + 1)) : ch.unicode();
            throw TextEncodingError(
                QStringLiteral("O caractere \"%1\" (U+%2) não pode ser gravado na base de dados. "
                               "Remova-o do texto e tente novamente.")
                    .arg(pair ? text.mid(i, 2) : QString(ch),
                         QString::number(codePoint, 16).toUpper().rightJustified(4, QLatin1Char('0'))));
        }
        bytes.append(char(byte));
    }
    return bytes;
}

QString FromWin1252(const char* data, int size)
{
    QString text;
    text.reserve(size);
    for (int i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        // The five undefined bytes decode to the control character of the same value, which
        // ToWin1252 then refuses.
        if (byte >= 0x80 && byte <= 0x9F && HighControls[byte - 0x80] != 0)
            text.append(QChar(HighControls[byte - 0x80]));
        else
            text.append(QChar(byte));
    }
    return text;
}

QString FromWin1252(const QByteArray& bytes) { return FromWin1252(bytes.constData(), int(bytes.size())); }

bool FitsWin1252(const QString& text)
{
    for (QChar ch : text)
        if (ByteFor(ch.unicode()) < 0)
            return false;
    return true;
}
