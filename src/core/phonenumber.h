#pragma once
// Brazilian telephone numbers as the registers keep them: the digits typed,
// an area code (DDD) and 8 digits for a fixed line or 9 for a mobile, shown
// "(41) 3333-4444" and "(41) 99988-7766". Numbers kept before area codes were
// asked for (8 digits) still show, as "3333-4444".
#include <QString>

// Most digits a number holds: a two-digit area code and a nine-digit mobile.
inline constexpr int PhoneMaxDigits = 11;

// The shape of stored digits: 10 → (dd) dddd-dddd, 11 → (dd) ddddd-dddd,
// 8 → dddd-dddd, 9 → ddddd-dddd; any other count is shown as stored.
QString PhoneText(const QString& stored);
// The shape while typing, the area code first: "(4", "(41) 9998", "(41) 3333-44",
// "(41) 99988-7766". Only the digits of `digits` count.
QString PhoneTypingText(const QString& digits);
// Where the cursor goes in PhoneTypingText after `digitsBefore` digits.
int PhoneCursorAfterDigits(const QString& shaped, int digitsBefore);
// A number to keep: empty, or an area code (no zero in it) with 8 digits, or
// with 9 digits starting with 9. (A number stored before and left as it was is
// kept by the edit without asking this.)
bool IsAcceptablePhone(const QString& digits);
