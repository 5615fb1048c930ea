#pragma once

#include "widgets/WindowTexts.h"

#include <QDialog>

class QLabel;

// The about box: product name and version, the maker's web and mail addresses.
class TAboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit TAboutDialog(QWidget *parent = nullptr);
    // Read from the Czech table in every language.
    static const widgets::WindowTexts &LanguageTexts();

    QLabel *NazevLabel() const { return m_nazev; }
    QLabel *WebLabel() const { return m_web; }
    QLabel *Web1Label() const { return m_web1; }
    QLabel *MailLabel() const { return m_mail; }

    void FormActivate();
    // The shell opens the label's text as a web page or a mail; nothing for an empty label.
    void WebLabelClick() { OpenLink(m_web, "http://"); }
    void Web1LabelClick() { OpenLink(m_web1, "http://"); }
    void MailLabelClick() { OpenLink(m_mail, "mailto:"); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OpenLink(QLabel *label, const char *scheme);

    QLabel *m_nazev = nullptr;
    QLabel *m_web = nullptr;
    QLabel *m_web1 = nullptr;
    QLabel *m_mail = nullptr;
};
