#pragma once

#include "platform/Path.h"
#include "records/surgery/InsurerList.h"
#include "records/surgery/TLekarSoubor.h"

#include <QFrame>
#include <QPoint>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QTableWidget;

namespace widgets {
struct WindowTexts;
}

// The surgery page of the main window: the receipt files of the surgery folder with their
// periods, the receipt read and the insurer list. It keeps the receipt-file list and the insurer
// list the surgery's prints work from; the commands come through Hooks.
class SurgeryPage : public QFrame {
    Q_OBJECT

public:
    struct Hooks {
        std::function<platform::Path()> Folder; // the surgery folder, ending with '/'
        std::function<void()> ReadReceipts;   // LekarNacistZurnalButtonClick
        std::function<void()> EditInsurers;   // LekarPojistovnyButtonClick
        // The print menu's items: Tag 0 the insurer overview, 1-6 copies and journals.
        std::function<void(int tag)> Print;
        // Runs the menu with the automatic closures held back.
        std::function<void(const std::function<void()> &)> Bracket;
        std::function<void()> Help; // LekarHelpButtonClick
    };

    explicit SurgeryPage(QWidget *parent, Hooks hooks = {});
    void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    static const widgets::WindowTexts &LanguageTexts();
    // The language's texts; where the language has none the Czech ones.
    void ApplyTexts();

    // Rereads the insurers (silently, keeping what was read) and the receipt files of the
    // folder, and fills the grid.
    void ScanLekarFiles();
    void ClearLekarFiles();

    const std::vector<TLekarSoubor> &LekarSoubory() const { return m_files; }
    const InsurerList &Pojistovny() const { return m_insurers; }
    std::string GetInsurerName(int code) const { return m_insurers.GetInsurerName(code); }
    // LekarTiskButtonClick: the print menu at the button's lower left corner.
    void LekarTiskButtonClick();
    // The receipt file of the chosen row; nullptr on the blank row.
    const TLekarSoubor *ChosenFile() const;

    QTableWidget *LekarGrid;
    QPushButton *LekarNacistZurnalButton;
    QPushButton *LekarPojistovnyButton;
    QPushButton *LekarTiskButton;
    QPushButton *LekarHelpButton;
    QMenu *LekarTiskMenu;
    // Tests answer the menu here instead of a human (the menu and its screen position).
    std::function<void(QMenu &, const QPoint &)> PopMenu;
    // The tool row; the print button takes its place in it.
    QHBoxLayout *ToolRow;

private:
    void FillGrid();
    void RunGuarded(const std::function<void()> &command);

    Hooks m_hooks;
    std::vector<TLekarSoubor> m_files;
    InsurerList m_insurers;
};
