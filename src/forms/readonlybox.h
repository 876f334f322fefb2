#pragma once
// A line edit that only shows a value: read-only and skipped by Tab.
class QLineEdit;
class QWidget;

QLineEdit* ReadOnlyBox(QWidget* parent);
