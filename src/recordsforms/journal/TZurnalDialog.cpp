/*
 * The journal viewer. Fill stores the lines and the source name and puts the lines into a
 * read-only, unwrapped memo in a fixed-width font. Print builds the print from the stored lines,
 * not from the memo. It then hands that print to PrintHandOff when it is set, else to the print
 * viewer.
 */
#include "recordsforms/journal/TZurnalDialog.h"

#include "platform/CodePage.h"
#include "records/journal/JournalViewerPrint.h"
#include "recordsforms/WidgetPrintMessages.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowTexts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TZurnalDialog::TZurnalDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZurnalDialog"));
    ZurnalMemo = new QPlainTextEdit(this);
    ZurnalMemo->setObjectName(QStringLiteral("ZurnalMemo"));
    ZurnalMemo->setReadOnly(true);
    ZurnalMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ZurnalMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ZurnalMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    // When "Courier New" does not resolve to a fixed-pitch font, the system's fixed font is used
    // instead.
    if (!QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    ZurnalMemo->setFont(font);
    TiskButton = new QPushButton(this);
    TiskButton->setObjectName(QStringLiteral("TiskButton"));
    CloseButton = new QPushButton(this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(TiskButton);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ZurnalMemo, 1);
    layout->addLayout(buttons);
    resize(640, 480);

    // Print errors are shown as an error box over the viewer.
    connect(TiskButton, &QPushButton::clicked, this, [this] {
        try {
            Print();
        } catch (const std::exception &e) {
            widgets::ShowError(this, windowTitle(), platform::ToQ(e.what()));
        }
    });
    // Close ends the dialog as Accepted; the window has no cancel path.
    connect(CloseButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    ApplyLanguage();
}

const widgets::WindowTexts &TZurnalDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{.caption = 69,
                                            .controls = {{"TiskButton", 129, 129}, {"CloseButton", 136}},
                                            .names = {{"ZurnalMemo", 69}}};
    return texts;
}

void TZurnalDialog::ApplyLanguage()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

void TZurnalDialog::Fill(const std::vector<std::string> &lines, const std::string &sourceName)
{
    // The lines are kept for Print, so the print matches the last Fill even if the memo changes.
    m_lines = lines;
    m_source = sourceName;
    QString text;
    // The lines are joined with "\n" and no trailing newline; {"a", "b"} becomes "a\nb".
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += platform::ToQ(lines[i]);
    }
    ZurnalMemo->setPlainText(text);
}

int TZurnalDialog::LineCount() const
{
    // An empty memo holds no line; the memo counts one block for it.
    return m_lines.empty() ? 0 : ZurnalMemo->blockCount();
}

int TZurnalDialog::ShowModal()
{
    return RunModal ? RunModal(*this) : exec();
}

void TZurnalDialog::Print()
{
    PrintText text;
    {
        // The wait cursor lasts only while the text is built. CursorBack restores it even when
        // Build throws.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct CursorBack {
            ~CursorBack() { QApplication::restoreOverrideCursor(); }
        } back;
        text = JournalViewerPrint::Build(m_lines, m_source);
    }
    // The hand-off runs outside the cursor scope, so any viewer or hook UI gets the normal cursor.
    if (PrintHandOff)
        PrintHandOff(text);
    else
        PrintTextViaViewer(text, this);
}
