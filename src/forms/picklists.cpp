/*
 * Fills combo boxes with the fixed item lists from core/formats, optionally upper-case, replacing
 * their earlier items; a null combo is skipped.
 */
#include "forms/picklists.h"

#include "core/formats.h"

#include <QComboBox>

namespace {

void Fill(QComboBox* combo, const QStringList& items)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItems(items);
}

} // namespace

void FillMaritalStatus(QComboBox* combo, bool upper) { Fill(combo, MaritalStatusItems(upper)); }
void FillSex(QComboBox* combo, bool upper) { Fill(combo, SexItems(upper)); }
void FillStates(QComboBox* combo, bool upper) { Fill(combo, StateItems(upper)); }
