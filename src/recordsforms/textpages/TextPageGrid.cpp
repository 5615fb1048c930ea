/*
 * The grid of texts on a text page is built from three parts: a table model holding the rows of
 * strings that the page's rules produce, a delegate that paints each cell by its kind letter, and
 * the view that joins them, sizes the columns in the register font and turns keys and double
 * clicks into edit requests. SetCells resets the model and takes the widest row as the column
 * count. RefreshCells swaps the texts in place while the row count holds. The delegate reads each
 * raw cell back through the model's Cell, so the first character of an editable cell is its kind
 * and only the rest is drawn. No editing happens here: EditRequested carries the typed text to the
 * connected page.
 */
#include "recordsforms/textpages/TextPageGrid.h"
#include "widgets/RegisterTextFont.h"

#include "platform/CodePage.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

using textpages::TextGrid;

namespace {

using platform::ToQ;

} // namespace

// The cells as the page's rules give them (code page 1250, kind letter first).
class TextCellsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A full reset. The column count is the longest row's size, so shorter rows get empty cells
    // past their end; for example, rows of 3 and 5 strings give 5 columns.
    void SetCells(const TextGrid &cells)
    {
        beginResetModel();
        m_cells = cells;
        m_columns = 0;
        for (const auto &row : m_cells)
            m_columns = std::max(m_columns, static_cast<int>(row.size()));
        endResetModel();
    }
    // Only when the row count is unchanged are the texts swapped without a reset, which keeps the
    // current cell and the scroll position. Otherwise it falls back to SetCells.
    void RefreshCells(const TextGrid &cells)
    {
        if (cells.size() != m_cells.size()) {
            SetCells(cells);
            return;
        }
        m_cells = cells;
        // An empty grid has no valid index to name in dataChanged, so nothing is emitted.
        if (!m_cells.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    const TextGrid &Cells() const { return m_cells; }
    std::string Cell(int row, int column) const
    {
        // An out-of-range row or column gives an empty string instead of failing. data() and the
        // delegate rely on this for the cells past a short row's end.
        if (row < 0 || row >= static_cast<int>(m_cells.size()))
            return {};
        const auto &r = m_cells[static_cast<size_t>(row)];
        return column >= 0 && column < static_cast<int>(r.size()) ? r[static_cast<size_t>(column)]
                                                                  : std::string();
    }

    // The table is flat: a valid parent has no rows.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_cells.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_columns;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Display and edit both give the whole cell with its kind letter; only the delegate strips
        // that letter.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return ToQ(Cell(index.row(), index.column()));
        return {};
    }

private:
    TextGrid m_cells;
    int m_columns = 0;
};

