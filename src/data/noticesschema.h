#pragma once
// The schema step of the appointment notices' texts and history: the office's
// editable templates (subject, text and, for the reminder, how many days
// before), and on each notice the appointment as it was when it was queued, so
// that a cancellation can still be told after the appointment is gone and the
// notices can be listed by the appointment's day.
#include <QString>

QString NoticesSchemaScript();
QString NoticesDataScript(int schemaVersion);
