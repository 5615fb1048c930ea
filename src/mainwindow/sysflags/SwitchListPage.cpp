/*
 * Builds the option-switch pages for files 13, 18 and 19, with one check-box list per record on a
 * manually laid-out sheet inside a scroll area. Fill loads the switches' ticks from the file
 * through the file's OptionSwitches registry, then fills the lists and sizes the layout from the
 * width that FillListViews returns. A tick change copies every list's check states back into the
 * switches, writes them into the file and refreshes the raw grid. File 18 also has two combos that
 * read and write digits 1 and 2 of record 3. Signals raised while a fill is running are ignored,
 * either through Filling() or through ChangeCell.
 */
#include "mainwindow/sysflags/SwitchListPage.h"

#include "mainwindow/OptionDialogs.h"
#include "model/files/TPoklRegistry.h"
#include "model/files/TSoubory.h"
#include "model/sysflags/SysFlagCodec.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/AccessibleNames.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kListMargin = 8;
constexpr int kLabelHeight = 18;
constexpr int kListGap = 10;   // between the lists of a pair
constexpr int kSlipLines = 8;  // SLIP printer lines before / after the logo: "0" .. "7"
// The record, counted from 1, whose first two digits the file-18 combos show and write.
constexpr int kComboRecord = 3;

// Any number other than 13 or 18 falls through to the file-19 prefix. ListCount below does the
// same.
const char *Prefix(int fileNumber)
{
    switch (static_cast<RegisterFile>(fileNumber)) {
    case RegisterFile::PRegisters:
        return "F13";
    case RegisterFile::PRegisterReports:
        return "F18";
    default: return "F19";
    }
}

int ListCount(int fileNumber)
{
    switch (static_cast<RegisterFile>(fileNumber)) {
    case RegisterFile::PRegisters:
        return 16;
    case RegisterFile::PRegisterReports:
        return 2;
    default: return 3;
    }
}

QString Name(int fileNumber, int index, const char *suffix)
{
    // For example, file 18, index 2 and suffix "Label" give "F182Label".
    return QStringLiteral("F%1%2%3").arg(fileNumber).arg(index).arg(QString::fromLatin1(suffix));
}

// The models whose file-18 combos count lines ("lines" after the first combo).
bool ShowsLinesLabel(const TSoubory &set)
{
    static const char *const models[] = {"ECR 904F", "ECR 906F", "ECR 707T/707TF", "ECR 708T/708TF"};
    for (const char *model : models)
        if (set.ModelName == model)
            return true;
    // The Meridan flag also enables the label for every other model name except one excluded name.
    return set.Meridan && set.ModelName != "KX-620/622";
}

} // namespace

