#include "widgets/MessageBox.h"

#include <QWidget>

#include <utility>

namespace widgets {

namespace {

MessageHandler &MessageHandlerSlot()
{
    static MessageHandler handler;
    return handler;
}

QMessageBox::StandardButton ShowReal(QWidget *parent, const MessageRequest &request)
{
    QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    const int result = box.exec();
    return static_cast<QMessageBox::StandardButton>(result);
}

} // namespace

QMessageBox::StandardButton ShowMessage(QWidget *parent, const MessageRequest &request)
{
    if (const MessageHandler &handler = MessageHandlerSlot())
        return handler(parent, request);
    return ShowReal(parent, request);
}

void ShowWarning(QWidget *parent, const QString &title, const QString &text)
{
    ShowMessage(parent, {QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok});
}

void ShowInformation(QWidget *parent, const QString &title, const QString &text)
{
    ShowMessage(parent, {QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok});
}

void ShowError(QWidget *parent, const QString &title, const QString &text)
{
    ShowMessage(parent, {QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok});
}

bool AskYesNo(QWidget *parent, const QString &title, const QString &text,
              QMessageBox::StandardButton defaultButton)
{
    return ShowMessage(parent, {QMessageBox::Question, title, text,
                                QMessageBox::Yes | QMessageBox::No, defaultButton}) ==
           QMessageBox::Yes;
}

ScopedMessageHandler::ScopedMessageHandler(MessageHandler handler)
    : previous_(std::exchange(MessageHandlerSlot(), std::move(handler)))
{
}

ScopedMessageHandler::~ScopedMessageHandler() { MessageHandlerSlot() = std::move(previous_); }

} // namespace widgets
