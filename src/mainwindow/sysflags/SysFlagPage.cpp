/*
 * Provides the base page for the system-flag files. The constructor builds the tool row and puts
 * it at the top of the page's vertical layout, where subclasses add their own widgets. The file is
 * looked up anew from the context on every call, and ChangeCell is the single read-modify-write
 * path for a record's column-1 text: it is refused while a fill is running. The raw grid helpers
 * build and refill a one-row table that has one column per record.
 */
#include "mainwindow/sysflags/SysFlagPage.h"

#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"
#include "platform/CodePage.h"
#include "widgets/ToolIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every cell alike: the grid's font on the window colour, the text 2 pixels right of and
// below the cell's corner, clipped to the cell.
class RawCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Saving and restoring the painter keeps this cell's clip region and pen out of the next
        // cell's painting.
        painter->save();
        painter->setClipRect(option.rect);
        painter->fillRect(option.rect, option.palette.color(QPalette::Base));
        painter->setPen(option.palette.color(QPalette::Text));
        painter->setFont(option.font);
        const QRect text = option.rect.adjusted(2, 2, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
        painter->restore();
    }
};

} // namespace

SysFlagPage::SysFlagPage(int fileNumber, const char *prefix, SysFlagPageContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_fileNumber(fileNumber), m_prefix(prefix)
{
    // The object names are "<prefix>Panel" and "<prefix>ToolPanel", for example "F23Panel".
    setObjectName(QString::fromLatin1(prefix) + QStringLiteral("Panel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolPanel = new QFrame(this);
    m_toolPanel->setObjectName(QString::fromLatin1(prefix) + QStringLiteral("ToolPanel"));
    m_toolPanel->setFixedHeight(34);
    m_toolRow = new QHBoxLayout(m_toolPanel);
    m_toolRow->setContentsMargins(4, 2, 4, 2);
    m_toolRow->setSpacing(0);
    column->addWidget(m_toolPanel);

    NacistButton = AddToolButton("NacistButton");
    OdeslatButton = AddToolButton("OdeslatButton");
    AddToolBevel();
    VychoziButton = AddToolButton("VychoziButton");
    VychoziButton->setEnabled(false); // until the window binds its command
    m_defaultsBevel = AddToolBevel();
    ImportCSVButton = AddToolButton("ImportCSVButton");
    ExportCSVButton = AddToolButton("ExportCSVButton");
    m_toolRow->addStretch(1);
    // Set only after the stretch is in place, so that any later AddToolButton call inserts its
    // button before the stretch.
    m_stretchAdded = true;
}

QToolButton *SysFlagPage::AddToolButton(const char *suffix)
{
    auto *button = new QToolButton(m_toolPanel);
    button->setObjectName(QString::fromStdString(m_prefix + suffix));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    // Once the stretch exists, the button is inserted just before it so buttons stay left-aligned.
    // Before that, count() appends it at the end.
    m_toolRow->insertWidget(m_toolRow->count() - (m_stretchAdded ? 1 : 0), button);
    return button;
}

QFrame *SysFlagPage::AddToolBevel()
{
    auto *line = new QFrame(m_toolPanel);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    m_toolRow->addSpacing(3);
    m_toolRow->addWidget(line);
    m_toolRow->addSpacing(3);
    return line;
}

QString SysFlagPage::NumberedName(int id, size_t index)
{
    // The index counts from 0 and the number shown counts from 1, so index 0 fills the placeholder
    // with "1".
    return platform::ToQ(FillPlaceholders(LoadLangString(id), {std::to_string(index + 1)}));
}

void SysFlagPage::SizeToolButtons()
{
    for (QToolButton *b : m_toolPanel->findChildren<QToolButton *>())
        b->setFixedWidth(widgets::CaptionedButtonWidth(*b, 30));
}

TSoubor *SysFlagPage::File() const
{
    // When the context has no Set function, or it returns null, there is no file.
    TSoubory *set = m_context.Set ? m_context.Set() : nullptr;
    return set == nullptr ? nullptr : set->GetSoubor(m_fileNumber);
}

bool SysFlagPage::ChangeCell(int record, const std::function<bool(std::string &cell)> &change)
{
    if (Filling())
        return false;
    TSoubory *set = m_context.Set ? m_context.Set() : nullptr;
    TSoubor *file = set == nullptr ? nullptr : set->GetSoubor(m_fileNumber);
    // Records count from 1: record 3 is Row(2). Record 0, or one past RowCount, writes nothing.
    if (file == nullptr || record < 1 || record > file->RowCount())
        return false;
    std::string cell = file->Row(record - 1).GetCell(1);
    // The change works on a copy. Returning false leaves both the record and the set's modified
    // flag unchanged.
    if (!change(cell))
        return false;
    file->Row(record - 1).SetCell(1, cell);
    set->Modified = true;
    return true;
}

QTableWidget *SysFlagPage::CreateRawGrid(const char *name, QWidget *parent)
{
    // The grid starts with one row and no columns. ShowRawGrid sets the column count later.
    auto *grid = new QTableWidget(1, 0, parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setItemDelegate(new RawCellDelegate(grid));
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    // Each column is wide enough for two digits plus 8 pixels.
    grid->horizontalHeader()->setDefaultSectionSize(grid->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 8);
    // The fixed height fits one row, the frame and a horizontal scroll bar.
    grid->setFixedHeight(grid->fontMetrics().height() + 6 + 2 * grid->frameWidth() +
                         grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    grid->setVisible(false);
    return grid;
}

void SysFlagPage::ShowRawGrid(QTableWidget *grid) const
{
    const TSoubor *file = File();
    const int records = file == nullptr ? 0 : file->RowCount();
    // Setting the column count first and then replacing every item rebuilds the row. With no file
    // there are zero columns.
    grid->setColumnCount(records);
    for (int i = 0; i < records; ++i)
        grid->setItem(0, i, new QTableWidgetItem(platform::ToQ(file->Row(i).GetCell(1))));
}

std::string SysFlagFileName(const TSoubory &set, int fileNumber)
{
    const TSoubor *file = set.GetSoubor(fileNumber);
    // A missing file gives an empty name.
    return file == nullptr ? std::string{} : file->Name;
}

std::string SysFlagFileWarning(const std::string &fileName)
{
    return FillPlaceholders(LoadLangString(1071), {fileName});
}
