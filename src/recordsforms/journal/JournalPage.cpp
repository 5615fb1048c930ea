/*
 * Builds the journal page: a column of journal buttons, the enciphered check with its label and a
 * print-size combo, whose clicks are forwarded to hooks and commands supplied by the caller. The
 * constructor creates, lays out and wires the widgets, then SetHooks applies the language texts,
 * the stored print size and Fill. Fill rereads the open set through the hooks and lets
 * JournalPageRules decide captions and visibility. The open and print commands are set separately,
 * their buttons stay disabled until one is given, and both run through RunGuarded so an exception
 * becomes an error box.
 */
#include "recordsforms/journal/JournalPage.h"

#include "model/files/TSoubory.h"
#include "platform/CodePage.h"
#include "records/journal/JournalPageRules.h"
#include "widgets/MessageBox.h"
#include "widgets/NamedWidget.h"
#include "widgets/WindowTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr int kButtonWidth = 260;

using widgets::Named;

} // namespace

JournalPage::JournalPage(QWidget *parent, Hooks hooks) : QFrame(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("ZurnalPanel"));
    Zurnal1Button = Named<QPushButton>(this, "Zurnal1Button");
    // The Tag decides what a click passes on: 0 on Zurnal1Button reads without clearing, nonzero
    // on Zurnal2Button reads and clears, and the 1 and 2 on Zurnal3Button and Zurnal6Button go to
    // the print command.
    Zurnal1Button->setProperty("Tag", 0);
    Zurnal2Button = Named<QPushButton>(this, "Zurnal2Button");
    Zurnal2Button->setProperty("Tag", 1);
    ZurnalSifraCheck = Named<QCheckBox>(this, "ZurnalSifraCheck");
    ZurnalSifraLabel = Named<QLabel>(this, "ZurnalSifraLabel");
    Zurnal3Button = Named<QPushButton>(this, "Zurnal3Button");
    Zurnal3Button->setProperty("Tag", 1);
    Zurnal6Button = Named<QPushButton>(this, "Zurnal6Button");
    Zurnal6Button->setProperty("Tag", 2);
    ZurnalTiskLabel = Named<QLabel>(this, "ZurnalTiskLabel");
    ZurnalTiskCombo = Named<QComboBox>(this, "ZurnalTiskCombo");
    Zurnal4Button = Named<QPushButton>(this, "Zurnal4Button");
    // Disabled until SetOpenCommand or SetPrintCommand gives them a command.
    for (QPushButton *button : {Zurnal3Button, Zurnal6Button, Zurnal4Button})
        button->setEnabled(false);
    for (QPushButton *button : {Zurnal1Button, Zurnal2Button, Zurnal3Button, Zurnal6Button, Zurnal4Button})
        button->setMinimumWidth(kButtonWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(Zurnal1Button, 0, Qt::AlignLeft);
    layout->addWidget(Zurnal2Button, 0, Qt::AlignLeft);
    layout->addWidget(ZurnalSifraCheck, 0, Qt::AlignLeft);
    layout->addWidget(ZurnalSifraLabel, 0, Qt::AlignLeft);
    layout->addSpacing(12);
    layout->addWidget(Zurnal3Button, 0, Qt::AlignLeft);
    layout->addWidget(Zurnal6Button, 0, Qt::AlignLeft);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(6); // the box starts 6 pixels right of its label
    sizeRow->addWidget(ZurnalTiskLabel);
    sizeRow->addWidget(ZurnalTiskCombo);
    sizeRow->addStretch();
    layout->addLayout(sizeRow);
    layout->addSpacing(12);
    layout->addWidget(Zurnal4Button, 0, Qt::AlignLeft);
    layout->addStretch();

    for (QPushButton *button : {Zurnal1Button, Zurnal2Button}) {
        // Read once when connecting, so changing the Tag later does not change what the click
        // passes.
        const bool clearing = button->property("Tag").toInt() != 0;
        connect(button, &QPushButton::clicked, this, [this, clearing] {
            if (m_hooks.ReadJournal)
                m_hooks.ReadJournal(clearing);
        });
    }
    connect(ZurnalSifraCheck, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_hooks.SifraChanged)
            m_hooks.SifraChanged(checked);
    });
    connect(Zurnal4Button, &QPushButton::clicked, this, [this] {
        // Checked at click time because the open command may be set after construction.
        if (m_open)
            RunGuarded(m_open);
    });
    for (QPushButton *button : {Zurnal3Button, Zurnal6Button}) {
        const int tag = button->property("Tag").toInt();
        connect(button, &QPushButton::clicked, this, [this, tag] {
            if (m_print)
                RunGuarded([this, tag] { m_print(tag, ZurnalTiskCombo->currentIndex()); });
        });
    }
    // Moves the hooks out of m_hooks and back in, so the constructor's hooks go through the same
    // texts, stored size and Fill as any later SetHooks call.
    SetHooks(std::move(m_hooks));
}