namespace {

// Draws a cell by the page's rules: the colours by kind from the palette, the text 2 pixels in
// from the corner; on file 28 the fixed cells, the frame of "O" texts and the caret rule.
class TextCellDelegate : public QStyledItemDelegate {
public:
    // m_file28 chooses between the layout of file 28 and that of file 24.
    TextCellDelegate(bool file28, QObject *parent) : QStyledItemDelegate(parent), m_file28(file28) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The raw cell is read through the model that the grid's constructor sets.
        const auto *model = static_cast<const TextCellsModel *>(index.model());
        const std::string cell = model->Cell(index.row(), index.column());
        const QPalette &palette = option.palette;
        const QRect rect = option.rect;
        // On file 28 the first row and the first column are fixed. Elsewhere every even column (0,
        // 2, 4…) is fixed, and those are the columns SizeColumns gives the number width.
        const bool fixed = m_file28 ? (index.row() == 0 || index.column() == 0) : index.column() % 2 == 0;
        QColor background = palette.color(QPalette::Base);
        QColor foreground = palette.color(QPalette::Text);
        std::string text = cell;
        if (fixed) {
            background = palette.color(QPalette::Button);
            foreground = palette.color(QPalette::ButtonText);
        } else {
            // An empty cell counts as kind ' ' with no text. 'G' takes the button background, 'N'
            // a disabled text colour, and any other kind is drawn plainly.
            const char kind = cell.empty() ? ' ' : cell[0];
            text = cell.empty() ? std::string() : cell.substr(1);
            if (kind == 'G')
                background = palette.color(QPalette::Button);
            else if (kind == 'N')
                foreground = palette.color(QPalette::Disabled, QPalette::Text);
            // For example, the cell "O abc " has kind 'O' and text " abc ", which is drawn as
            // "|abc|". Texts shorter than 2 characters keep their ends.
            if (m_file28 && kind == 'O' && text.size() >= 2) {
                text.front() = '|';
                text.back() = '|';
            }
        }
        // save and restore keep the clip, the pen and the fonts that DrawCaretText sets from
        // reaching the next cell.
        painter->save();
        painter->setClipRect(rect);
        painter->fillRect(rect, background);
        painter->setPen(foreground);
        const QPoint corner = rect.topLeft() + QPoint(2, 2);
        if (m_file28 && !fixed)
            DrawCaretText(painter, option.font, corner, ToQ(text));
        else
            painter->drawText(QRect(corner, rect.bottomRight()), Qt::AlignLeft | Qt::AlignTop, ToQ(text));
        // The white lines run only along the top and left edges of the fixed cells of file 28.
        if (fixed && m_file28) {
            painter->setPen(Qt::white);
            painter->drawLine(rect.topLeft(), rect.topRight());
            painter->drawLine(rect.topLeft(), rect.bottomLeft());
        }
        // Selection is off, so the dotted rectangle is the only mark of the current cell. The -1
        // keeps its right and bottom edges inside the clip.
        if (option.state & QStyle::State_HasFocus) {
            QPen pen(palette.color(QPalette::Text), 1, Qt::DotLine);
            painter->setPen(pen);
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    // Each character in one unit (the width of "A"); "^" is not drawn and makes the next one
    // bold, half again as high and centred in two units.
    static void DrawCaretText(QPainter *painter, const QFont &font, QPoint corner, const QString &text)
    {
        // The big font is half again the normal height, with at least 1 pixel; for example, a
        // height of 14 gives 21.
        const QFontMetrics metrics(font);
        const int unit = metrics.horizontalAdvance(QLatin1Char('A'));
        QFont big = font;
        big.setBold(true);
        big.setPixelSize(std::max(1, metrics.height() * 3 / 2));
        const QFontMetrics bigMetrics(big);
        int x = corner.x();
        bool doubled = false;
        for (const QChar c : text) {
            // Only a caret seen while not doubling is swallowed. So "^^x" draws the second caret
            // big and then "x" at normal size.
            if (c == QLatin1Char('^') && !doubled) {
                doubled = true;
                continue;
            }
            if (doubled) {
                painter->setFont(big);
                const int width = bigMetrics.horizontalAdvance(c);
                // The big character is centred in two units, and its baseline is raised 2 pixels.
                painter->drawText(x + (2 * unit - width) / 2, corner.y() + bigMetrics.ascent() - 2,
                                  QString(c));
                x += 2 * unit;
                doubled = false;
            } else {
                painter->setFont(font);
                const int width = metrics.horizontalAdvance(c);
                painter->drawText(x + (unit - width) / 2, corner.y() + metrics.ascent(), QString(c));
                x += unit;
            }
        }
        // The cell's font is set back after the last character, whichever size it had.
        painter->setFont(font);
    }

    bool m_file28;
};

} // namespace

// --- Grid -----------------------------------------------------------------------------------

TextPageGrid::TextPageGrid(bool file28, QWidget *parent)
    : QTableView(parent), m_model(new TextCellsModel(this)), m_file28(file28)
{
    // The model and the delegate are children of the view, which owns them.
    setModel(m_model);
    setItemDelegate(new TextCellDelegate(file28, this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setShowGrid(true);
    // No selection and no built-in editing: every edit goes through EditRequested. With Tab
    // navigation off, Tab leaves the grid instead of moving between cells.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    // Register texts at their fixed pitch: the columns below are sized in characters of it.
    setFont(widgets::RegisterTextFont(font()));
    // Each row is the font height plus 6 pixels, which leaves room for the 2-pixel inset of the
    // text.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void TextPageGrid::SetCells(const TextGrid &cells)
{
    m_model->SetCells(cells);
}

void TextPageGrid::RefreshCells(const TextGrid &cells)
{
    m_model->RefreshCells(cells);
}

const TextGrid &TextPageGrid::Cells() const
{
    return m_model->Cells();
}

// Widths are measured in characters of the fixed-pitch font. File 28 uses 10 digits for column 0
// and 32 characters for the rest. The other file uses 5 digits for even columns and 20 or 30
// characters for odd ones. The loops use the model's column count, so call this after SetCells.
void TextPageGrid::SizeColumns(bool wideTexts)
{
    const QFontMetrics metrics = fontMetrics();
    if (m_file28) {
        setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral(" 9999999999 ")));
        const int text = metrics.horizontalAdvance(QStringLiteral(" 12345678901234567890123456789012 "));
        for (int c = 1; c < m_model->columnCount(); ++c)
            setColumnWidth(c, text);
        return;
    }
    const int number = metrics.horizontalAdvance(QStringLiteral(" 99999 "));
    const int text = metrics.horizontalAdvance(wideTexts ? QStringLiteral(" 123456789012345678901234567890 ")
                                                         : QStringLiteral(" 12345678901234567890 "));
    for (int c = 0; c < m_model->columnCount(); ++c)
        setColumnWidth(c, c % 2 == 0 ? number : text);
}

void TextPageGrid::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // Enter asks for an edit with no text.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit EditRequested({});
        return;
    }
    // Shift still counts as typing; Ctrl or Alt combinations go to the view instead.
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable || event->key() == Qt::Key_Backspace) {
        // Backspace is passed on as "\b". Other keys, such as the arrows, fall through to the
        // view's own navigation.
        emit EditRequested(printable ? typed : QStringLiteral("\b"));
        return;
    }
    QTableView::keyPressEvent(event);
}

void TextPageGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler runs first, so the clicked cell becomes current before the edit is
    // requested there.
    QTableView::mouseDoubleClickEvent(event);
    emit EditRequested({});
}
