/*
 * Shared page for text files 24 and 28: a toolbar of six buttons over a TextPageGrid, with a line
 * editor laid over the current cell. The cells come from the open TSoubory reached through
 * m_hooks.OpenSet, and with no open set the page shows nothing and its commands return. Each
 * keystroke in the editor is written straight into the set, and the grid is then refreshed from
 * it. Every button and menu action goes through Run, which turns a std::exception into an error
 * box. File 28 hides the defaults button, keeps its cursor off row 0, and prints through a menu of
 * four languages.
 */
#include "recordsforms/textpages/TextPage.h"

#include "recordsforms/textpages/TextPageGrid.h"

#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "records/print/PrintText.h"
#include "recordsforms/WidgetPrintMessages.h"
#include "widgets/MessageBox.h"
#include "widgets/ToolIcons.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

using textpages::TextGrid;

namespace {

// Message shown when an entry refuses to be edited.
constexpr int NotEditableStringId = 623;

using platform::ToQ;

} // namespace

// --- Page -----------------------------------------------------------------------------------

TextPage::TextPage(int fileNumber, QWidget *parent) : QWidget(parent), m_fileNumber(fileNumber)
{
    // For file 24 the prefix gives names such as F24Panel, F24NacistButton and F24Grid; the
    // subclasses' text tables use these names.
    const QString prefix = QStringLiteral("F%1").arg(fileNumber);
    setObjectName(prefix + QStringLiteral("Panel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *tools = new QFrame(this);
    tools->setObjectName(prefix + QStringLiteral("ToolPanel"));
    tools->setFixedHeight(34);
    auto *row = new QHBoxLayout(tools);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(0);
    // Builds one flat, text-only toolbar button named prefix plus name, added to the row in call
    // order.
    auto button = [&](const char *name) {
        auto *b = new QToolButton(tools);
        b->setObjectName(prefix + QLatin1String(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        row->addWidget(b);
        return b;
    };
    // A sunken vertical line with 3 pixels on each side; it separates Nacist and Odeslat from the
    // buttons after them.
    auto bevel = [&] {
        auto *line = new QFrame(tools);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        row->addSpacing(3);
        row->addWidget(line);
        row->addSpacing(3);
    };
    NacistButton = button("NacistButton");
    OdeslatButton = button("OdeslatButton");
    bevel();
    VychoziButton = button("VychoziButton");
    ImportCSVButton = button("ImportCSVButton");
    ExportCSVButton = button("ExportCSVButton");
    TiskButton = button("TiskButton");
    row->addStretch(1);
    column->addWidget(tools);

    // The grid is told whether this is file 28.
    Grid = new TextPageGrid(fileNumber == RegisterFile::Messages2, this);
    Grid->setObjectName(prefix + QStringLiteral("Grid"));
    column->addWidget(Grid, 1);
    // The editor is a child of the grid's viewport, so its geometry uses the same coordinates as
    // the visualRect that StartEdit reads. This page filters its keys and its focus loss.
    Edit = new QLineEdit(Grid->viewport());
    Edit->setObjectName(prefix + QStringLiteral("Edit"));
    Edit->setFrame(false);
    Edit->hide();
    Edit->installEventFilter(this);

    if (fileNumber == RegisterFile::Messages2) {
        VychoziButton->hide(); // file 28 has no defaults
        TiskMenu = new QMenu(this);
        TiskMenu->setObjectName(QStringLiteral("F28TiskMenu"));
        // Four actions carry languages 1-4 in their data; ApplyTexts sets their captions from that
        // data.
        for (int language = 1; language <= 4; ++language) {
            QAction *action = TiskMenu->addAction(QString());
            action->setObjectName(QStringLiteral("F28TiskMenu%1").arg(language));
            action->setData(language);
            // The inner lambda captures by reference but runs at once, inside Run, while language
            // is still alive.
            connect(action, &QAction::triggered, this,
                    [this, language] { Run([&] { PrintLanguage(language); }); });
        }
    }

    connect(Grid, &TextPageGrid::EditRequested, this,
            [this](const QString &typed) { Run([&] { StartEdit(typed); }); });
    // Every edit is applied at once, on each keystroke, not when Enter is pressed.
    connect(Edit, &QLineEdit::textEdited, this, [this] { Run([this] { ApplyEdit(); }); });
    // The Read and Send hooks are passed to Run as they are, so an unset hook does nothing.
    connect(NacistButton, &QToolButton::clicked, this, [this] { Run(m_hooks.Read); });
    connect(OdeslatButton, &QToolButton::clicked, this, [this] { Run(m_hooks.Send); });
    connect(VychoziButton, &QToolButton::clicked, this, [this] { Run([this] { VychoziButtonClick(); }); });
    connect(ImportCSVButton, &QToolButton::clicked, this,
            [this] { Run([this] { ImportCSVButtonClick(); }); });
    connect(ExportCSVButton, &QToolButton::clicked, this,
            [this] { Run([this] { ExportCSVButtonClick(); }); });
    connect(TiskButton, &QToolButton::clicked, this, [this] { Run([this] { TiskButtonClick(); }); });
}

void TextPage::Run(const std::function<void()> &command)
{
    if (!command)
        return;
    try {
        command();
    } catch (const std::exception &e) {
        // The box's title comes from the MainTitle hook, or is empty when that hook is unset.
        widgets::ShowError(this, ToQ(m_hooks.MainTitle ? m_hooks.MainTitle() : std::string()), ToQ(e.what()));
    }
}

void TextPage::ApplyTexts()
{
    widgets::ApplyWindowTexts(*this, Texts());
    // F24VychoziButton takes its caption + 30 pixels (none on the KX-620/622: hidden); the
    // others follow without gaps.
    for (QToolButton *b :
         {NacistButton, OdeslatButton, VychoziButton, ImportCSVButton, ExportCSVButton, TiskButton})
        b->setFixedWidth(widgets::CaptionedButtonWidth(*b, 30));
    // TiskMenu exists only for file 28.
    if (TiskMenu != nullptr)
        for (QAction *action : TiskMenu->actions())
            action->setText(ToQ(textpages::F28LanguageCaption(action->data().toInt())));
}

// With no open set, and for file 28 when the set has no file 28, this gives an empty grid. File
// 28's text is rebuilt from its records by RecordsToText28 before its cells are read.
TextGrid TextPage::CurrentCells() const
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    if (set == nullptr)
        return {};
    if (m_fileNumber == RegisterFile::Messages)
        return textpages::F24Cells(*set);
    if (!textpages::HasFile28(*set))
        return {};
    set->RecordsToText28();
    return textpages::F28Cells(*set);
}

void TextPage::Fill()
{
    // HideEdit ends any open edit on the old cells. m_filling makes ApplyEdit ignore calls while
    // the grid is being refilled.
    HideEdit();
    m_filling = true;
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    // File 24's defaults button shows for every model but KX-620/622; file 28's stays hidden, as
    // the constructor left it.
    if (m_fileNumber == RegisterFile::Messages && set != nullptr)
        VychoziButton->setVisible(set->ModelName != "KX-620/622");
    const TextGrid cells = CurrentCells();
    Grid->SetCells(cells);
    // Wide columns are chosen by F24WideTexts from the number of PopisTexty. Without a set, they
    // are never wide.
    Grid->SizeColumns(set != nullptr && textpages::F24WideTexts(static_cast<int>(set->PopisTexty.size())));
    // File 28 with more than one row starts at row 1, column 1; otherwise the cursor starts at row
    // 0, column 1. For example, a single-row file 28 starts at row 0.
    if (m_fileNumber == RegisterFile::Messages2 && !cells.empty())
        Grid->setCurrentIndex(Grid->model()->index(cells.size() > 1 ? 1 : 0, 1));
    else if (!cells.empty())
        Grid->setCurrentIndex(Grid->model()->index(0, 1));
    m_filling = false;
}

void TextPage::RefreshTexts()
{
    // Reloads the cell texts after an edit, without the sizing and selection that Fill does.
    Grid->RefreshCells(CurrentCells());
}

// Returns -1 with no set, no valid current cell, or, for file 28, no file 28 in the set. File 24
// maps the cell to an entry using the grid's cells and the number of PopisTexty.
int TextPage::CurrentEntry() const
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    const QModelIndex current = Grid->currentIndex();
    if (set == nullptr || !current.isValid())
        return -1;
    if (m_fileNumber == RegisterFile::Messages)
        return textpages::F24EntryAt(Grid->Cells(), current.row(), current.column(),
                                     static_cast<int>(set->PopisTexty.size()));
    return textpages::HasFile28(*set) ? textpages::F28EntryAt(*set, current.row(), current.column()) : -1;
}

void TextPage::StartEdit(const QString &typed)
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    const int entry = CurrentEntry();
    if (set == nullptr || entry < 0)
        return;
    const textpages::EditStart start = m_fileNumber == RegisterFile::Messages
                                           ? textpages::F24StartEdit(*set, entry)
                                           : textpages::F28StartEdit(*set, entry);
    // A refused entry shows the not-editable warning and opens no editor.
    if (start.Refused) {
        widgets::MessageRequest request;
        request.icon = QMessageBox::Warning;
        request.title = ToQ(m_hooks.MainTitle ? m_hooks.MainTitle() : std::string());
        request.text = ToQ(LoadLangString(NotEditableStringId));
        widgets::ShowMessage(this, request);
        return;
    }
    m_editEntry = entry;
    const QRect cell = Grid->visualRect(Grid->currentIndex());
    // The editor is inset by 2 pixels at the top left and clipped to the cell, so it never reaches
    // outside the cell.
    Edit->setGeometry(cell.adjusted(2, 2, 0, 0).intersected(cell));
    // A negative length from the start is raised to 0.
    Edit->setMaxLength(std::max(0, start.MaxLength));
    Edit->setText(ToQ(start.Content));
    // Everything is selected so that the first typed character replaces the whole content.
    Edit->selectAll();
    Edit->show();
    Edit->setFocus();
    // The text the grid reported starts the edit. "\b" is sent as a real Backspace key, so it
    // clears the selection the way a keystroke would. ApplyEdit then writes the result into the
    // set at once.
    if (!typed.isEmpty() && Edit->isVisible()) {
        if (typed == QStringLiteral("\b")) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(Edit, &key);
        } else {
            Edit->insert(typed);
        }
        ApplyEdit();
    }
}

