#pragma once
// The fee boxes ("Valor da Consulta") of the working-hours window, the
// appointment editors and the consultation desk. What is typed stays as typed
// until it is read: a fee that is not a plain non-negative amount ("1e308",
// "-5") is refused with the field's message, never read as another number.
#include <QString>

#include <functional>

class QLineEdit;

inline const QString FeeLabel = QStringLiteral("Valor da Consulta");

// Right-aligned; `show` puts the fee back in the box's format when the user leaves
// it holding an amount (and leaves any other text for the reading to refuse).
void PrepareFeeBox(QLineEdit* box, const std::function<void(double)>& show);
// The fee in the box; false, after the field's message and with the focus in
// the box, when the box holds no plain non-negative amount.
bool ReadFeeBox(QLineEdit* box, double* fee);
// The fee in the box, or 0 when it holds none (for what only displays it).
double FeeInBox(const QLineEdit* box);
