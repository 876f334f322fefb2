/*
 * Turns variable expressions into display text and back. A whole quoted literal is unquoted,
 * literals joined by + on one line are concatenated, and anything else is returned unchanged.
 */
#include "reports/reportexpression.h"

namespace {

// Reads a quoted literal starting at pos; returns false when it is not one
// that ends exactly at the end of the text.
bool unquote(const QString& text, QString& result)
{
    if (text.size() < 2 || text.front() != u'\'')
        return false;
    result.clear();
    for (int i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\'') {
            result += c;
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == u'\'') {
            result += c;
            ++i;
            continue;
        }
        // A lone quote closes the literal, which counts only if that quote is the last character,
        // so 'a' b fails.
        return i == text.size() - 1;
    }
    // Reached when the text runs out with no closing quote, as in 'ab.
    return false;
}

} // namespace

QString EvaluateReportExpression(const QString& expression)
{
    const QString trimmed = expression.trimmed();
    QString literal;
    if (unquote(trimmed, literal))
        return literal;
    // Concatenated literals ('a' + 'b'), as hand-written templates use them.
    if (trimmed.startsWith(u'\'') && trimmed.contains(u'+') && !trimmed.contains(u'\n')) {
        QString joined;
        QString part;
        bool allLiterals = true;
        int start = 0;
        bool inQuote = false;
        // Running to i == size closes the last part. Quotes toggle inQuote, so a + inside a
        // literal does not split, and a doubled quote toggles twice. Example: 'a' + 'b''c' gives
        // ab'c.
        for (int i = 0; i <= trimmed.size(); ++i) {
            if (i < trimmed.size() && trimmed.at(i) == u'\'')
                inQuote = !inQuote;
            if (i == trimmed.size() || (!inQuote && trimmed.at(i) == u'+')) {
                if (!unquote(trimmed.mid(start, i - start).trimmed(), part)) {
                    allLiterals = false;
                    break;
                }
                joined += part;
                start = i + 1;
            }
        }
        if (allLiterals)
            return joined;
    }
    // The untrimmed original is returned, so spaces around a plain value stay.
    return expression;
}

QString QuotedReportLiteral(const QString& text)
{
    QString doubled = text;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}
