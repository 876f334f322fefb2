#pragma once
// The program's message boxes: the real MessageService on QMessageBox, with
// the Portuguese captions and buttons.
#include "core/messageservice.h"

#include <QString>

class QMessageBox;
class QWidget;

// The caption of a box of that kind ("Aviso", "Informação", "Erro"; the
// application's title for a plain box).
QString MessageCaption(MessageKind kind);
// Room a title bar needs besides its caption (icon, buttons, margins).
inline constexpr int CaptionBarExtras = 160;
// A box with one "OK" button; the caller runs and deletes it.
QMessageBox* CreateMessageBox(MessageKind kind, const QString& text, QWidget* parent = nullptr);
// "Confirmação" with "&Sim" and "&Não"; the default button as asked, ESC answers No.
QMessageBox* CreateQuestionBox(const QString& text, bool defaultYes, QWidget* parent = nullptr);

class MessageBoxService final : public MessageService {
public:
    void show(MessageKind kind, const QString& text) override;
    bool askYesNo(const QString& text, bool defaultYes) override;
};

// Makes the message boxes the program's message service.
void InstallMessageBoxService();
