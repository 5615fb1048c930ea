#pragma once

#include "widgets/WindowTexts.h"

#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;

// The progress picture of the firmware upload: the filled gauge (Flash1Image) rises from the
// bottom over the empty one (Flash2Image), 3 pixels per percent.
class FlashProgressBox : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 150;
    static constexpr int kHeight = 300;

    explicit FlashProgressBox(QWidget *parent = nullptr);

    // 0..100; repaints only when the value changes.
    void SetProgress(int percent);
    int Progress() const { return m_progress; }
    const QImage &Flash1Image() const { return m_filled; }
    const QImage &Flash2Image() const { return m_empty; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_filled;
    QImage m_empty;
    int m_progress = 100;
};

// The firmware page of the flash group: what it is for (Flash3Popis1Label, Flash3Popis2Label),
// the button that picks a firmware file and uploads it, the state, the time spent and the time
// left, and the progress picture. The main window runs the upload and writes these controls.
class FirmwarePage : public QWidget {
    Q_OBJECT

public:
    explicit FirmwarePage(QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyTexts();

    // Empties the state and both time labels.
    void ClearLabels();

    QLabel *Flash3Popis1Label = nullptr;
    QLabel *Flash3Popis2Label = nullptr;
    QPushButton *Flash3SouborButton = nullptr;
    QLabel *Flash3StavLabel = nullptr;
    QLabel *Flash3HotovoLabel = nullptr;
    QLabel *Flash3ZbyvaLabel = nullptr;
    FlashProgressBox *Flash3Paint = nullptr;
};
