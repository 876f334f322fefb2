#pragma once
// Test responder for the message service: records every text and answers
// questions from a queue (or with a fixed answer when the queue is empty).
#include "core/messageservice.h"

#include <QList>
#include <QStringList>

class RecordingMessages final : public MessageService {
public:
    RecordingMessages();   // installs itself
    ~RecordingMessages() override;  // restores the previous service

    void show(MessageKind kind, const QString& text) override;
    bool askYesNo(const QString& text, bool defaultYes) override;

    QStringList texts;              // every text shown or asked, in order
    QList<MessageKind> kinds;       // kind of each shown text
    QList<bool> answers;            // answers to the next questions, first first
    QList<bool> questionDefaults;   // default button of each question asked (true: Yes)
    bool defaultAnswer = true;

    QString last() const { return texts.isEmpty() ? QString() : texts.last(); }
    void clear() { texts.clear(); kinds.clear(); }

private:
    MessageService* m_previous;
};
