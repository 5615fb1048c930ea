#pragma once

#include <QMainWindow>
#include <string>

// The program's main window. It owns the open file set, the settings and the users once
// those exist; for now it carries the caption and the application title.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);

    // Product name, "v." and the version, in the current language.
    static std::string MainTitle();
    void ApplyLanguage();
};
