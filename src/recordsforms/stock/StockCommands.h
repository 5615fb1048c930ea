#pragma once

#include "records/print/PrintLauncher.h"
#include "records/stock/StockBook.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <string>

class ISalesLoadPorts;
class IClosureBracket;
class QPushButton;
class QWidget;
class StockDefPage;
class StockListPage;
class THodnotaDialog;
class TProdejSkladDialog;
class TSklKartaDialog;
class TSoubory;
class TTiskForm;
class TVyberPLUDialog;

// The commands of both stock pages: fills the grids from the open set's cards and runs every
// operation of the tool bars, menus and keys inside the automatic-closure bracket. It makes the
// two pages together the first time either is needed (into their places, else owned by owner)
// and each of the four stock dialogs the first time it is needed (owned by owner), and reaches
// the main window only through its closure bracket and the hooks.
class StockCommands : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        std::function<TSoubory *()> OpenSet;
        std::function<std::string()> MainTitle; // title of the questions (code page 1250)
        // "SkladTrideni" and "SkladNacteni" as the main window keeps them.
        std::function<int()> SortMode;
        std::function<void(int)> SetSortMode;
        std::function<int()> ReportChoice;
        std::function<void(int)> SetReportChoice;
        // Stored column widths of the definition (0) and the list grid (1).
        std::function<int(int grid, int column)> Width;
        std::function<void(int grid, int column, int width)> SetWidth;
        // The sales load's transfer, messages and print; the load is off without them.
        std::shared_ptr<ISalesLoadPorts> SalesPorts;
        // Opens the stock help page; the default opens it through the shell.
        std::function<void()> Help;
    };

    StockCommands(IClosureBracket &closures, QWidget *owner, Hooks hooks);
    ~StockCommands() override;

    // The parents of the pages once they are made: the places of the page stack.
    void SetPagePlaces(QWidget *defPlace, QWidget *listPlace);
    // The pages and the dialogs, made now when they were not yet.
    StockDefPage *DefPage();
    StockListPage *ListPage();
    TSklKartaDialog &KartaDialog();
    TVyberPLUDialog &VyberPLUDialog();
    THodnotaDialog &HodnotaDialog();
    TProdejSkladDialog &ProdejDialog();
    TTiskForm &TiskForm();

    // Sort the cards and fill a grid, selecting the card with that number (0: none).
    void FillSklDefGrid(int select);
    void FillSklSezGrid(int select);
    // The pages as the file tree shows them: filled, grid focused.
    void ShowDefPage();
    void ShowListPage();

    void SortBy(int mode);
    void SklDefNovaButtonClick();
    void SklDefZmenaButtonClick();
    void SklDefSmazatButtonClick();
    // A typed character ("+", "-", a digit) or, with a null character, a double click.
    void QuantityEntry(QChar key);
    void RunOperation(StockBook::Operation operation);
    void SklSezProdejButtonClick();
    void PrintStock(int variant);
    void HelpButtonClick();
    // The sort menu below button, checked as the mode stands.
    void PopSortMenu(QPushButton *button);

    // Where the value box goes: beside the cell, or below it when it would leave the screen.
    static QPoint ValueBoxPosition(const QRect &cellOnScreen, const QSize &box, const QRect &screen);
    // The texts of the stock list as they stand, headings first.
    std::vector<std::vector<std::string>> ListTexts();

    static constexpr int kProgressCards = 250;
    // Tests: the viewer start and the places looked at; whether the last print showed its
    // progress window; how the value box and the sort menu are shown.
    void SetViewerStarterForTesting(IViewerStarter *starter) { m_starter = starter; }
    void SetEnvironmentForTesting(PrintEnvironment environment) { m_environment = std::move(environment); }
    bool ProgressWasShown() const { return m_progressShown; }
    void SetMenuPopupForTesting(std::function<void(QWidget *menu, const QPoint &at)> popup)
    {
        m_menuPopup = std::move(popup);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MakePages();
    void Connect();
    void ApplyWidths();
    // Runs command, showing what it lets out instead of passing it to Qt.
    void Guarded(const std::function<void()> &command);
    TSkladKarta *SelectedDefCard();
    bool Ask(const std::string &text) const;
    void PlaceValueBox();

    IClosureBracket &m_closures;
    QWidget *m_owner;
    Hooks m_hooks;
    QPointer<QWidget> m_defPlace;
    QPointer<QWidget> m_listPlace;
    StockDefPage *m_defPage = nullptr;
    StockListPage *m_listPage = nullptr;
    TVyberPLUDialog *m_vyber = nullptr;
    TSklKartaDialog *m_karta = nullptr;
    THodnotaDialog *m_hodnota = nullptr;
    TProdejSkladDialog *m_prodej = nullptr;
    TTiskForm *m_tiskForm = nullptr;
    ProcessViewerStarter m_processStarter;
    IViewerStarter *m_starter = &m_processStarter;
    PrintEnvironment m_environment = PrintEnvironment::Current();
    bool m_progressShown = false;
    bool m_applyingWidths = false;
    std::function<void(QWidget *, const QPoint &)> m_menuPopup;
};