void JournalPage::SetHooks(Hooks hooks)
{
    m_hooks = std::move(hooks);
    // The items must be there before the stored index can be chosen.
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    if (m_hooks.TiskPismoStored) {
        const int stored = m_hooks.TiskPismoStored();
        // An index outside the combo's items, such as -1 or 3 with three items, falls back to item
        // 0.
        ZurnalTiskCombo->setCurrentIndex(stored >= 0 && stored < ZurnalTiskCombo->count() ? stored : 0);
    }
    Fill();
}

void JournalPage::RunGuarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &e) {
        // The error box carries the page's window title.
        widgets::ShowError(this, windowTitle(), platform::ToQ(e.what()));
    }
}

const widgets::WindowTexts &JournalPage::LanguageTexts()
{
    // The button captions come from the data set's model description (Fill).
    // The names stand in for the captions while no set gives them (Fill).
    static const widgets::WindowTexts texts{
        .controls = {{"ZurnalSifraLabel", 1981}, {"ZurnalTiskLabel", 896}},
        .lists = {{"ZurnalTiskCombo", {784, 785, 786}}},
        .names = {{"Zurnal1Button", 1348},
                  {"Zurnal2Button", 1349},
                  {"Zurnal3Button", 1350},
                  {"Zurnal6Button", 1351},
                  {"Zurnal4Button", 1352}}};
    // Built once, on the first call, and the same object is returned to every caller.
    return texts;
}

void JournalPage::Fill()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    const TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    // The rules get the language base, whether the set is fiscal, the reset right and the set's
    // journal texts; with no set or a missing hook they get 0, false, false and an empty list.
    const JournalPageState state = JournalPageRules(
        m_hooks.Language ? m_hooks.Language() : 0, set != nullptr && set->Fiscal,
        m_hooks.ResetRight && m_hooks.ResetRight(), set ? set->JournalTexts : std::vector<std::string>{});
    Zurnal1Button->setText(platform::ToQ(state.ReadCaption));
    Zurnal2Button->setText(platform::ToQ(state.ClearCaption));
    Zurnal3Button->setText(platform::ToQ(state.PrintCaption));
    Zurnal6Button->setText(platform::ToQ(state.CopiesCaption));
    Zurnal4Button->setText(platform::ToQ(state.OpenCaption));
    ZurnalSifraCheck->setText(platform::ToQ(state.SifraCaption));
    // A button the set gives a caption is announced by that caption.
    for (QPushButton *button : {Zurnal1Button, Zurnal2Button, Zurnal3Button, Zurnal6Button, Zurnal4Button})
        if (!button->text().isEmpty())
            button->setAccessibleName(QString());
    Zurnal2Button->setVisible(state.ClearVisible);
    Zurnal2Button->setEnabled(state.ClearEnabled);
    ZurnalSifraCheck->setVisible(state.SifraCheckVisible);
    ZurnalSifraLabel->setVisible(state.SifraLabelVisible);
    Zurnal6Button->setVisible(state.CopiesVisible);
    // These three buttons follow only whether a command is set, not the rules' state, matching
    // SetOpenCommand and SetPrintCommand.
    Zurnal4Button->setEnabled(static_cast<bool>(m_open));
    Zurnal3Button->setEnabled(static_cast<bool>(m_print));
    Zurnal6Button->setEnabled(static_cast<bool>(m_print));
    if (m_hooks.SifraStored) {
        // Blocked so that showing the stored value does not emit toggled and call SifraChanged,
        // writing it straight back.
        const QSignalBlocker quiet(ZurnalSifraCheck);
        ZurnalSifraCheck->setChecked(m_hooks.SifraStored());
    }
}

bool JournalPage::SifraChecked() const
{
    // isHidden rather than isVisible, so a check hidden by the rules counts as unchecked, while a
    // shown check still counts when the page itself is off screen.
    return !ZurnalSifraCheck->isHidden() && ZurnalSifraCheck->isChecked();
}

void JournalPage::SetOpenCommand(std::function<void()> command)
{
    m_open = std::move(command);
    Zurnal4Button->setEnabled(static_cast<bool>(m_open));
}

void JournalPage::SetPrintCommand(std::function<void(int tag, int sizeItem)> command)
{
    m_print = std::move(command);
    Zurnal3Button->setEnabled(static_cast<bool>(m_print));
    Zurnal6Button->setEnabled(static_cast<bool>(m_print));
}
