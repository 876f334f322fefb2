#pragma once
// Fill a combo box with one of the fixed pick lists (its items are cleared first).
class QComboBox;

void FillMaritalStatus(QComboBox* combo, bool upper = false);
void FillSex(QComboBox* combo, bool upper = false);
void FillStates(QComboBox* combo, bool upper = false);
