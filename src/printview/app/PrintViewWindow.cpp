#include "printview/app/PrintViewWindow.h"
#include "widgets/ScreenPlacement.h"

#include "printview/PrintMarkupParser.h"
#include "printview/PrintRenderer.h"
#include "printview/ViewerArguments.h"

#include "platform/CodePage.h"
#include "widgets/ApplicationIcon.h"
#include "widgets/FileDialog.h"
#include "widgets/FocusFrame.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QDir>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QToolBar>

#include <exception>

namespace printview {

namespace {

// A whole A4 page at the size that reads well, where the screen has room for it.
constexpr QSize kPageHigh(900, 1000);

} // namespace

PrintViewWindow::PrintViewWindow(std::unique_ptr<PrintLayout> layout, const QString &title,
                                 const ViewerTexts &texts, QWidget *parent)
    : QMainWindow(parent), layout_(std::move(layout)), title_(title), texts_(texts),
      printer_(QPrinter::HighResolution)
{
    setWindowTitle(title_.isEmpty() ? QStringLiteral("Tiskomat") : title_);
    setWindowIcon(widgets::ApplicationIcon());
    printer_.setDocName(windowTitle());
    PrintRenderer::SetPaper(*layout_, printer_);
    printer_.setFullPage(true);

    preview_ = new QPrintPreviewWidget(&printer_, this);
    setCentralWidget(preview_);
    // The page takes the keys that scroll it (also where the preview is given the focus); a
    // frame shows when it has them.
    if (auto *page = preview_->findChild<QGraphicsView *>()) {
        preview_->setFocusProxy(page);
        widgets::ShowFocusFrame(*page);
    }
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, &PrintViewWindow::PaintPages);
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, &PrintViewWindow::UpdatePageLabel);

    // Ctrl+W (and the desktop's own close key) closes the viewer as it closes a document.
    auto *closeAction = new QAction(this);
    QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    if (!closeKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
        closeKeys.append(QKeySequence(Qt::CTRL | Qt::Key_W));
    closeAction->setShortcuts(closeKeys);
    closeAction->setShortcutContext(Qt::WindowShortcut);
    addAction(closeAction);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);

    bar_ = addToolBar(texts_.Text("ToolBar"));
    bar_->setMovable(false);
    AddTool("Print", [this] { PrintDocument(); })->setShortcut(QKeySequence::Print);
    savePdf_ = AddTool("SavePdf", [this] { SavePdf(); });
    bar_->addSeparator();
    AddTool("First", [this] {
        preview_->setCurrentPage(1);
        UpdatePageLabel();
    });
    previous_ = AddTool("Previous", [this] {
        preview_->setCurrentPage(preview_->currentPage() - 1);
        UpdatePageLabel();
    });
    previous_->setShortcut(QKeySequence::MoveToPreviousPage);
    next_ = AddTool("Next", [this] {
        preview_->setCurrentPage(preview_->currentPage() + 1);
        UpdatePageLabel();
    });
    next_->setShortcut(QKeySequence::MoveToNextPage);
    AddTool("Last", [this] {
        preview_->setCurrentPage(preview_->pageCount());
        UpdatePageLabel();
    });
    pageLabel_ = new QLabel(this);
    pageLabel_->setContentsMargins(6, 0, 6, 0);
    bar_->addWidget(pageLabel_);
    bar_->addSeparator();
    AddTool("ZoomIn", [this] { preview_->zoomIn(); })->setShortcut(QKeySequence::ZoomIn);
    AddTool("ZoomOut", [this] { preview_->zoomOut(); })->setShortcut(QKeySequence::ZoomOut);
    AddTool("WholePage", [this] { preview_->fitInView(); });
    AddTool("FitWidth", [this] { preview_->fitToWidth(); });
    resize(kPageHigh);
    UpdatePageLabel();
}

QAction *PrintViewWindow::AddTool(const char *text, const std::function<void()> &run)
{
    QAction *action = bar_->addAction(texts_.Text(text));
    connect(action, &QAction::triggered, this, run);
    // Tool bar buttons take no focus by default; a keyboard user reaches them with Tab.
    if (QWidget *button = bar_->widgetForAction(action))
        button->setFocusPolicy(Qt::TabFocus);
    return action;
}

PrintViewWindow::~PrintViewWindow() = default;

void PrintViewWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the viewer as it closes a dialog; the window has nothing else to cancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void PrintViewWindow::showEvent(QShowEvent *event)
{
    if (!fitted_) {
        fitted_ = true;
        FitToScreen();
    }
    QMainWindow::showEvent(event);
    // A maximized window is the window manager's to place (it knows its frame).
    if (!isMaximized())
        widgets::KeepOnScreen(*this);
}

void PrintViewWindow::FitToScreen()
{
    const QRect available = widgets::AvailableArea(this);
    if (available.isEmpty())
        return;
    // German texts make the tool bar wider than the page: its buttons should all show.
    const QSize wanted = kPageHigh.expandedTo(QSize(bar_->sizeHint().width(), 0));
    const QSize room = available.size().shrunkBy(widgets::FrameAllowance());
    if (wanted.width() <= room.width() && wanted.height() <= room.height()) {
        resize(wanted);
        return;
    }
    // Without a window manager the size alone keeps the window on the screen.
    resize(room);
    setWindowState(windowState() | Qt::WindowMaximized);
}

std::unique_ptr<PrintViewWindow> PrintViewWindow::Open(const QString &path, const ViewerTexts &texts)
{
    std::string bytes;
    QString error;
    QString cause;
    if (!ViewerArguments::ReadFile(path, bytes, error, &cause)) {
        widgets::ShowWarning(nullptr, QStringLiteral("Tiskomat"),
                             texts.Text("CannotRead").arg(QDir::toNativeSeparators(path), cause));
        return nullptr;
    }
    const printview::PrintDocument doc = PrintMarkupParser::Parse(bytes);
    const QtTextMeasure measure(FontFamilyFor(platform::ToQ(doc.fontName)));
    auto layout = std::make_unique<PrintLayout>(doc, measure, QDateTime::currentDateTime(), texts.Locale());
    return std::make_unique<PrintViewWindow>(std::move(layout), platform::ToQ(doc.title), texts);
}

int PrintViewWindow::CurrentPage() const { return preview_->currentPage(); }

int PrintViewWindow::PageCount() const { return preview_->pageCount(); }

void PrintViewWindow::PaintPages(QPrinter *printer)
{
    try {
        PrintRenderer::PrintAll(*layout_, *printer);
    } catch (const std::exception &e) {
        widgets::ShowError(this, windowTitle(), QString::fromLocal8Bit(e.what()));
    }
}

void PrintViewWindow::UpdatePageLabel()
{
    pageLabel_->setText(texts_.Text("PageOf").arg(preview_->currentPage()).arg(layout_->PageCount()));
}

void PrintViewWindow::PrintDocument()
{
    try {
        QPrintDialog dialog(&printer_, this);
        dialog.setWindowTitle(texts_.Text("PrintTitle"));
        if (dialog.exec() == QDialog::Accepted)
            PrintRenderer::PrintAll(*layout_, printer_);
    } catch (const std::exception &e) {
        widgets::ShowError(this, windowTitle(), QString::fromLocal8Bit(e.what()));
    }
}

QString PrintViewWindow::AskPdfFile(const QString &suggested)
{
    widgets::FileDialogRequest request;
    request.save = true;
    request.title = texts_.Text("SavePdfTitle");
    request.folder = platform::PathFromQ(suggested);
    request.filter = texts_.Text("PdfFilter") + QStringLiteral("|*.pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    const widgets::FileDialogResult result = widgets::ShowFileDialog(this, request);
    return result.accepted ? platform::PathToQ(result.path) : QString();
}

void PrintViewWindow::SavePdf()
{
    try {
        QString name = title_.isEmpty() ? texts_.Text("DefaultName") : title_;
        name.replace(QLatin1Char('/'), QLatin1Char('-'));
        const QString suggested =
            QDir(platform::PathToQ(widgets::DocumentsFolder())).filePath(name + QStringLiteral(".pdf"));
        const QString path = chooser_ ? chooser_(this, suggested) : AskPdfFile(suggested);
        if (path.isEmpty())
            return;
        QString error;
        if (!PrintRenderer::WritePdf(*layout_, windowTitle(), path, &error))
            widgets::ShowWarning(this, windowTitle(),
                                 texts_.Text("CannotSave").arg(QDir::toNativeSeparators(path), error));
    } catch (const std::exception &e) {
        widgets::ShowError(this, windowTitle(), QString::fromLocal8Bit(e.what()));
    }
}

} // namespace printview
