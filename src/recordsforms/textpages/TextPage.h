#pragma once

#include "model/textpages/TextPageModel.h"
#include "records/print/PrintLauncher.h"
#include "widgets/WindowTexts.h"

#include <QWidget>

#include <functional>
#include <string>

class QLineEdit;
class QMenu;
class QToolButton;
class TSoubory;
class TextPageGrid;

// The page of file 24 or 28: the read and send buttons, the defaults, the translation (or CSV)
// import and export, the print, and the grid of texts edited in place. The main window hands
// in what the page needs of it; the rules live in textpages.
class TextPage : public QWidget {
    Q_OBJECT

public:
    struct Hooks {
        std::function<TSoubory *()> OpenSet;
        std::function<void()> Read;
        std::function<void()> Send;
        std::function<void()> ExportLNG;
        std::function<bool()> ImportLNG;
        std::function<void()> ExportCSV;
        std::function<void()> ImportCSV;
        std::function<bool()> SortEnabled;
        std::function<void()> Sort;
        std::function<std::string()> FileName; // of the shown file
        std::function<std::string()> ProductName;
        std::function<std::string()> MainTitle;
    };

    TextPage(int fileNumber, QWidget *parent);
    void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    int FileNumber() const { return m_fileNumber; }
    // ShowF24Page / ShowTextsPage: fills the grid from the open set.
    void Fill();
    // Applies the page's texts (and the language captions of file 28).
    void ApplyTexts();

    // The commands of the buttons and keys.
    void StartEdit(const QString &typed = {});
    void ApplyEdit();
    void VychoziButtonClick();
    void ExportCSVButtonClick();
    void ImportCSVButtonClick();
    void TiskButtonClick();
    // File 28: prints the language column 1..4.
    void PrintLanguage(int language);

    // Tests: the viewer start and the places looked at, the popup of the print menu.
    void SetViewerStarterForTesting(IViewerStarter *starter) { m_starter = starter; }
    void SetEnvironmentForTesting(PrintEnvironment environment) { m_environment = std::move(environment); }
    void SetMenuPopupForTesting(std::function<void(QMenu *, const QPoint &)> popup)
    {
        m_popup = std::move(popup);
    }

    TextPageGrid *Grid = nullptr;
    QLineEdit *Edit = nullptr;
    QToolButton *NacistButton = nullptr;
    QToolButton *OdeslatButton = nullptr;
    QToolButton *VychoziButton = nullptr;
    QToolButton *ImportCSVButton = nullptr;
    QToolButton *ExportCSVButton = nullptr;
    QToolButton *TiskButton = nullptr;
    QMenu *TiskMenu = nullptr; // file 28 only

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    virtual const widgets::WindowTexts &Texts() const = 0;

private:
    // The entry of the grid's current cell; -1 for none.
    int CurrentEntry() const;
    textpages::TextGrid CurrentCells() const;
    void RefreshTexts();
    void HideEdit();
    void Print(int language);
    bool TranslationFile() const;
    void Run(const std::function<void()> &command);

    int m_fileNumber;
    Hooks m_hooks;
    int m_editEntry = -1;
    bool m_filling = false;
    ProcessViewerStarter m_processStarter;
    IViewerStarter *m_starter = &m_processStarter;
    PrintEnvironment m_environment = PrintEnvironment::Current();
    std::function<void(QMenu *, const QPoint &)> m_popup;
};
