#pragma once

#include "printview/PrintLayout.h"
#include "printview/app/ViewerTexts.h"

#include <QMainWindow>
#include <QPrinter>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QToolBar;

namespace printview {

// The viewer's window: the laid-out pages in a print preview with page navigation, zoom,
// printing and saving as PDF. It owns the layout; the title is the document's title. Its texts
// are those of the program's UI language (ViewerTexts); Escape closes it, and Tab reaches every
// button of its tool bar.
class PrintViewWindow : public QMainWindow {
    Q_OBJECT
public:
    // Asks for the PDF file name (empty: cancelled). Tests answer it without a dialog.
    using SaveFileChooser = std::function<QString(QWidget *parent, const QString &suggested)>;

    PrintViewWindow(std::unique_ptr<PrintLayout> layout, const QString &title,
                    const ViewerTexts &texts = ViewerTexts::Stored(), QWidget *parent = nullptr);
    ~PrintViewWindow() override;
    // Reads, parses and lays out a print file for the window, its dates in the language of texts.
    // A file that cannot be read is reported in a message box and gives no window.
    static std::unique_ptr<PrintViewWindow> Open(const QString &path,
                                                 const ViewerTexts &texts = ViewerTexts::Stored());

    void SetSaveFileChooser(SaveFileChooser chooser) { chooser_ = std::move(chooser); }
    QPrintPreviewWidget *Preview() const { return preview_; }
    int CurrentPage() const;
    int PageCount() const;
    QAction *NextPageAction() const { return next_; }
    QAction *PreviousPageAction() const { return previous_; }
    QAction *SavePdfAction() const { return savePdf_; }
    QToolBar *ToolBar() const { return bar_; }

private slots:
    void PaintPages(QPrinter *printer);
    void UpdatePageLabel();
    void PrintDocument();
    void SavePdf();

protected:
    // First shown, the window is page-high and as wide as its tool bar where the screen has room
    // for that; on a smaller screen it takes the screen's whole usable area (maximized). It never
    // reaches beyond the usable area.
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QAction *AddTool(const char *text, const std::function<void()> &run);
    void FitToScreen();
    QString AskPdfFile(const QString &suggested);

    std::unique_ptr<PrintLayout> layout_;
    QString title_;
    ViewerTexts texts_;
    QPrinter printer_;
    QPrintPreviewWidget *preview_ = nullptr;
    QToolBar *bar_ = nullptr;
    QLabel *pageLabel_ = nullptr;
    QAction *next_ = nullptr;
    QAction *previous_ = nullptr;
    QAction *savePdf_ = nullptr;
    SaveFileChooser chooser_;
    bool fitted_ = false;
};

} // namespace printview
