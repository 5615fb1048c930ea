/*
 * Builds a frame with four command buttons above a three-column read-only export grid, and sends
 * each button's click to its member of Hooks. Hooks may be empty at construction and replaced
 * later with SetHooks. Each click reads m_hooks when it happens, through a member pointer, so
 * replaced hooks take effect without reconnecting. An exception thrown by a hook is shown in an
 * error box instead of leaving the Qt slot. The grid starts with no rows and nothing here fills
 * it.
 */
#include "recordsforms/surgery/SurgeryDataPage.h"

#include "platform/CodePage.h"
#include "widgets/MessageBox.h"
#include "widgets/NamedWidget.h"
#include "widgets/WindowTexts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

using widgets::Named;

SurgeryDataPage::SurgeryDataPage(QWidget *parent, Hooks hooks) : QFrame(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("LekarDataPanel"));
    LekarExportButton = Named<QPushButton>(this, "LekarExportButton");
    LekarZalohaButton = Named<QPushButton>(this, "LekarZalohaButton");
    LekarObnovaButton = Named<QPushButton>(this, "LekarObnovaButton");
    LekarVymazButton = Named<QPushButton>(this, "LekarVymazButton");
    LekarExportyGrid = Named<QTableWidget>(this, "LekarExportyGrid");
    LekarExportyGrid->setColumnCount(3);
    LekarExportyGrid->setRowCount(0);
    LekarExportyGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    LekarExportyGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    LekarExportyGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LekarExportyGrid->verticalHeader()->setVisible(false);
    LekarExportyGrid->setColumnWidth(0, 150);
    LekarExportyGrid->setColumnWidth(1, 150);
    LekarExportyGrid->setColumnWidth(2, 400);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(6);
    for (QPushButton *button : {LekarExportButton, LekarZalohaButton, LekarObnovaButton, LekarVymazButton})
        buttonRow->addWidget(button);
    buttonRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buttonRow);
    layout->addWidget(LekarExportyGrid, 1);

    // Each button is paired with a pointer to a Hooks member, not with the function itself; the
    // member is looked up in m_hooks on every click.
    const std::pair<QPushButton *, std::function<void()> Hooks::*> commands[] = {
        {LekarExportButton, &Hooks::Export},
        {LekarZalohaButton, &Hooks::Backup},
        {LekarObnovaButton, &Hooks::Restore},
        {LekarVymazButton, &Hooks::Delete},
    };
    for (const auto &[button, hook] : commands) {
        // The init-capture copies the member pointer into the lambda, which outlives the loop. An
        // empty std::function is skipped, so that button does nothing.
        connect(button, &QPushButton::clicked, this, [this, hook = hook] {
            if (m_hooks.*hook)
                RunGuarded(m_hooks.*hook);
        });
    }
    ApplyTexts();
}

// Only exceptions derived from std::exception are caught; any other kind passes on to the caller.
// The error box uses the frame's window title.
void SurgeryDataPage::RunGuarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &e) {
        widgets::ShowError(this, windowTitle(), platform::ToQ(e.what()));
    }
}

const widgets::WindowTexts &SurgeryDataPage::LanguageTexts()
{
    // The button and grid entries are keyed by the object names given in the constructor; renaming
    // a widget without changing its key here leaves that widget without its text.
    static const widgets::WindowTexts texts{
        0,
        {{"LekarExportButton", 880}, {"LekarZalohaButton", 1771}, {"LekarObnovaButton", 1772}, {"LekarVymazButton", 1773}},
        {},
        {},
        -1,
        {{"LekarExportyGrid", {1774, 1775, 54}}},
        {},
        {},
        {{"LekarExportyGrid", 1343}},
    };
    return texts;
}

void SurgeryDataPage::ApplyTexts()
{
    // The constructor calls this once; further calls apply the same table again.
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}
