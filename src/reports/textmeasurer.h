#pragma once
// Measures and breaks report texts in millimetres, on a fixed high-resolution
// reference so that the same text breaks the same way on screen, paper and PDF.
#include "reports/reporttemplate.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QStringList>
#include <memory>
#include <vector>

// A font as drawn on a device: the point size is mapped by the device's resolution.
QFont ToQFont(const ReportFont& font);

class TextMeasurer {
public:
    TextMeasurer();

    double lineHeight(const ReportFont& font);
    double width(const ReportFont& font, const QString& text);
    // Breaks into lines no wider than widthMm: at the text's own line breaks,
    // then (with wrap) between words, and inside a word that alone is too wide.
    QStringList breakLines(const ReportFont& font, const QString& text, double widthMm, bool wrap);

private:
    QFontMetricsF& metrics(const ReportFont& font);
    static QString cutWiderWord(const QFontMetricsF& fm, double limit, const QString& word, QStringList& lines);

    QImage m_reference;
    std::vector<std::pair<ReportFont, std::unique_ptr<QFontMetricsF>>> m_cache;
};
