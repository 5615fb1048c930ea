#pragma once

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace widgets {
struct WindowTexts;
}

// Asks how the journal goes into an existing plain text file: appended (item 0) or over the old
// content (item 1). Made once; the last choice stays for the next use.
class TZurnalSouborDialog : public QDialog {
    Q_OBJECT

public:
    explicit TZurnalSouborDialog(QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyLanguage();

    // Shows the question (UI 125 with the file name) modally: -1 Storno, else the chosen item.
    int Choose(const QString &text);
    int ItemIndex() const;
    void SetItemIndex(int index);

    QLabel *SouborLabel;
    QGroupBox *JakRadioGroup;
    QRadioButton *JakRadioItem0; // append
    QRadioButton *JakRadioItem1; // overwrite
    QPushButton *OKButton;
    QPushButton *StornoButton;

    // Tests answer the modal run here instead of a human.
    std::function<int(QDialog &)> RunModal;
};
