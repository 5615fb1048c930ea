/*
 * Shows the four key sequences of file 27 and edits them through an on-screen hexadecimal keypad.
 * A row's button starts entry of that sequence with MacroKeys::Start, each key passes its code to
 * MacroKeys::Enter, and the defaults button clears all four sequences with MacroKeys::Clear. These
 * handlers and Fill share the entry state m_entry; Fill uses it to redraw each sequence and
 * highlight the one being entered. After each handler the keypad is shown only while the entry is
 * active.
 */
#include "mainwindow/sysflags/F27Page.h"

#include "model/files/TSoubory.h"
#include "platform/CodePage.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Key code for each keypad index; index 10 is 'A' and 15 is 'F'.
const char kCodes[] = "0123456789ABCDEF";

} // namespace

F27Page::F27Page(SysFlagPageContext context, QWidget *parent) : SysFlagPage(27, "F27", std::move(context), parent)
{
    // Unlike files 21 and 26, this page keeps the defaults button and enables it; here it clears
    // the sequences.
    VychoziButton->setEnabled(true);

    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(8, 8, 8, 8);
    auto *rows = new QGridLayout;
    rows->setHorizontalSpacing(6);
    for (int s = 0; s < 4; ++s) {
        auto *label = new QLabel(body);
        label->setObjectName(QStringLiteral("F27Label%1").arg(s + 1));
        auto *panel = new QFrame(body);
        panel->setObjectName(QStringLiteral("F27Panel%1").arg(s + 1));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setAutoFillBackground(true);
        // Wide enough for about 50 average characters of sequence text.
        panel->setMinimumWidth(panel->fontMetrics().averageCharWidth() * 50);
        auto *inPanel = new QHBoxLayout(panel);
        inPanel->setContentsMargins(4, 2, 4, 2);
        auto *data = new QLabel(panel);
        data->setObjectName(QStringLiteral("F27Data%1").arg(s + 1));
        inPanel->addWidget(data);
        auto *button = new QPushButton(body);
        button->setObjectName(QStringLiteral("F27Button%1").arg(s + 1));
        DataPanels[static_cast<size_t>(s)] = panel;
        DataLabels[static_cast<size_t>(s)] = data;
        Buttons[static_cast<size_t>(s)] = button;
        rows->addWidget(label, s, 0);
        rows->addWidget(panel, s, 1);
        rows->addWidget(button, s, 2);
        connect(button, &QPushButton::clicked, this, [this, s] { StartSequence(s); });
    }
    rows->setColumnStretch(3, 1);
    column->addLayout(rows);

    F27Klavesy = new QFrame(body);
    F27Klavesy->setObjectName(QStringLiteral("F27Klavesy"));
    auto *pad = new QGridLayout(F27Klavesy);
    pad->setSpacing(4);
    // Digits as on a register's keypad (7 8 9 / 4 5 6 / 1 2 3 / 0), the function keys beside.
    const int digitRow[10] = {3, 2, 2, 2, 1, 1, 1, 0, 0, 0};
    // Looked up by digit: 7 goes to row 0, column 0, and 0 goes to row 3, column 0.
    const int digitColumn[10] = {0, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    // Keys 0 .. 9 get their digit as text here; A .. F take their texts from LanguageTexts.
    for (int k = 0; k < 16; ++k) {
        auto *key = new QPushButton(F27Klavesy);
        key->setObjectName(QStringLiteral("F27Klavesa%1").arg(QLatin1Char(kCodes[k])));
        if (k < 10) {
            key->setText(QString(QLatin1Char(kCodes[k])));
            pad->addWidget(key, digitRow[k], digitColumn[k]);
        } else {
            // Function keys fill columns 3 and 4 from the top, three per column: A lands at row 0
            // column 3, D at row 0 column 4 and F at row 2 column 4.
            pad->addWidget(key, (k - 10) % 3, 3 + (k - 10) / 3);
        }
        Keys[static_cast<size_t>(k)] = key;
        const char code = kCodes[k];
        connect(key, &QPushButton::clicked, this, [this, code] { SetHexDigit(code); });
    }
    // Hidden until entry of a sequence starts.
    F27Klavesy->setVisible(false);
    column->addWidget(F27Klavesy, 0, Qt::AlignLeft);
    column->addStretch(1);
    static_cast<QVBoxLayout *>(layout())->addWidget(body, 1);
    connect(VychoziButton, &QToolButton::clicked, this, [this] { F27VychoziButtonClick(); });
    ApplyTexts();
}

const widgets::WindowTexts &F27Page::LanguageTexts()
{
    // The four start buttons share one text.
    static const widgets::WindowTexts texts{
        0,
        {
            {"F27NacistButton", 7, 8},
            {"F27OdeslatButton", 9, 10},
            {"F27VychoziButton", 862, 0},
            {"F27ImportCSVButton", 879, 871},
            {"F27ExportCSVButton", 880, 876},
            {"F27Label1", 842, 0},
            {"F27Label2", 843, 0},
            {"F27Label3", 844, 0},
            {"F27Label4", 845, 0},
            {"F27Button1", 846, 0},
            {"F27Button2", 846, 0},
            {"F27Button3", 846, 0},
            {"F27Button4", 846, 0},
            {"F27KlavesaA", 847, 0},
            {"F27KlavesaB", 848, 0},
            {"F27KlavesaC", 849, 0},
            {"F27KlavesaD", 850, 0},
            {"F27KlavesaE", 851, 0},
            {"F27KlavesaF", 852, 0},
        },
        {},
        {},
    };
    return texts;
}

void F27Page::ApplyTexts()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    SizeToolButtons();
    Fill(); // the words of the codes follow the language
}

