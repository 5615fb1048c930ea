#pragma once

#include <string>

// The questions and messages a flow of the records puts to the user. The main window answers
// with its message boxes, titled with its caption or the product name; command-line tools
// print them and answer from their options; tests answer from a script. Texts are code page 1250.
class IUserMessages {
public:
    enum class Title { MainWindow, Product }; // "VIT-Manager v. 3.04.05" or "VIT-Manager"
    enum class Icon { Information, Warning, Error };

    virtual ~IUserMessages() = default;

    // A Yes/No question with the question icon and No as the default; true for Yes.
    virtual bool Ask(Title title, const std::string &text) = 0;
    virtual void Show(Icon icon, Title title, const std::string &text) = 0;
};
