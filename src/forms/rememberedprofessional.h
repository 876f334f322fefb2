#pragma once
// The professional the day agenda, the desk, the history and the document
// lists remember between windows: key id_profissional of section Profissional
// in uxPreferences.ini.
class QLineEdit;

// Puts the remembered professional into the ID edit and looks it up. False when
// the remembered key is no longer registered (its message shown); true otherwise,
// also when none is remembered (the edit is then left as it was).
bool RecallProfessional(QLineEdit* idEdit);
// Remembers the professional of the ID edit; one whose name box is empty (not
// registered) is forgotten and the edit emptied.
void RememberProfessional(QLineEdit* idEdit, const QLineEdit* nameEdit);
