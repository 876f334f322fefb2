#pragma once
// Puts the user back into a field a message was about: its page is brought to
// the front, it takes the focus, and the next key typed lands in it (a masked
// edit with nothing typed starts at its first position instead of past its mask).
class QWidget;

void FocusForTyping(QWidget* control);
