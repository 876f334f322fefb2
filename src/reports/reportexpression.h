#pragma once
// Values of report variables are expressions: a quoted literal ('texto', with
// inner quotes doubled) stands for its text; a text that spans several lines
// without quotes is shown as it is, and so is any other plain value.
#include <QString>

QString EvaluateReportExpression(const QString& expression);

// The other way round: a text as a quoted literal, inner quotes doubled.
QString QuotedReportLiteral(const QString& text);
