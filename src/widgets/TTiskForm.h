#pragma once

#include "widgets/WindowTexts.h"

#include <QWidget>

class QLabel;
class QProgressBar;

// The window shown while a report is generated for printing: a picture, a label and a progress
// bar from 0 to 100. The report printing shows it, moves the bar and hides it.
class TTiskForm : public QWidget {
    Q_OBJECT

public:
    explicit TTiskForm(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();
    QLabel *Label1() const { return m_label; }
    QProgressBar *ProgressBar() const { return m_progress; }

private:
    QLabel *m_label = nullptr;
    QProgressBar *m_progress = nullptr;
};
