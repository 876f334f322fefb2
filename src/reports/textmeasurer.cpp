#include "reports/textmeasurer.h"

#include <algorithm>

namespace {

constexpr double kReferenceDpi = 1200.0;
constexpr double kMmPerDot = 25.4 / kReferenceDpi;

} // namespace

QFont ToQFont(const ReportFont& font)
{
    QFont result(font.family);
    result.setPointSizeF(font.size);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setKerning(false);
    // A letter spacing, however small, turns ligatures off: "fi" stays two
    // letters that a PDF reader can find and copy.
    result.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
    return result;
}

TextMeasurer::TextMeasurer() : m_reference(1, 1, QImage::Format_RGB32)
{
    const int dotsPerMeter = int(kReferenceDpi / 0.0254 + 0.5);
    m_reference.setDotsPerMeterX(dotsPerMeter);
    m_reference.setDotsPerMeterY(dotsPerMeter);
}

QFontMetricsF& TextMeasurer::metrics(const ReportFont& font)
{
    for (auto& [key, value] : m_cache) {
        if (key == font)
            return *value;
    }
    m_cache.emplace_back(font, std::make_unique<QFontMetricsF>(ToQFont(font), &m_reference));
    return *m_cache.back().second;
}

double TextMeasurer::lineHeight(const ReportFont& font)
{
    return metrics(font).lineSpacing() * kMmPerDot;
}

double TextMeasurer::width(const ReportFont& font, const QString& text)
{
    return metrics(font).horizontalAdvance(text) * kMmPerDot;
}

// A word wider than the box is cut where it must be; the pieces go to lines and
// the last one, which fits, is returned. Each piece starts from the length of
// the one before, so a long word costs a few short measurements a piece.
QString TextMeasurer::cutWiderWord(const QFontMetricsF& fm, double limit, const QString& word, QStringList& lines)
{
    qsizetype start = 0;
    qsizetype fit = 1;
    const auto fits = [&](qsizetype count) { return fm.horizontalAdvance(word.mid(start, count)) <= limit; };
    for (;;) {
        const qsizetype rest = word.size() - start;
        fit = std::clamp<qsizetype>(fit, 1, rest);
        if (fits(fit)) {
            while (fit < rest && fits(fit + 1))
                ++fit;
        } else {
            while (fit > 1 && !fits(fit))
                --fit;
        }
        if (fit >= rest)
            return word.mid(start);
        lines.append(word.mid(start, fit));
        start += fit;
    }
}

QStringList TextMeasurer::breakLines(const ReportFont& font, const QString& text, double widthMm, bool wrap)
{
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').replace(u'\t', QStringLiteral("    "));
    const QStringList paragraphs = normalized.split(u'\n');
    if (!wrap)
        return paragraphs;

    QFontMetricsF& fm = metrics(font);
    const double limit = widthMm / kMmPerDot;
    QStringList lines;
    for (const QString& paragraph : paragraphs) {
        if (fm.horizontalAdvance(paragraph) <= limit) {
            lines.append(paragraph);
            continue;
        }
        QString current;
        const QStringList words = paragraph.split(u' ');
        for (const QString& word : words) {
            const QString candidate = current.isEmpty() ? word : current + u' ' + word;
            if (fm.horizontalAdvance(candidate) <= limit) {
                current = candidate;
                continue;
            }
            if (!current.isEmpty())
                lines.append(current);
            current = cutWiderWord(fm, limit, word, lines);
        }
        lines.append(current);
    }
    return lines;
}
