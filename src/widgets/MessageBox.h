#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace widgets {

// Every question and warning a window puts to the user goes through ShowMessage: icon, title,
// text, buttons and the default button. Tests install a handler (see ScopedMessageHandler) that
// answers from a script, so no test ever waits for a human.
struct MessageRequest {
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

using MessageHandler =
    std::function<QMessageBox::StandardButton(QWidget *parent, const MessageRequest &request)>;

// Shows the box modally (or asks the installed handler) and returns the button chosen;
// Escape or closing the box gives the escape button Qt picks (Cancel, No, or the only button).
QMessageBox::StandardButton ShowMessage(QWidget *parent, const MessageRequest &request);

void ShowWarning(QWidget *parent, const QString &title, const QString &text);
void ShowInformation(QWidget *parent, const QString &title, const QString &text);
void ShowError(QWidget *parent, const QString &title, const QString &text);
// Yes/No question; true for Yes.
bool AskYesNo(QWidget *parent, const QString &title, const QString &text,
              QMessageBox::StandardButton defaultButton = QMessageBox::No);

// Replaces the handler for the lifetime of the object and restores the previous one after.
class ScopedMessageHandler {
public:
    explicit ScopedMessageHandler(MessageHandler handler);
    ~ScopedMessageHandler();
    ScopedMessageHandler(const ScopedMessageHandler &) = delete;
    ScopedMessageHandler &operator=(const ScopedMessageHandler &) = delete;

private:
    MessageHandler previous_;
};

} // namespace widgets