void TextPage::ApplyEdit()
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    // Nothing is applied with no set, with no edit open (m_editEntry -1), or while Fill runs.
    if (set == nullptr || m_editEntry < 0 || m_filling)
        return;
    const std::string text = platform::FromQ(Edit->text());
    if (m_fileNumber == RegisterFile::Messages) {
        textpages::F24ApplyEdit(*set, m_editEntry, text);
    } else {
        // Only file 28 can reject a text. File 24's edit is applied without any check.
        const std::string error = textpages::F28ApplyEdit(*set, m_editEntry, text);
        if (!error.empty()) {
            // Hiding first ends the edit before the warning takes focus. The refresh then shows
            // the text the set actually kept.
            HideEdit();
            widgets::ShowWarning(this, ToQ(m_hooks.MainTitle ? m_hooks.MainTitle() : std::string()), ToQ(error));
            RefreshTexts();
            return;
        }
    }
    RefreshTexts();
}

void TextPage::HideEdit()
{
    // With m_editEntry at -1, any later text from the editor is ignored by ApplyEdit.
    m_editEntry = -1;
    Edit->hide();
}

bool TextPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Up and Down leave the editor and move the grid's cursor one row, kept between the first
        // row (1 for file 28, else 0) and the last. For example, Up on file 28's row 1 gives
        // clamp(0, 1, last) = 1, so the cursor stays. The grid taking focus also hides the editor,
        // through FocusOut.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            Grid->setFocus();
            const QModelIndex current = Grid->currentIndex();
            const int firstRow = m_fileNumber == RegisterFile::Messages2 ? 1 : 0;
            const int row = std::clamp(current.row() + (key->key() == Qt::Key_Up ? -1 : 1), firstRow,
                                       Grid->model()->rowCount() - 1);
            Grid->setCurrentIndex(Grid->model()->index(row, current.column()));
            return true;
        }
        // Enter only moves the focus to the grid. The text is already applied, and the FocusOut
        // that follows hides the editor.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Grid->setFocus();
            return true;
        }
    }
    // Any loss of focus ends the edit.
    if (watched == Edit && event->type() == QEvent::FocusOut)
        HideEdit();
    return QWidget::eventFilter(watched, event);
}

