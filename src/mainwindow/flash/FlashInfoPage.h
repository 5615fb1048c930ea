#pragma once

#include "widgets/WindowTexts.h"

#include <QWidget>

class QLabel;
class QTableWidget;
class QToolButton;
struct FlashInfoRows;

// The system information page of the flash group: the register's type, firmware version and
// date, language and serial number (Flash11Grid, titles down its first column) and the history
// of firmware uploads (Flash12Grid). It shows what the open set holds; the main window fills it
// each time the page is opened.
class FlashInfoPage : public QWidget {
    Q_OBJECT

public:
    explicit FlashInfoPage(QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();
    // Applies the texts and sizes the read button to its caption + 30 pixels.
    void ApplyTexts();

    void Fill(const FlashInfoRows &rows);

    QToolButton *Flash1NacistButton = nullptr;
    QTableWidget *Flash11Grid = nullptr;
    QLabel *Flash12Label = nullptr;
    QTableWidget *Flash12Grid = nullptr;
};
