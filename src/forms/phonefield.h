#pragma once
// A line edit made a telephone field: it takes digits only (an area code and
// 8 or 9 digits), shapes them while they are typed — "(41) 99988-7766" — and
// shows a stored number in its shape. The register stores the digits.
#include <QString>

class QLineEdit;

void MakePhoneField(QLineEdit* edit);
bool IsPhoneField(const QLineEdit* edit);
// Shows a stored number and remembers it, so that an old number left as it
// was is kept on saving.
void ShowStoredPhone(QLineEdit* edit, const QString& stored);
// What to store: the digits shown, or the stored number when it was left as shown.
QString PhoneValue(const QLineEdit* edit);
// True when that may be stored (IsAcceptablePhone).
bool HoldsAcceptablePhone(const QLineEdit* edit);
