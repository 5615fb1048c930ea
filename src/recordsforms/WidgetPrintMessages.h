#pragma once

#include "records/print/PrintLauncher.h"

class QWidget;

// The print hand-off's messages as warning boxes owned by a window.
class WidgetPrintMessages : public IPrintMessagePort {
public:
    explicit WidgetPrintMessages(QWidget *owner) : m_owner(owner) {}
    void PrintWarning(const std::string &title, const std::string &text) override;

private:
    QWidget *m_owner;
};

// What a window's report builder calls with its finished text: the viewer shows it, or a
// warning box above owner says why not.
PrintLauncher::Result PrintTextViaViewer(const PrintText &text, QWidget *owner);
