#pragma once

#include "widgets/WindowTexts.h"

#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;

// The program description as plain text in a read-only memo; Escape closes it.
class TPopisForm : public QDialog {
    Q_OBJECT

public:
    explicit TPopisForm(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();
    // Lines in code page 1250.
    void SetLines(const std::vector<std::string> &lines);
    QPlainTextEdit *PopisMemo() const { return m_memo; }

protected:
    void keyPressEvent(QKeyEvent *event) override; // FormKeyDown

private:
    QPlainTextEdit *m_memo = nullptr;
};