SwitchListPage::SwitchListPage(int fileNumber, SysFlagPageContext context, QWidget *parent)
    : SysFlagPage(fileNumber, Prefix(fileNumber), std::move(context), parent)
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QString::fromLatin1(Prefix(fileNumber)) + QStringLiteral("ScrollBox"));
    scroll->setWidgetResizable(false);
    m_sheet = new QWidget(scroll);
    const int lists = ListCount(fileNumber);
    // File 18 gets one more label than it has lists. The third label is the caption above the two
    // combos.
    const int labels = fileNumber == RegisterFile::PRegisterReports ? 3 : lists;
    for (int i = 1; i <= labels; ++i) {
        auto *label = new QLabel(m_sheet);
        label->setObjectName(Name(fileNumber, i, "Label"));
        ListLabels.push_back(label);
    }
    for (int i = 1; i <= lists; ++i) {
        auto *list = new QListWidget(m_sheet);
        list->setObjectName(Name(fileNumber, i, "ListView"));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        ListViews.push_back(list);
        // itemChanged also fires when FillListViews adds and checks items. ListViewClick returns
        // early while a fill is running.
        connect(list, &QListWidget::itemChanged, this, [this] { ListViewClick(); });
    }
    if (fileNumber == RegisterFile::PRegisterReports) {
        F184Label = new QLabel(m_sheet);
        F184Label->setObjectName(QStringLiteral("F184Label"));
        F185Label = new QLabel(m_sheet);
        F185Label->setObjectName(QStringLiteral("F185Label"));
        F184650Label = new QLabel(m_sheet);
        F184650Label->setObjectName(QStringLiteral("F184650Label"));
        F184650Label->setVisible(false);
        for (QComboBox **combo : {&F181Combo, &F182Combo}) {
            *combo = new QComboBox(m_sheet);
            // Both combos get the items "0" to "7", so the item index equals the digit.
            for (int line = 0; line < kSlipLines; ++line)
                (*combo)->addItem(QString::number(line));
        }
        F181Combo->setObjectName(QStringLiteral("F181Combo"));
        F182Combo->setObjectName(QStringLiteral("F182Combo"));
        connect(F181Combo, &QComboBox::currentIndexChanged, this, [this] { F18ComboClick(1); });
        connect(F182Combo, &QComboBox::currentIndexChanged, this, [this] { F18ComboClick(2); });
    }
    scroll->setWidget(m_sheet);
    static_cast<QVBoxLayout *>(layout())->addWidget(scroll, 1);
    // The grid sits below the scroll area and stays hidden until Fill finds the raw grid option
    // on.
    Grid = CreateRawGrid(fileNumber == RegisterFile::PRegisters         ? "F13Grid"
                         : fileNumber == RegisterFile::PRegisterReports ? "F18Grid"
                                                                        : "F19Grid",
                         this);
    static_cast<QVBoxLayout *>(layout())->addWidget(Grid);
    ApplyTexts();
    // The first layout uses a list width of 12 "M" widths, because no data has been loaded yet.
    LayOut(ListViews.front()->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 12);
}

// Each table is built once, on first use. Any number other than 13 or 18 returns the file-19
// table.
const widgets::WindowTexts &SwitchListPage::TextsOf(int fileNumber)
{
    // ui: 1461, 1470
    static const widgets::WindowTexts f13{
        .controls = {{"F13NacistButton", 7, 8},
                     {"F13OdeslatButton", 9, 10},
                     {"F13VychoziButton", 622, 0},
                     {"F13ImportCSVButton", 879, 871},
                     {"F13ExportCSVButton", 880, 876}},
        .names = {{"F13ScrollBox", 1470}, {"F13Grid", 1461}},
    };
    static const widgets::WindowTexts f18{
        .controls = {{"F18NacistButton", 7, 8},
                     {"F18OdeslatButton", 9, 10},
                     {"F18VychoziButton", 622, 0},
                     {"F18ImportCSVButton", 879, 871},
                     {"F18ExportCSVButton", 880, 876},
                     {"F184650Label", 893, 0}},
        .names = {{"F18ScrollBox", 1470}, {"F18Grid", 1461}},
    };
    static const widgets::WindowTexts f19{
        .controls = {{"F19NacistButton", 7, 8},
                     {"F19OdeslatButton", 9, 10},
                     {"F19VychoziButton", 622, 0},
                     {"F19ImportCSVButton", 879, 871},
                     {"F19ExportCSVButton", 880, 876}},
        .names = {{"F19ScrollBox", 1470}, {"F19Grid", 1461}},
    };
    return fileNumber == RegisterFile::PRegisters         ? f13
           : fileNumber == RegisterFile::PRegisterReports ? f18
                                                          : f19;
}

void SwitchListPage::ApplyTexts()
{
    widgets::ApplyWindowTexts(*this, TextsOf(FileNumber()));
    SizeToolButtons();
    NameControls();
}

void SwitchListPage::NameControls()
{
    // The labels carry the file's name from the set; without a set the lists go by number.
    for (size_t i = 0; i < ListViews.size(); ++i)
        widgets::NameByLabelOr(*ListLabels[i], *ListViews[i], NumberedName(1460, i));
    if (FileNumber() == RegisterFile::PRegisterReports) {
        widgets::NameByLabelOr(*F184Label, *F181Combo, platform::ToQ(LoadLangString(1462)));
        widgets::NameByLabelOr(*F185Label, *F182Combo, platform::ToQ(LoadLangString(1463)));
    }
}