void F27Page::Fill()
{
    PageFilling::Scope filling(*m_context.Filling);
    const TSoubor *file = File();
    // With no file or an empty record, every sequence label is blank.
    const std::string record = file == nullptr ? std::string{} : MacroKeys::Record(*file);
    for (int s = 0; s < 4; ++s) {
        const bool entering = m_entry.Index == s;
        DataLabels[static_cast<size_t>(s)]->setText(
            record.empty() ? QString()
                           : platform::ToQ(MacroKeys::SequenceText(record, s, entering ? m_entry.Count : -1)));
        QPalette colours = DataPanels[static_cast<size_t>(s)]->palette();
        // Colours come from the page's own palette: the highlight pair for the sequence being
        // entered, and the button and window-text colours for the rest.
        colours.setColor(QPalette::Window, palette().color(entering ? QPalette::Highlight : QPalette::Button));
        colours.setColor(QPalette::WindowText,
                         palette().color(entering ? QPalette::HighlightedText : QPalette::WindowText));
        DataPanels[static_cast<size_t>(s)]->setPalette(colours);
    }
}

void F27Page::StartSequence(int index)
{
    if (Filling())
        return;
    TSoubory *set = m_context.Set ? m_context.Set() : nullptr;
    TSoubor *file = File();
    if (set == nullptr || file == nullptr)
        return;
    // Modified is set whether or not Start changed anything; Fill then redraws with the new entry
    // state.
    MacroKeys::Start(*file, m_entry, index);
    set->Modified = true;
    Fill();
    F27Klavesy->setVisible(m_entry.Active());
}

void F27Page::SetHexDigit(char code)
{
    if (Filling())
        return;
    TSoubory *set = m_context.Set ? m_context.Set() : nullptr;
    TSoubor *file = File();
    if (set == nullptr || file == nullptr)
        return;
    // Only a key that Enter accepts marks the set modified, but the page is redrawn either way.
    if (MacroKeys::Enter(*file, m_entry, code))
        set->Modified = true;
    Fill();
    // The keypad belongs to the sequence being entered: it goes when the entry ends.
    F27Klavesy->setVisible(m_entry.Active());
}

void F27Page::F27VychoziButtonClick()
{
    if (Filling())
        return;
    TSoubory *set = m_context.Set ? m_context.Set() : nullptr;
    TSoubor *file = File();
    if (set == nullptr || file == nullptr)
        return;
    MacroKeys::Clear(*file);
    // Resetting the entry leaves no sequence highlighted, and the keypad is hidden along with it.
    m_entry = {};
    F27Klavesy->setVisible(false);
    Fill();
    set->Modified = true;
}
