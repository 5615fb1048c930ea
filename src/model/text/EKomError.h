#pragma once

#include <stdexcept>
#include <string>

// "#", the code as two digits, ":" and the language text of the code; %s in the text
// takes the parameter (the register's number in the IRC net for code 29). A text without %s
// is followed by the parameter in brackets (the two models of code 21).
std::string KomErrorText(int code, const std::string &parameter = {});
// The UI string id that holds the text of a communication error code.
int KomErrorStringId(int code);

// A failure of the link or the wire protocol; its message is KomErrorText of the code.
class EKomError : public std::runtime_error {
public:
    explicit EKomError(int code, const std::string &parameter = {})
        : std::runtime_error(KomErrorText(code, parameter)), m_code(code)
    {
    }
    int Code() const { return m_code; }

private:
    int m_code;
};
