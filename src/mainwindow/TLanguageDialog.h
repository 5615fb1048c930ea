#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// The language choice of the first start: four languages, OK only once one is picked. OK sets
// the current language and stores it in the registry. Its labels read the same in every language.
class TLanguageDialog : public QDialog {
    Q_OBJECT
public:
    explicit TLanguageDialog(QWidget *parent = nullptr);

    QListWidget *LangView() const { return m_langView; }
    QPushButton *OKButton() const { return m_okButton; }
    void LangViewChange();
    void OKButtonClick();

private:
    QListWidget *m_langView = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_stornoButton = nullptr;
};
