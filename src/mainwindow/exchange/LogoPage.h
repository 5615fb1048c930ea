#pragma once

#include "widgets/WindowTexts.h"

#include <QImage>
#include <QWidget>

class QLabel;
class QToolButton;
struct LogoBitmap;

// The page of the logo file (44): its read and send buttons, the button that loads the logo
// from a bitmap, the CSV buttons, and the logo as the register prints it (LogoDataImage, one
// screen pixel per dot). The main window connects the buttons and draws the stored logo.
class LogoPage : public QWidget {
    Q_OBJECT

public:
    explicit LogoPage(QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();
    // Applies the texts and sizes each button to its caption + 30 pixels.
    void ApplyTexts();

    // Shows the picture in black and white at its size.
    void ShowLogo(const LogoBitmap &bitmap);
    // The picture shown, in QImage::Format_Mono.
    const QImage &Image() const { return m_image; }

    QToolButton *NacistLogoButton = nullptr;
    QToolButton *OdeslatLogoButton = nullptr;
    QToolButton *LogoButton = nullptr;
    QToolButton *ImportCSVButton = nullptr;
    QToolButton *ExportCSVButton = nullptr;
    QLabel *LogoDataImage = nullptr;

private:
    QImage m_image;
};
