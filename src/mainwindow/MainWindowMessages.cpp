/*
 * Turns the flows' questions and messages into message boxes parented to the main window, titled
 * with the product name for Title::Product and with the main caption otherwise.
 */
#include "mainwindow/MainWindowMessages.h"

#include "mainwindow/TMainForm.h"
#include "platform/CodePage.h"
#include "widgets/MessageBox.h"

namespace {

QString TitleText(IUserMessages::Title title)
{
    return platform::ToQ(title == IUserMessages::Title::Product ? TMainForm::ProductName() : TMainForm::MainTitle());
}

} // namespace

bool MainWindowMessages::Ask(Title title, const std::string &text)
{
    return widgets::AskYesNo(&m_window, TitleText(title), platform::ToQ(text), QMessageBox::No);
}

void MainWindowMessages::Show(Icon icon, Title title, const std::string &text)
{
    widgets::MessageRequest request;
    // Any icon other than Information or Warning is shown as Critical.
    request.icon = icon == Icon::Information ? QMessageBox::Information
                   : icon == Icon::Warning   ? QMessageBox::Warning
                                             : QMessageBox::Critical;
    request.title = TitleText(title);
    request.text = platform::ToQ(text);
    widgets::ShowMessage(&m_window, request);
}
