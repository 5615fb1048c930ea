#pragma once

#include "widgets/WindowTexts.h"

#include <QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The errors of a transfer, one per line, which the user may save as a text file. The
// transfer window fills and shows it; it owns nothing but its controls.
class TChybyDialog : public QDialog {
    Q_OBJECT

public:
    explicit TChybyDialog(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

    // Lines separated by CR (code page 1250).
    void SetText(const std::string &text);
    // Asks for a file name (the program's save dialog) and saves the lines.
    void UlozitButtonClick();
    // The lines of ChybyMemo as a Windows text file in code page 1250; false with the cause
    // (UTF-8, as the file writer gives it).
    bool SaveLines(const QString &path, std::string *error) const;

    QLabel *Label1;
    QPlainTextEdit *ChybyMemo;
    QPushButton *UlozitButton;
    QPushButton *OKButton;
};
