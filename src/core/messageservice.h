#pragma once
// Every message box of the program goes through one service. The window layer
// installs the real boxes; tests install a responder that records texts and
// answers questions, so no test ever blocks on a modal box.
#include <QString>
#include <exception>

enum class MessageKind { Plain, Warning, Information, Error };

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual void show(MessageKind kind, const QString& text) = 0;
    // Yes/No question; true when the answer is Yes.
    virtual bool askYesNo(const QString& text, bool defaultYes) = 0;
};

MessageService& Messages();
// Installs a service (nullptr restores the console fallback); returns the previous one.
MessageService* SetMessageService(MessageService* service);

void ShowMessage(const QString& text);      // plain box, no caption of its own
void ShowWarning(const QString& text);      // "Aviso"
void ShowInformation(const QString& text);  // "Informação"
void ShowError(const QString& text);        // "Erro"
// The general error display: the error's own text in an error box.
void ShowException(const std::exception& error);
// Default button Yes when defaultButton is "Yes" in any letter case, No otherwise.
bool AskYesNo(const QString& text, const QString& defaultButton = QStringLiteral("No"));
