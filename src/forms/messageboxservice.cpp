#include "forms/messageboxservice.h"

#include "core/productinfo.h"

#include <QApplication>
#include <QMessageBox>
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

QWidget* BoxParent(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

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
    return box;
}

QMessageBox* CreateQuestionBox(const QString& text, bool defaultYes, QWidget* parent)
{
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Confirmação"), text,
                                QMessageBox::Yes | QMessageBox::No, BoxParent(parent));
    box->button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    box->button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    box->setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    return box;
}

// The box's parent window may close while the box is open and take the box with it.
void MessageBoxService::show(MessageKind kind, const QString& text)
{
    QPointer<QMessageBox> box = CreateMessageBox(kind, text);
    box->exec();
    delete box.data();
}

bool MessageBoxService::askYesNo(const QString& text, bool defaultYes)
{
    QPointer<QMessageBox> box = CreateQuestionBox(text, defaultYes);
    box->exec();
    const bool yes = box && box->clickedButton() == box->button(QMessageBox::Yes);
    delete box.data();
    return yes;
}

void InstallMessageBoxService()
{
    static MessageBoxService service;
    SetMessageService(&service);
}
