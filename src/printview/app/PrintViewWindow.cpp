#include "printview/app/PrintViewWindow.h"
#include "widgets/ScreenPlacement.h"

#include "printview/PrintMarkupParser.h"
#include "printview/PrintRenderer.h"
#include "printview/ViewerArguments.h"

#include "platform/CodePage.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QToolBar>

#include <exception>

namespace printview {

PrintViewWindow::PrintViewWindow(std::unique_ptr<PrintLayout> layout, const QString &title, QWidget *parent)
    : QMainWindow(parent), layout_(std::move(layout)), title_(title), printer_(QPrinter::HighResolution)
{
    setWindowTitle(title_.isEmpty() ? QStringLiteral("Tiskomat") : title_);
    printer_.setDocName(windowTitle());
    PrintRenderer::SetPaper(*layout_, printer_);
    printer_.setFullPage(true);

    preview_ = new QPrintPreviewWidget(&printer_, this);
    setCentralWidget(preview_);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, &PrintViewWindow::PaintPages);
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, &PrintViewWindow::UpdatePageLabel);

    QToolBar *bar = addToolBar(QStringLiteral("Náhled"));
    bar->setMovable(false);
    QAction *print = bar->addAction(QStringLiteral("Tisk…"), this, &PrintViewWindow::PrintDocument);
    print->setShortcut(QKeySequence::Print);
    savePdf_ = bar->addAction(QStringLiteral("Uložit jako PDF…"), this, &PrintViewWindow::SavePdf);
    bar->addSeparator();
    bar->addAction(QStringLiteral("První"), this, [this] {
        preview_->setCurrentPage(1);
        UpdatePageLabel();
    });
    previous_ = bar->addAction(QStringLiteral("Předchozí"), this, [this] {
        preview_->setCurrentPage(preview_->currentPage() - 1);
        UpdatePageLabel();
    });
    previous_->setShortcut(QKeySequence::MoveToPreviousPage);
    next_ = bar->addAction(QStringLiteral("Další"), this, [this] {
        preview_->setCurrentPage(preview_->currentPage() + 1);
        UpdatePageLabel();
    });
    next_->setShortcut(QKeySequence::MoveToNextPage);
    bar->addAction(QStringLiteral("Poslední"), this, [this] {
        preview_->setCurrentPage(preview_->pageCount());
        UpdatePageLabel();
    });
    pageLabel_ = new QLabel(this);
    bar->addWidget(pageLabel_);
    bar->addSeparator();
    QAction *zoomIn = bar->addAction(QStringLiteral("Zvětšit"), this, [this] { preview_->zoomIn(); });
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    QAction *zoomOut = bar->addAction(QStringLiteral("Zmenšit"), this, [this] { preview_->zoomOut(); });
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    bar->addAction(QStringLiteral("Celá strana"), this, [this] { preview_->fitInView(); });
    bar->addAction(QStringLiteral("Na šířku"), this, [this] { preview_->fitToWidth(); });

    resize(900, 1000);
    UpdatePageLabel();
}

PrintViewWindow::~PrintViewWindow() = default;

void PrintViewWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    widgets::KeepOnScreen(*this);
}

std::unique_ptr<PrintViewWindow> PrintViewWindow::Open(const QString &path)
{
    std::string bytes;
    QString error;
    if (!ViewerArguments::ReadFile(path, bytes, error)) {
        widgets::ShowWarning(nullptr, QStringLiteral("Tiskomat"), error);
        return nullptr;
    }
    const printview::PrintDocument doc = PrintMarkupParser::Parse(bytes);
    const QtTextMeasure measure(FontFamilyFor(platform::ToQ(doc.fontName)));
    return std::make_unique<PrintViewWindow>(std::make_unique<PrintLayout>(doc, measure), platform::ToQ(doc.title));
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
    pageLabel_->setText(QStringLiteral(" Strana %1 z %2 ").arg(preview_->currentPage()).arg(layout_->PageCount()));
}

void PrintViewWindow::PrintDocument()
{
    try {
        QPrintDialog dialog(&printer_, this);
        dialog.setWindowTitle(QStringLiteral("Tisk"));
        if (dialog.exec() == QDialog::Accepted)
            PrintRenderer::PrintAll(*layout_, printer_);
    } catch (const std::exception &e) {
        widgets::ShowError(this, windowTitle(), QString::fromLocal8Bit(e.what()));
    }
}

void PrintViewWindow::SavePdf()
{
    try {
        QString name = title_.isEmpty() ? QStringLiteral("tisk") : title_;
        name.replace(QLatin1Char('/'), QLatin1Char('-'));
        const QString suggested = QDir::home().filePath(name + QStringLiteral(".pdf"));
        const QString path = chooser_ ? chooser_(this, suggested)
                                      : QFileDialog::getSaveFileName(this, QStringLiteral("Uložit jako PDF"), suggested,
                                                                     QStringLiteral("PDF (*.pdf)"));
        if (path.isEmpty())
            return;
        QString error;
        if (!PrintRenderer::WritePdf(*layout_, windowTitle(), path, &error))
            widgets::ShowWarning(this, windowTitle(),
                                 QStringLiteral("Soubor \"%1\" nelze uložit: %2").arg(QDir::toNativeSeparators(path), error));
    } catch (const std::exception &e) {
        widgets::ShowError(this, windowTitle(), QString::fromLocal8Bit(e.what()));
    }
}

} // namespace printview
