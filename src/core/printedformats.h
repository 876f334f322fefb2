#pragma once
// Values as printed documents write them: CPF and CNPJ in their shape, money
// with two decimals and the amount with its currency sign.
#include <QString>

// Fills the digit positions ('N') of a pattern from the left with the stored
// digits; positions without a digit become blanks and surplus digits are
// appended at the end. DigitPattern("12345678901", "NNN.NNN.NNN-NN") gives
// "123.456.789-01".
QString DigitPattern(const QString& digits, const QString& pattern);
QString FormatCpf(const QString& digits);    // NNN.NNN.NNN-NN
QString FormatCnpj(const QString& digits);   // NN.NNN.NNN/NNNN-NN

// Money with two decimals, "," for decimals and "." between thousands: "1.234,50".
QString FormatMoney(double value);

// The receipt's `Valor`: "R$ " + the fee as money (1234.5 gives "R$ 1.234,50");
// a negative fee in parentheses ("(R$ 1.234,50)").
QString ReceiptValor(double fee);
