#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class PrintText;

namespace widgets {
struct WindowTexts;
}

// The journal viewer: the decoded lines of an opened journal, read only, in a fixed-width font
// without wrapping, with the name of the file they came from; prints them and closes. Made
// once; every open fills it anew.
class TZurnalDialog : public QDialog {
    Q_OBJECT

public:
    explicit TZurnalDialog(QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyLanguage();

    // Empties the memo and shows lines (code page 1250) from sourceName in one go.
    void Fill(const std::vector<std::string> &lines, const std::string &sourceName);
    // Lines the memo holds.
    int LineCount() const;
    // Shows the window modally (or as tests answer it).
    int ShowModal();

    // TiskButtonClick: the viewer print of the lines, handed to the print viewer.
    void Print();

    QPlainTextEdit *ZurnalMemo;
    QPushButton *TiskButton;
    QPushButton *CloseButton;

    // Tests answer the modal run here instead of a human.
    std::function<int(QDialog &)> RunModal;
    // Where the print goes; empty: PrintTextViaViewer above this window.
    std::function<void(const PrintText &)> PrintHandOff;

private:
    std::vector<std::string> m_lines;
    std::string m_source;
};
