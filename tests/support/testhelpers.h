#pragma once
// Small steps many tests share: showing a window as the active one, reading
// one value and running statements through a module of their own.
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Shows the window and waits until it is the active one.
bool ShowActive(QWidget& window);
// The first column of the first row ("Default" transaction), as text.
QString Value(const QString& sql);
// Runs the statements in the update transaction and commits them.
void Execute(const QStringList& statements);
// Types text one key event at a time, each carrying its character, so accented
// letters reach the control as a keyboard would send them.
void TypeKeys(QWidget* control, const QString& text);
// Runs job(0) … job(count - 1) on as many threads, released together.
void RunAtOnce(int count, const std::function<void(int)>& job);
