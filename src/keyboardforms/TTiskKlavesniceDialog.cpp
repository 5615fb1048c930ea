/*
 * Asks how to print the keyboard: which printer, and whether to change the printed width and
 * height. MadePrinter creates the printer on first use and falls back to PDF output when no
 * printer is available. On each show, FormActivate fills in defaults only where nothing is set and
 * refreshes the printer label. Each dimension's combo decides whether its millimetre edit is
 * shown, and GetSirka and GetVyska turn the combo index and edit text into tenths. OK refuses a
 * change that KeyboardPrintGeometry rejects against the size given to SetKeyboardSize, then asks
 * for a file name when printing to PDF.
 */
#include "keyboardforms/TTiskKlavesniceDialog.h"

#include "keyboardforms/KeyboardPrintGeometry.h"
#include "keyboardforms/PrintSizeChange.h"
#include "model/text/LanguageFormats.h"
#include "platform/CodePage.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/NamedWidget.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// UI string: a reduction by the whole width or height or more.
constexpr int ReductionTooLargeStringId = 1933;

using widgets::Named;

// The language's decimal separator, used both to format the default edit text and to filter typed
// characters.
QChar DecimalSeparator()
{
    return QLatin1Char(LanguageFormats::DecimalSeparator());
}

} // namespace

const widgets::WindowTexts &TTiskKlavesniceDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        830,
        {{"Label1", 831},
         {"TiskarnaButton", 832},
         {"Label2", 833},
         {"Label4", 834},
         {"OKButton", 134},
         {"StornoButton", 135}},
        {{"SirkaCombo", {835, 836, 837}}, {"VyskaCombo", {835, 836, 837}}},
        {{"SirkaLabel", "mm"}, {"VyskaLabel", "mm"}},
    };
    return texts;
}

