#pragma once
// No connection of a window may outlive the window. A window's children are
// destroyed after the window's own destructors have run, and what they emit
// while going (a search box losing focus, a selection being dropped) would reach
// handlers of a window already half destroyed. Every window's destructor cuts
// those connections first.
class QObject;

// Disconnects every signal of the window's descendants from the window itself
// (member slots and functors whose context is the window) and silences the
// descendants, whatever their connections' context (destroyed() still goes out).
void DisconnectChildrenFrom(QObject* window);