void TextPage::VychoziButtonClick()
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    // Defaults exist only for file 24. After they are set, the page is fully refilled.
    if (m_fileNumber != RegisterFile::Messages || set == nullptr)
        return;
    textpages::F24Defaults(*set);
    Fill();
}

bool TextPage::TranslationFile() const
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    // File 28 always counts as a translation file, and file 24 does when F24TranslationModel
    // accepts the model. Translation files use the LNG hooks instead of the CSV hooks.
    return set != nullptr &&
           (m_fileNumber == RegisterFile::Messages2 || textpages::F24TranslationModel(set->ModelName));
}

void TextPage::ExportCSVButtonClick()
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    // For file 28, nothing happens while the set has no file 28.
    if (set == nullptr || (m_fileNumber == RegisterFile::Messages2 && !textpages::HasFile28(*set)))
        return;
    // An open editor is closed before the hook runs.
    HideEdit();
    if (TranslationFile()) {
        if (m_hooks.ExportLNG)
            m_hooks.ExportLNG();
    } else if (m_hooks.ExportCSV) {
        m_hooks.ExportCSV();
    }
}

void TextPage::ImportCSVButtonClick()
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    if (set == nullptr || (m_fileNumber == RegisterFile::Messages2 && !textpages::HasFile28(*set)))
        return;
    HideEdit();
    if (!TranslationFile()) {
        if (m_hooks.ImportCSV)
            m_hooks.ImportCSV();
        return;
    }
    // After a successful LNG import, file 24 is sorted only when sorting is enabled and a Sort
    // hook is set. The page is refilled even when the import failed; the CSV path returns without
    // a refill.
    const bool imported = m_hooks.ImportLNG && m_hooks.ImportLNG();
    if (imported && m_fileNumber == RegisterFile::Messages && m_hooks.SortEnabled && m_hooks.SortEnabled() &&
        m_hooks.Sort)
        m_hooks.Sort();
    Fill();
}

