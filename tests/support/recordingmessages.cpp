/*
 * Replaces the message service for a test's lifetime, recording each shown or asked text. The
 * service in place before is put back on destruction. Questions take their answer from the front
 * of the answers queue, or defaultAnswer once it is empty.
 */
#include "recordingmessages.h"

RecordingMessages::RecordingMessages() : m_previous(SetMessageService(this)) {}

RecordingMessages::~RecordingMessages() { SetMessageService(m_previous); }

void RecordingMessages::show(MessageKind kind, const QString& text)
{
    texts << text;
    kinds << kind;
}

bool RecordingMessages::askYesNo(const QString& text, bool defaultYes)
{
    texts << text;
    questionDefaults << defaultYes;
    // Questions count as Plain so kinds stays one entry per text, in step with texts.
    kinds << MessageKind::Plain;
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}
