#pragma once

#include "widgets/WindowTexts.h"

#include <QDialog>
#include <QIcon>
#include <QPixmap>

class QLabel;
class QPushButton;

// The welcome dialog of the start: make a new file or open a saved one. The caller reads the
// result and Volba (0 none, 1 new file, 2 open file).
class TZacatekDialog : public QDialog {
    Q_OBJECT

public:
    explicit TZacatekDialog(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();
    // The welcome picture: icon at the largest size it is drawn at up to 64 pixels.
    static QPixmap DesktopPicture(const QIcon &icon);

    int Volba = 0;
    QPushButton *NovyButton() const { return m_novy; }
    QPushButton *OpenButton() const { return m_open; }
    QPushButton *StornoButton() const { return m_storno; }
    QLabel *NazevLabel1() const { return m_nazev1; }
    QLabel *NazevLabel2() const { return m_nazev2; }

    // The welcome texts; the two captions padded with blanks to at least 225 pixels so the flat
    // buttons line up.
    void FormActivate();
    // Caption without trailing blanks, blanks appended until it is at least width pixels wide.
    static QString PadCaption(const QString &caption, const QFontMetrics &metrics, int width);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *m_novy = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_storno = nullptr;
    QLabel *m_nazev1 = nullptr;
    QLabel *m_nazev2 = nullptr;
};
