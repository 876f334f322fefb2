#pragma once
// Colours stored as Windows colour values: blue-green-red integers, and
// negative values naming a system colour (-16777192 is the tool-tip background).
#include <QColor>

QColor ColorFromWindowsValue(qint64 value);
