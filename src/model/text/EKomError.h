#pragma once

#include <stdexcept>
#include <string>

// "#", the code as two digits, ":" and the language text of the code; %s in the text
// takes the parameter (the register's number in the IRC net for code 29).
std::string KomErrorText(int code, const std::string &parameter = {});
// The UI string id that holds the text of a communication error code.
int KomErrorStringId(int code);

// What a user needs besides the text of a code to tell the cause (the two models of code 21).
struct KomErrorDetail {
    std::string text;
};

// A failure of the link or the wire protocol; its message is KomErrorText of the code, followed
// by a detail in brackets when one is given.
class EKomError : public std::runtime_error {
public:
    explicit EKomError(int code, const std::string &parameter = {})
        : std::runtime_error(KomErrorText(code, parameter)), m_code(code)
    {
    }
    EKomError(int code, const KomErrorDetail &detail)
        : std::runtime_error(KomErrorText(code) + " (" + detail.text + ")"), m_code(code)
    {
    }
    int Code() const { return m_code; }

private:
    int m_code;
};
