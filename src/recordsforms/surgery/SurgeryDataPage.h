#pragma once

#include <QFrame>

#include <functional>

class QPushButton;
class QTableWidget;

namespace widgets {
struct WindowTexts;
}

// The surgery's data page: the list of exports and the buttons that export, back up, restore
// and delete the receipt files. The commands come through Hooks.
class SurgeryDataPage : public QFrame {
    Q_OBJECT

public:
    struct Hooks {
        // LekarExportButtonClick, LekarZalohaButtonClick, LekarObnovaButtonClick,
        // LekarVymazButtonClick.
        std::function<void()> Export, Backup, Restore, Delete;
    };

    explicit SurgeryDataPage(QWidget *parent, Hooks hooks = {});
    void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyTexts();

    QTableWidget *LekarExportyGrid;
    QPushButton *LekarExportButton;
    QPushButton *LekarZalohaButton;
    QPushButton *LekarObnovaButton;
    QPushButton *LekarVymazButton;

private:
    void RunGuarded(const std::function<void()> &command);

    Hooks m_hooks;
};
