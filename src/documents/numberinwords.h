#pragma once
// Numbers written out in Portuguese words, as receipts and certificates print them.
#include <QString>
#include <QtGlobal>

// Currency form: the value in ten-thousandths of a real (fixed point with four
// decimals), written as reais and centavos. Zero or less gives "***".
// Decimals beyond the centavos are dropped.
QString CurrencyInWords(qint64 tenThousandths);

// The same for a value in reais, first rounded to four decimals.
QString CurrencyInWords(double reais);

// Integer form: a whole number in words ("trezentos e sessenta e cinco").
// Zero or less gives "***".
QString IntegerInWords(qint64 number);
