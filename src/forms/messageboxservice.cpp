/*
 * Builds the application's message and question boxes on QMessageBox, with Portuguese captions and
 * button texts and a minimum width that leaves room for the caption. MessageBoxService runs each
 * box modally through exec() and then deletes it. InstallMessageBoxService registers one static
 * instance of it as the program's message service.
 */
#include "forms/messageboxservice.h"

#include "core/productinfo.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPushButton>
#include <QPointer>

namespace {

QMessageBox::Icon IconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

// Without a parent, the active window (possibly none) becomes the parent, so the box is centred
// over that window and is deleted with it.
QWidget* BoxParent(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

// A short text makes a narrow box whose caption the window manager cuts
// ("Qu… 016"): the box is made wide enough for its caption.
void LeaveRoomForCaption(QMessageBox* box)
{
    QFont font = box->font();
    font.setBold(true);
    // Measured in the bold face; for example, a caption 60 pixels wide asks for 220 once
    // CaptionBarExtras is added.
    const int wanted = QFontMetrics(font).horizontalAdvance(box->windowTitle()) + CaptionBarExtras;
    // A zero-height spacer in a new row spanning every column sets the minimum width; nothing is
    // added if the layout is not a grid.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

} // namespace

QString MessageCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("Aviso");
    case MessageKind::Information:
        return QStringLiteral("Informação");
    case MessageKind::Error:
        return QStringLiteral("Erro");
    case MessageKind::Plain:
        break;
    }
    return ProductInfo.ProductName;  // the application's title
}

QMessageBox* CreateMessageBox(MessageKind kind, const QString& text, QWidget* parent)
{
    auto* box = new QMessageBox(IconFor(kind), MessageCaption(kind), text, QMessageBox::Ok,
                                BoxParent(parent));
    box->button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    LeaveRoomForCaption(box);
    return box;
}

QMessageBox* CreateQuestionBox(const QString& text, bool defaultYes, QWidget* parent)
{
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Confirmação"), text,
                                QMessageBox::Yes | QMessageBox::No, BoxParent(parent));
    box->button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    box->button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    box->setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    // Closing the box with Esc or the title-bar button answers No.
    box->setEscapeButton(QMessageBox::No);
    LeaveRoomForCaption(box);
    return box;
}

// The box's parent window may close while the box is open and take the box with it.
void MessageBoxService::show(MessageKind kind, const QString& text)
{
    QPointer<QMessageBox> box = CreateMessageBox(kind, text);
    box->exec();
    // If the box was destroyed during exec(), the QPointer is null and deleting it does nothing.
    delete box.data();
}

bool MessageBoxService::askYesNo(const QString& text, bool defaultYes)
{
    QPointer<QMessageBox> box = CreateQuestionBox(text, defaultYes);
    box->exec();
    // A box destroyed while open counts as No.
    const bool yes = box && box->clickedButton() == box->button(QMessageBox::Yes);
    delete box.data();
    return yes;
}

void InstallMessageBoxService()
{
    static MessageBoxService service;
    SetMessageService(&service);
}
