#pragma once
// "Próximo horário livre": the first free slot of a professional's working
// hours from a day on, found with two statements for two months of days (the
// working hours once, the appointments of the whole range once), then one more
// for each further two months.
#include <QDate>
#include <QDateTime>
#include <QString>

class TfDAC;

struct FreeSlotSearch {
    bool found = false;
    QDateTime inicio;    // the slot's start
    QString problem;     // why nothing can be found (no working hours), else empty
};

// Slots starting before notBefore are passed over (the past of today).
// lengthMinutes below 1 takes the professional's own consultation length.
FreeSlotSearch FindNextFreeSlot(TfDAC& module, int idProfissional, const QDate& from, const QDateTime& notBefore,
                                int lengthMinutes = 0, int maxDays = 366);
