/*
 * Builds the surgery page: a tool row of read, print, insurer and help buttons, a print menu of
 * seven tagged actions, and a four-column grid of receipt files. ScanLekarFiles is the refresh
 * path. It reloads the insurer list from the folder the Folder hook gives, rescans the receipt
 * files into m_files and rebuilds the grid through LekarFileList::GridRows. ChosenFile maps the
 * grid's current row back to an index into m_files, so grid row i must stand for m_files[i]. Hook
 * calls are wrapped so a std::exception becomes an error box; an empty hook makes its button do
 * nothing.
 */
#include "recordsforms/surgery/SurgeryPage.h"

#include "platform/CodePage.h"
#include "records/surgery/LekarFileList.h"
#include "widgets/MessageBox.h"
#include "widgets/NamedWidget.h"
#include "widgets/WindowTexts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

using widgets::Named;

} // namespace

SurgeryPage::SurgeryPage(QWidget *parent, Hooks hooks) : QFrame(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("LekarPanel"));
    LekarNacistZurnalButton = Named<QPushButton>(this, "LekarNacistZurnalButton");
    LekarPojistovnyButton = Named<QPushButton>(this, "LekarPojistovnyButton");
    LekarTiskButton = Named<QPushButton>(this, "LekarTiskButton");
    LekarTiskMenu = Named<QMenu>(this, "LekarTiskMenu");
    LekarHelpButton = Named<QPushButton>(this, "LekarHelpButton");
    // The order of kItems fixes the tag, 0 to 6, that each action stores and passes to Print.
    static const struct {
        const char *name;
    } kItems[] = {
        {"LekarPrehledMenu"},  {"LekarUctenky1Menu"}, {"LekarUctenky2Menu"}, {"LekarUctenky3Menu"},
        {"LekarZurnal1Menu"}, {"LekarZurnal2Menu"},  {"LekarZurnal3Menu"},
    };
    int tag = 0;
    for (const auto &item : kItems) {
        QAction *action = LekarTiskMenu->addAction(QString());
        action->setObjectName(QString::fromLatin1(item.name));
        action->setProperty("Tag", tag);
        // tag is captured by value, so each action keeps its own number although the loop variable
        // keeps changing.
        connect(action, &QAction::triggered, this, [this, tag] {
            if (m_hooks.Print)
                RunGuarded([this, tag] { m_hooks.Print(tag); });
        });
        // Separators follow tag 0 and tag 3, which splits the menu into groups of 1, 3 and 3
        // items.
        if (tag == 0 || tag == 3)
            LekarTiskMenu->addSeparator();
        ++tag;
    }
    LekarGrid = Named<QTableWidget>(this, "LekarGrid");
    LekarGrid->setColumnCount(4);
    // One row before the first fill; FillGrid at the end of the constructor sets the real count.
    LekarGrid->setRowCount(1);
    LekarGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    LekarGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    LekarGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LekarGrid->verticalHeader()->setVisible(false);
    LekarGrid->setColumnWidth(0, 30);
    for (int column = 1; column < 4; ++column)
        LekarGrid->setColumnWidth(column, 150);
    // Day and hour line up only in a fixed-pitch font.
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    LekarGrid->setFont(fixed);
    // Only the cells use the fixed-pitch font; the header keeps the frame's font.
    LekarGrid->horizontalHeader()->setFont(font());

    ToolRow = new QHBoxLayout;
    ToolRow->setSpacing(6);
    ToolRow->addWidget(LekarNacistZurnalButton);
    ToolRow->addWidget(LekarTiskButton);
    ToolRow->addWidget(LekarPojistovnyButton);
    ToolRow->addStretch();
    ToolRow->addWidget(LekarHelpButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(ToolRow);
    layout->addWidget(LekarGrid, 1);

    connect(LekarNacistZurnalButton, &QPushButton::clicked, this, [this] {
        if (m_hooks.ReadReceipts)
            RunGuarded(m_hooks.ReadReceipts);
    });
    connect(LekarPojistovnyButton, &QPushButton::clicked, this, [this] {
        if (m_hooks.EditInsurers)
            RunGuarded(m_hooks.EditInsurers);
    });
    connect(LekarTiskButton, &QPushButton::clicked, this, [this] { LekarTiskButtonClick(); });
    connect(LekarHelpButton, &QPushButton::clicked, this, [this] {
        if (m_hooks.Help)
            RunGuarded(m_hooks.Help);
    });
    ApplyTexts();
    // m_files is still empty here, so the grid shows whatever GridRows returns for an empty list.
    FillGrid();
}

