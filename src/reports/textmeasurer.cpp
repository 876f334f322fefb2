#include "reports/textmeasurer.h"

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
            current = word;
            // A word wider than the box is cut where it must be.
            while (fm.horizontalAdvance(current) > limit && current.size() > 1) {
                int fit = 1;
                while (fit < current.size() && fm.horizontalAdvance(current.left(fit + 1)) <= limit)
                    ++fit;
                lines.append(current.left(fit));
                current = current.mid(fit);
            }
        }
        lines.append(current);
    }
    return lines;
}