TTiskKlavesniceDialog::TTiskKlavesniceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TiskKlavesniceDialog"));
    Label1 = Named<QLabel>(this, "Label1");
    TiskarnaLabel = Named<QLabel>(this, "TiskarnaLabel");
    TiskarnaButton = Named<QPushButton>(this, "TiskarnaButton");
    Label2 = Named<QLabel>(this, "Label2");
    SirkaCombo = Named<QComboBox>(this, "SirkaCombo");
    SirkaEdit = Named<QLineEdit>(this, "SirkaEdit");
    SirkaLabel = Named<QLabel>(this, "SirkaLabel");
    Label4 = Named<QLabel>(this, "Label4");
    VyskaCombo = Named<QComboBox>(this, "VyskaCombo");
    VyskaEdit = Named<QLineEdit>(this, "VyskaEdit");
    VyskaLabel = Named<QLabel>(this, "VyskaLabel");
    OKButton = Named<QPushButton>(this, "OKButton");
    StornoButton = Named<QPushButton>(this, "StornoButton");

    auto *layout = new QVBoxLayout(this);
    auto *printer = new QHBoxLayout;
    printer->addWidget(Label1);
    printer->addWidget(TiskarnaLabel, 1);
    printer->addWidget(TiskarnaButton);
    layout->addLayout(printer);
    auto *sizes = new QGridLayout;
    sizes->addWidget(Label2, 0, 0);
    sizes->addWidget(SirkaCombo, 0, 1);
    sizes->addWidget(SirkaEdit, 0, 2);
    sizes->addWidget(SirkaLabel, 0, 3);
    sizes->addWidget(Label4, 1, 0);
    sizes->addWidget(VyskaCombo, 1, 1);
    sizes->addWidget(VyskaEdit, 1, 2);
    sizes->addWidget(VyskaLabel, 1, 3);
    sizes->setColumnStretch(1, 1);
    layout->addLayout(sizes);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    layout->addLayout(buttons);

    for (QLineEdit *edit : {SirkaEdit, VyskaEdit}) {
        edit->setFixedWidth(70);
        edit->setAlignment(Qt::AlignRight);
        // The filter restricts what can be typed into the millimetre edits.
        edit->installEventFilter(this);
    }
    OKButton->setDefault(true);
    connect(SirkaCombo, &QComboBox::activated, this, [this] { ComboClick(); });
    connect(VyskaCombo, &QComboBox::activated, this, [this] { ComboClick(); });
    connect(TiskarnaButton, &QPushButton::clicked, this, [this] { TiskarnaButtonClick(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    ApplyTexts();
    // Both combos are reset to no choice after ApplyTexts, so the first show sets them to
    // print_size::Keep, and later shows keep whatever the user chose.
    SirkaCombo->setCurrentIndex(-1);
    VyskaCombo->setCurrentIndex(-1);
}

TTiskKlavesniceDialog::~TTiskKlavesniceDialog() = default;

void TTiskKlavesniceDialog::ApplyTexts()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

void TTiskKlavesniceDialog::SetKeyboardSize(int width, int height)
{
    // Stored for the check in OKButtonClick; set it before the dialog is shown.
    m_width = width;
    m_height = height;
}

int TTiskKlavesniceDialog::GetSirka() const
{
    // print_size::Tenths combines the combo index with the edit text, even when the edit is
    // hidden.
    return print_size::Tenths(SirkaCombo->currentIndex(), SirkaEdit->text());
}

int TTiskKlavesniceDialog::GetVyska() const
{
    return print_size::Tenths(VyskaCombo->currentIndex(), VyskaEdit->text());
}

QPrinter &TTiskKlavesniceDialog::MadePrinter() const
{
    // m_printer is created on first use with high resolution. If there is no printer queue, or the
    // default printer has no name, output goes to PDF.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Without any printer queue the print goes into a PDF file.
        if (QPrinterInfo::availablePrinterNames().isEmpty() || m_printer->printerName().isEmpty())
            m_printer->setOutputFormat(QPrinter::PdfFormat);
    }
    return *m_printer;
}

bool TTiskKlavesniceDialog::PrintsToPdf() const
{
    return MadePrinter().outputFormat() == QPrinter::PdfFormat;
}

QString TTiskKlavesniceDialog::PrinterName() const
{
    return PrintsToPdf() ? QStringLiteral("PDF") : MadePrinter().printerName();
}

void TTiskKlavesniceDialog::showEvent(QShowEvent *event)
{
    // FormActivate runs before the base show, so the label and defaults are in place when the
    // dialog appears.
    FormActivate();
    QDialog::showEvent(event);
}

void TTiskKlavesniceDialog::FormActivate()
{
    TiskarnaLabel->setText(PrinterName());
    // Only empty combos and edits get defaults, so values survive from one show to the next.
    for (QComboBox *combo : {SirkaCombo, VyskaCombo})
        if (combo->currentIndex() < 0)
            combo->setCurrentIndex(print_size::Keep);
    for (QLineEdit *edit : {SirkaEdit, VyskaEdit})
        if (edit->text().isEmpty())
            edit->setText(print_size::FormatMillimetres(0.0, DecimalSeparator()));
    ComboClick();
}

void TTiskKlavesniceDialog::ComboClick()
{
    // Index 0 hides the edit and its mm label; any later entry shows them.
    const bool width = SirkaCombo->currentIndex() > 0;
    const bool height = VyskaCombo->currentIndex() > 0;
    SirkaEdit->setVisible(width);
    SirkaLabel->setVisible(width);
    VyskaEdit->setVisible(height);
    VyskaLabel->setVisible(height);
}

bool TTiskKlavesniceDialog::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == SirkaEdit || watched == VyskaEdit) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Keys without a printable character (arrows, Delete, Tab, Enter, Escape) and shortcuts
        // pass unchanged, so that moving on, OK and Storno still work from the keyboard.
        const bool control = text.size() == 1 && !text.front().isPrint() && text.front() != QLatin1Char('\b');
        if (text.size() != 1 || control || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return QDialog::eventFilter(watched, event);
        // FilterTyped decides the fate of a typed character. A null result swallows the key. A
        // backspace, or a character returned unchanged, gets default handling. Any other result is
        // inserted in place of the typed character, and the original key is swallowed. A backspace
        // counts as text here, so it reaches FilterTyped rather than being passed through as a
        // control key.
        const QChar typed = print_size::FilterTyped(text.front(), DecimalSeparator());
        if (typed.isNull())
            return true;
        if (typed == QLatin1Char('\b') || typed == text.front())
            return QDialog::eventFilter(watched, event);
        static_cast<QLineEdit *>(watched)->insert(QString(typed));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTiskKlavesniceDialog::TiskarnaButtonClick()
{
    // Whatever the user did there, the label names the printer now chosen.
    if (m_printerSetup) {
        // m_printerSetup, when set, replaces the Qt print dialog. The dialog's result is ignored
        // either way.
        m_printerSetup(Printer(), this);
    } else {
        QPrintDialog dialog(&Printer(), this);
        dialog.exec();
    }
    TiskarnaLabel->setText(PrinterName());
}

bool TTiskKlavesniceDialog::AskPdfFileName()
{
    widgets::FileDialogRequest request;
    request.save = true;
    request.title = windowTitle();
    request.filter = QStringLiteral("PDF|*.pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    QPrinter &printer = Printer();
    // The file dialog starts at the previous PDF output name, or at the home folder the first
    // time.
    request.folder =
        platform::PathFromQ(printer.outputFileName().isEmpty() ? QDir::homePath() : printer.outputFileName());
    const widgets::FileDialogResult result = widgets::ShowFileDialog(this, request);
    // A cancel or an empty path returns false, and OKButtonClick then keeps the dialog open.
    if (!result.accepted || result.path.empty())
        return false;
    printer.setOutputFileName(platform::PathToQ(result.path));
    return true;
}

void TTiskKlavesniceDialog::OKButtonClick()
{
    struct Check {
        int size;
        int change;
        QLineEdit *edit;
    };
    // Both sizes are computed before the loop, and width is checked before height. The first
    // refused change warns, focuses its edit and selects the text so it can be retyped.
    for (const Check &c : {Check{m_width, GetSirka(), SirkaEdit}, Check{m_height, GetVyska(), VyskaEdit}}) {
        if (KeyboardPrintGeometry::ChangeRefused(c.size, c.change)) {
            widgets::ShowWarning(this, windowTitle(), widgets::LookUpText(ReductionTooLargeStringId));
            c.edit->setFocus();
            c.edit->selectAll();
            return;
        }
    }
    // A refused PDF file name leaves the dialog open without printing.
    if (PrintsToPdf() && !AskPdfFileName())
        return;
    accept();
}
