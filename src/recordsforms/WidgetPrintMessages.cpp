/*
 * Shows the print hand-off's warnings as warning boxes over the owner window, with the texts
 * converted by platform::ToQ.
 */
#include "recordsforms/WidgetPrintMessages.h"

#include "platform/CodePage.h"
#include "widgets/MessageBox.h"

void WidgetPrintMessages::PrintWarning(const std::string &title, const std::string &text)
{
    widgets::ShowWarning(m_owner, platform::ToQ(title), platform::ToQ(text));
}

PrintLauncher::Result PrintTextViaViewer(const PrintText &text, QWidget *owner)
{
    WidgetPrintMessages messages(owner);
    // The cast selects the port overload instead of calling this QWidget one again.
    return PrintTextViaViewer(text, static_cast<IPrintMessagePort &>(messages));
}
