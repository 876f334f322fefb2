/*
 * Routes every message and yes/no question to one installed MessageService, held in a file-level
 * pointer. SetMessageService swaps that pointer and returns the old one so a caller can put it
 * back. The Show functions and AskYesNo only choose a MessageKind or default answer and forward
 * the call.
 */
#include "core/messageservice.h"

#include <QTextStream>

namespace {

// Used before the window layer installs its boxes (and by console tools).
class ConsoleMessages final : public MessageService {
public:
    void show(MessageKind, const QString& text) override
    {
        QTextStream(stderr) << text << Qt::endl;
    }
    bool askYesNo(const QString& text, bool defaultYes) override
    {
        QTextStream(stderr) << text << (defaultYes ? " [S]" : " [N]") << Qt::endl;
        // Nothing is read from the console: the question is printed and the default answer is
        // returned as the reply.
        return defaultYes;
    }
};

ConsoleMessages consoleMessages;
// Starts at the console writer and SetMessageService keeps it non-null, so Messages() and the Show
// functions dereference it without a check.
MessageService* current = &consoleMessages;

} // namespace

MessageService& Messages() { return *current; }

MessageService* SetMessageService(MessageService* service)
{
    MessageService* previous = current;
    current = service ? service : &consoleMessages;
    return previous;
}

void ShowMessage(const QString& text) { current->show(MessageKind::Plain, text); }
void ShowWarning(const QString& text) { current->show(MessageKind::Warning, text); }
void ShowInformation(const QString& text) { current->show(MessageKind::Information, text); }
void ShowError(const QString& text) { current->show(MessageKind::Error, text); }

void ShowException(const std::exception& error)
{
    current->show(MessageKind::Error, QString::fromUtf8(error.what()));
}

bool AskYesNo(const QString& text, const QString& defaultButton)
{
    return current->askYesNo(text, defaultButton.compare("Yes", Qt::CaseInsensitive) == 0);
}