void TextPage::TiskButtonClick()
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    if (set == nullptr)
        return;
    // File 24 prints at once with language 1. File 28 opens the language menu just below the
    // button, through m_popup when that is set.
    if (m_fileNumber == RegisterFile::Messages) {
        Print(1);
        return;
    }
    if (!textpages::HasFile28(*set))
        return;
    const QPoint at = TiskButton->mapToGlobal(QPoint(0, TiskButton->height()));
    if (m_popup)
        m_popup(TiskMenu, at);
    else
        TiskMenu->popup(at);
}

void TextPage::PrintLanguage(int language)
{
    TSoubory *set = m_hooks.OpenSet ? m_hooks.OpenSet() : nullptr;
    // The language must be 1-4, file 28 must be present, and the page must be file 28's.
    if (m_fileNumber != RegisterFile::Messages2 || set == nullptr || !textpages::HasFile28(*set) ||
        language < 1 || language > 4)
        return;
    Print(language);
}

void TextPage::Print(int language)
{
    WidgetPrintMessages messages(this);
    PrintLauncher launcher(messages, *m_starter, m_environment);
    // Nothing is built or printed when the viewer check fails.
    if (!launcher.CheckViewer())
        return;
    // The lines are built from the product name and file name hooks (empty when unset), the
    // file-28 flag, the grid's cells as shown, and the language.
    const std::vector<std::string> lines =
        textpages::TextPagePrintLines(m_hooks.ProductName ? m_hooks.ProductName() : std::string(),
                                      m_hooks.FileName ? m_hooks.FileName() : std::string(),
                                      m_fileNumber == RegisterFile::Messages2, Grid->Cells(), language);
    PrintText text;
    for (const std::string &line : lines)
        text.Add(line);
    launcher.Launch(text);
}
