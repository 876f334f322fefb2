/*
 * Builds the collated column text for accent- and case-blind comparisons and strips a trailing
 * begins-with star.
 */
#include "forms/insensitivetext.h"

QString InsensitiveColumn(const QString& expression) { return expression + QStringLiteral(" collate WIN_PTBR"); }

bool TakeBeginsWithMark(QString& value)
{
    if (value.size() < 2 || !value.endsWith(u'*'))
        return false;
    value.chop(1);
    value = value.trimmed();
    return !value.isEmpty();
}
