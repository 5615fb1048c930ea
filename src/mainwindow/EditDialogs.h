#pragma once

#include "widgets/WindowTexts.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Find in the table: the text and two options. OK only with a text.
class THledatDialog : public QDialog {
    Q_OBJECT

public:
    explicit THledatDialog(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

    QLineEdit *HledatEdit = nullptr;
    QCheckBox *PismenaCheck = nullptr; // case sensitive
    QCheckBox *SloupecCheck = nullptr; // only in the selected column
    QPushButton *OKButton = nullptr;
    QPushButton *StornoButton = nullptr;
};

// "Please wait" while a file is sorted: runs the sort once it is shown, follows its progress
// and closes itself with OK 100 ms after the end.
class TTrideniDialog : public QDialog {
    Q_OBJECT

public:
    using Sort = std::function<void(const std::function<void(int position, int maximum)> &progress)>;
    TTrideniDialog(Sort sort, QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

    QProgressBar *ProgressBar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Sort m_sort;
    bool m_sorted = false;
};

// The number range of generated PLU: digits only, at most 5 each, OK with both filled.
class TGenPLUDialog : public QDialog {
    Q_OBJECT

public:
    explicit TGenPLUDialog(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

    QLineEdit *CisloOdEdit = nullptr;
    QLineEdit *CisloDoEdit = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *StornoButton = nullptr;
};