void SwitchListPage::ApplyDescriptions(const TSoubory &set)
{
    const TSoubor *file = set.GetSoubor(FileNumber());
    const std::string name = file == nullptr ? std::string{} : file->Name;
    for (size_t i = 0; i < ListLabels.size(); ++i)
        ListLabels[i]->setText(platform::ToQ(name + " #" + std::to_string(i + 1)));
    if (FileNumber() == 18) {
        auto line = [&set](size_t i) {
            // The combo labels take the first two File18Texts lines, each followed by a colon. A
            // missing line gives an empty label.
            return i < set.File18Texts.size() ? platform::ToQ(set.File18Texts[i]) + QStringLiteral(":") : QString();
        };
        F184Label->setText(line(0));
        F185Label->setText(line(1));
        F184650Label->setVisible(ShowsLinesLabel(set));
    }
    NameControls();
    // The lists keep the width they already have. Only the new label texts and the visibility of
    // F184650Label can change the layout.
    LayOut(ListViews.front()->width());
}

void SwitchListPage::LayOut(int listWidth)
{
    const int lists = static_cast<int>(ListViews.size());
    // The height is at least four text lines, grown to fit the longest list. For example, 10 rows
    // of 16 pixels with a 1-pixel frame give 10*16+2+4 = 166.
    int listHeight = 4 * ListViews.front()->fontMetrics().height();
    for (QListWidget *list : ListViews)
        if (list->count() > 0)
            listHeight = std::max(listHeight, list->count() * list->sizeHintForRow(0) + 2 * list->frameWidth() + 4);
    // Pairs side by side, one pair per band (file 13); files 18 and 19 in one band.
    const int perBand = FileNumber() == 13 ? 2 : lists;
    int top = kListMargin;
    for (int i = 0; i < lists; ++i) {
        const int inBand = i % perBand;
        if (i > 0 && inBand == 0)
            top += kLabelHeight + listHeight + kListMargin;
        QListWidget *list = ListViews[static_cast<size_t>(i)];
        int left = kListMargin;
        if (inBand > 0) {
            const QListWidget *partner = ListViews[static_cast<size_t>(i - 1)];
            // The second list of a band starts right of its partner. With a width of 120, the
            // partner sits at x 8 and this list at 8+120+10 = 138.
            left = partner->x() + partner->width() + kListGap;
        }
        list->setGeometry(left, top + kLabelHeight, listWidth, listHeight);
        ListLabels[static_cast<size_t>(i)]->setGeometry(left, top, listWidth, kLabelHeight);
    }
    int bottom = top + kLabelHeight + listHeight + kListMargin;
    // Below the lists, file 18 places the caption label, then two label-and-combo rows. The labels
    // share the wider label's width, and F184650Label sits right of the first combo.
    if (FileNumber() == 18) {
        QLabel *caption = ListLabels[2];
        caption->setGeometry(kListMargin, bottom, 2 * listWidth, kLabelHeight);
        bottom += kLabelHeight + 4;
        const int labelWidth =
            std::max(F184Label->sizeHint().width(), F185Label->sizeHint().width());
        const int comboLeft = kListMargin + labelWidth + 6;
        const int comboHeight = F181Combo->sizeHint().height();
        const int comboWidth = F181Combo->sizeHint().width();
        F184Label->setGeometry(kListMargin, bottom, labelWidth, comboHeight);
        F181Combo->setGeometry(comboLeft, bottom, comboWidth, comboHeight);
        F184650Label->setGeometry(comboLeft + comboWidth + 6, bottom, F184650Label->sizeHint().width(), comboHeight);
        bottom += comboHeight + 6;
        F185Label->setGeometry(kListMargin, bottom, labelWidth, comboHeight);
        F182Combo->setGeometry(comboLeft, bottom, comboWidth, comboHeight);
        bottom += comboHeight + kListMargin;
    }
    int right = 0;
    // The sheet is sized to its rightmost direct child plus the margin. Because the scroll area
    // does not resize its widget, a sheet larger than the view scrolls.
    for (QWidget *child : m_sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        right = std::max(right, child->geometry().right());
    m_sheet->resize(right + kListMargin, bottom);
}

void SwitchListPage::Fill()
{
    PageFilling::Scope filling(*m_context.Filling);
    Grid->setVisible(RawGridWanted());
    TSoubor *file = File();
    TPoklRegistry *options = file == nullptr ? nullptr : file->OptionSwitches.get();
    if (FileNumber() == 13) {
        // The 15th and 16th lists show only when the registry has more than 14 rows.
        const bool wide = options != nullptr && options->RowCount() > 14;
        for (size_t i : {size_t{14}, size_t{15}}) {
            ListViews[i]->setVisible(wide);
            ListLabels[i]->setVisible(wide);
        }
    }
    // Without records or switches, the lists are cleared, the combos are emptied and disabled, and
    // the grid is redrawn (with no columns when there is no file).
    if (file == nullptr || file->RowCount() == 0 || options == nullptr) {
        for (QListWidget *list : ListViews)
            list->clear();
        if (FileNumber() == 18) {
            for (QComboBox *combo : {F181Combo, F182Combo}) {
                combo->setCurrentIndex(-1);
                combo->setEnabled(false);
            }
        }
        ShowGrid();
        return;
    }
    if (FileNumber() == 18) {
        // With fewer than three records the combos show nothing (they write record 3).
        const std::string cell = file->RowCount() >= kComboRecord ? file->Row(kComboRecord - 1).GetCell(1) : std::string{};
        F181Combo->setEnabled(true);
        F182Combo->setEnabled(true);
        F181Combo->setCurrentIndex(SysFlagCodec::Item(SysFlagCodec::ReadDigit(cell, 1), F181Combo->count()));
        F182Combo->setCurrentIndex(SysFlagCodec::Item(SysFlagCodec::ReadDigit(cell, 2), F182Combo->count()));
    }
    // The ticks are read into the switches before FillListViews builds the items from them.
    options->ReadChecks(*file);
    const int width = FillListViews(*options, ListViews);
    ShowGrid();
    LayOut(width);
}

void SwitchListPage::ShowGrid() { ShowRawGrid(Grid); }

void SwitchListPage::CopyChecksToSwitches()
{
    // The caller guarantees that File() and its OptionSwitches are non-null, as ListViewClick
    // checks.
    TPoklRegistry &options = *File()->OptionSwitches;
    // FillListViews added one item per switch, in switch order, to the list of its row.
    std::vector<int> next(ListViews.size(), 0);
    for (TPoklRegistr &option : options.Switches()) {
        // A switch whose row has no list is skipped and uses up no item. A missing item leaves the
        // switch's Checked value as it was.
        if (option.Row < 1 || option.Row > ListViews.size())
            continue;
        QListWidget *list = ListViews[option.Row - 1u];
        // Each list keeps its own counter, so the n-th switch of a row pairs with the n-th item of
        // that row's list.
        const QListWidgetItem *item = list->item(next[option.Row - 1u]++);
        if (item != nullptr)
            option.Checked = item->checkState() == Qt::Checked;
    }
}

void SwitchListPage::ListViewClick()
{
    if (Filling())
        return;
    TSoubor *file = File();
    if (file == nullptr || file->RowCount() == 0 || file->OptionSwitches == nullptr)
        return;
    CopyChecksToSwitches();
    file->OptionSwitches->WriteChecks(*file);
    ShowGrid();
    // This path marks the set modified itself instead of going through ChangeCell. Set() is
    // non-null here because File() returned a file.
    m_context.Set()->Modified = true;
}

void SwitchListPage::F18ComboClick(int which)
{
    QComboBox *combo = which == 1 ? F181Combo : F182Combo;
    if (combo == nullptr)
        return;
    const int item = combo->currentIndex();
    // No write happens while a fill is running or when the file has fewer than three records. The
    // grid is refreshed only after a write.
    if (ChangeCell(kComboRecord, [which, item](std::string &cell) { return SysFlagCodec::WriteDigit(cell, which, item); }))
        ShowGrid();
}