void SurgeryPage::RunGuarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &e) {
        widgets::ShowError(this, windowTitle(), platform::ToQ(e.what()));
    }
}

void SurgeryPage::LekarTiskButtonClick()
{
    const auto pop = [this] {
        // The global position of the button's lower left corner, where the menu opens.
        const QPoint corner = LekarTiskButton->mapToGlobal(QPoint(0, LekarTiskButton->height()));
        // PopMenu, when set, replaces the blocking exec.
        if (PopMenu)
            PopMenu(*LekarTiskMenu, corner);
        else
            LekarTiskMenu->exec(corner);
    };
    // QMenu::exec emits the chosen action's triggered signal before it returns, so Bracket also
    // covers the Print hook that the menu choice starts.
    if (m_hooks.Bracket)
        m_hooks.Bracket(pop);
    else
        pop();
}

const widgets::WindowTexts &SurgeryPage::LanguageTexts()
{
    // The keys are the object names of the buttons and the menu actions set in the constructor.
    static const widgets::WindowTexts texts{
        0,
        {{"LekarNacistZurnalButton", 1044},
         {"LekarTiskButton", 1046},
         {"LekarPojistovnyButton", 1047},
         {"LekarHelpButton", 32},
         {"LekarPrehledMenu", 1764},
         {"LekarUctenky1Menu", 1765},
         {"LekarUctenky2Menu", 1766},
         {"LekarUctenky3Menu", 1767},
         {"LekarZurnal1Menu", 1768},
         {"LekarZurnal2Menu", 1769},
         {"LekarZurnal3Menu", 1770}},
        {},
        {},
        -1,
        {{"LekarGrid", {1041, 1042, 1043}, {}, 1}},
        {},
        {},
        {{"LekarGrid", 1342}},
    };
    return texts;
}

void SurgeryPage::ApplyTexts()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    // When the texts give column 0 no header item, a blank item is put in, so the header does not
    // show Qt's default section number.
    if (LekarGrid->horizontalHeaderItem(0) == nullptr)
        LekarGrid->setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));
}

void SurgeryPage::ScanLekarFiles()
{
    // With no Folder hook the folder is empty: the insurer load is still tried with that path, no
    // scan is made, and the grid is emptied.
    const std::string folder = m_hooks.Folder ? m_hooks.Folder().Native() : std::string();
    // A missing or damaged insurer file is only the prints' concern.
    m_insurers.Items.clear();
    if (!m_insurers.Load(InsurerList::FilePath(folder)))
        m_insurers.Items.clear();
    ClearLekarFiles();
    // m_files was cleared just above, so with no folder the grid is filled from an empty list.
    if (!folder.empty())
        m_files = LekarFileList::Scan(folder);
    FillGrid();
}

void SurgeryPage::ClearLekarFiles()
{
    m_files.clear();
}

void SurgeryPage::FillGrid()
{
    const std::vector<LekarFileList::GridRow> rows = LekarFileList::GridRows(m_files);
    // The old items are deleted and the row count is set to the new rows, so no stale cells
    // remain.
    LekarGrid->clearContents();
    LekarGrid->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        for (int column = 0; column < 4; ++column) {
            auto *item = new QTableWidgetItem(QString::fromStdString(rows[static_cast<size_t>(row)][static_cast<size_t>(column)]));
            // Only the first column is right-aligned.
            if (column == 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            LekarGrid->setItem(row, column, item);
        }
    // The first row becomes current after every fill.
    LekarGrid->setCurrentCell(0, 0);
}

const TLekarSoubor *SurgeryPage::ChosenFile() const
{
    const int row = LekarGrid->currentRow();
    // Any row outside m_files gives nullptr, including no current row and a grid row with no file
    // behind it.
    if (row < 0 || row >= static_cast<int>(m_files.size()))
        return nullptr;
    return &m_files[static_cast<size_t>(row)];
}
