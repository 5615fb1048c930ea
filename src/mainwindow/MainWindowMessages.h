#pragma once

#include "records/IUserMessages.h"

class QWidget;

// The flows' questions and messages as the main window's message boxes, parented to the window
// and titled with its caption or the product name. The window owns one.
class MainWindowMessages : public IUserMessages {
public:
    explicit MainWindowMessages(QWidget &window) : m_window(window) {}

    bool Ask(Title title, const std::string &text) override;
    void Show(Icon icon, Title title, const std::string &text) override;

private:
    QWidget &m_window;
};
