#include "mainwindow/table/RegisterCellDelegate.h"

#include "mainwindow/table/CaretText.h"
#include "mainwindow/table/RegisterCellEditor.h"
#include "mainwindow/table/RegisterFileModel.h"
#include "widgets/TableRoles.h"
#include "platform/CodePage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace {

QString CharAt(unsigned char c)
{
    return platform::ToQ(std::string(1, static_cast<char>(c)));
}

} // namespace

RegisterCellDelegate::RegisterCellDelegate(bool titleRow, QObject *parent)
    : QStyledItemDelegate(parent), m_titleRow(titleRow)
{}

void RegisterCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const QRect cell = option.rect;
    QByteArray text = index.data(TableRoles::RawText).toByteArray();
    const bool heading = index.data(TableRoles::HeadingRow).toBool();
    if (heading && index.data(TableRoles::GridColumn).toInt() == 0 && text.startsWith("~L"))
        text.remove(0, 2);
    const bool fixed = index.data(TableRoles::FixedCell).toBool();

    painter->save();
    QColor color = option.palette.color(QPalette::Text);
    if (fixed) {
        painter->fillRect(cell, option.palette.button());
        color = option.palette.color(QPalette::ButtonText);
    } else if (m_titleRow && (option.state & QStyle::State_Selected)) {
        painter->fillRect(cell, option.palette.highlight());
        color = option.palette.color(QPalette::HighlightedText);
    } else {
        painter->fillRect(cell, option.palette.base());
    }
    painter->setFont(option.font);
    painter->setClipRect(cell);
    PaintText(painter, cell, option, index, text, color);
    if (heading) {
        painter->setPen(Qt::black);
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    }
    if (fixed) {
        painter->setPen(Qt::white);
        painter->drawLine(cell.topLeft(), cell.bottomLeft());
        painter->drawLine(cell.topLeft(), cell.topRight());
    }
    if (m_titleRow && !fixed && (option.state & QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = cell.adjusted(1, 1, -1, -1);
        focus.backgroundColor = option.palette.color(QPalette::Highlight);
        const QWidget *widget = option.widget;
        QStyle *style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

QWidget *RegisterCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    const auto *model = qobject_cast<const RegisterFileModel *>(index.model());
    if (model == nullptr)
        return nullptr;
    auto *self = const_cast<RegisterCellDelegate *>(this);
    auto *editor = new RegisterCellEditor(model->ColumnAt(model->Grid().GridColumn(index.column())),
                                          model->FieldSeparator(), parent);
    // Typed register text in the same monospaced font as the cells, so the caret stands where
    // the painted character would.
    editor->setFont(option.font);
    editor->Index = index;
    editor->View = qobject_cast<QAbstractItemView *>(const_cast<QWidget *>(option.widget));
    editor->Delegate = self;
    editor->Start = model->StartEdit(index);
    // Every change is stored at once: the record, the column width and the set's modified mark
    // follow the typing.
    connect(editor, &QLineEdit::textChanged, self, [self, editor] {
        if (editor->Loaded)
            emit self->commitData(editor);
    });
    return editor;
}

void RegisterCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *cell = qobject_cast<RegisterCellEditor *>(editor);
    // The view hands the stored value back after each change; the editor keeps what is typed.
    if (cell == nullptr || cell->Loaded)
        return;
    cell->setText(index.data(Qt::EditRole).toString());
    cell->selectAll();
    cell->Loaded = true;
}

void RegisterCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                        const QModelIndex &index) const
{
    auto *cell = qobject_cast<RegisterCellEditor *>(editor);
    if (cell == nullptr)
        return;
    auto *self = const_cast<RegisterCellDelegate *>(this);
    if (model->setData(index, cell->text(), Qt::EditRole)) {
        emit self->ValueStored(index);
        return;
    }
    if (const auto *files = qobject_cast<const RegisterFileModel *>(model))
        emit self->EditRefused(static_cast<int>(files->LastEditFault()));
}

void RegisterCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

bool RegisterCellDelegate::FinishEditing(RegisterCellEditor *editor, EditEnd end)
{
    QAbstractItemView *view = editor->View;
    auto *model = view != nullptr ? qobject_cast<RegisterFileModel *>(view->model()) : nullptr;
    const QModelIndex index = editor->Index;
    if (model == nullptr || !index.isValid()) {
        emit closeEditor(editor, NoHint);
        return true;
    }
    const int other = model->DuplicateCodeRow(index, editor->text());
    if (other >= 0) {
        if (view->currentIndex() != index)
            view->setCurrentIndex(index);
        editor->setFocus();
        emit DuplicateCode(index, editor->text(), other);
        return false;
    }
    const GridCoordinates &grid = model->Grid();
    const int row = grid.GridRow(index.row());
    const int column = grid.GridColumn(index.column());
    emit closeEditor(editor, NoHint);

    const int lastRow = model->rowCount(); // grid rows run from 1 to the empty row
    const int lastColumn = model->GridColumnCount() - 1;
    const int firstColumn = model->FixedColumns();
    int toRow = row;
    int toColumn = column;
    switch (end) {
    case EditEnd::Stay:
        return true;
    case EditEnd::Next:
        if (column < lastColumn) {
            ++toColumn;
        } else if (row < lastRow) {
            ++toRow;
            toColumn = firstColumn;
        }
        break;
    case EditEnd::Down:
        toRow = std::min(row + 1, lastRow);
        break;
    case EditEnd::Up:
        toRow = std::max(row - 1, 1);
        break;
    case EditEnd::Right:
        toColumn = std::min(column + 1, lastColumn);
        break;
    case EditEnd::Left:
        toColumn = std::max(column - 1, firstColumn);
        break;
    }
    const QModelIndex target = grid.ToIndex(*model, toRow, toColumn);
    if (target.isValid() && target != view->currentIndex())
        view->setCurrentIndex(target);
    return true;
}

bool RegisterCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<RegisterCellEditor *>(object);
    if (editor == nullptr)
        return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Cancel)) {
            QAbstractItemView *view = editor->View;
            auto *model = view != nullptr ? qobject_cast<RegisterFileModel *>(view->model()) : nullptr;
            const RegisterFileModel::EditStart start = editor->Start;
            emit closeEditor(editor, NoHint);
            if (model != nullptr) {
                model->RevertEdit(start);
                const QModelIndex cell = model->Grid().ToIndex(*model, start.GridRow, start.GridColumn);
                if (cell.isValid())
                    emit ValueStored(cell);
            }
            return true;
        }
        const bool atStart = !editor->hasSelectedText() && editor->cursorPosition() == 0;
        const bool atEnd = !editor->hasSelectedText() && editor->cursorPosition() == editor->text().size();
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            FinishEditing(editor, EditEnd::Stay);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            FinishEditing(editor, EditEnd::Next);
            return true;
        case Qt::Key_Down:
            FinishEditing(editor, EditEnd::Down);
            return true;
        case Qt::Key_Up:
            FinishEditing(editor, EditEnd::Up);
            return true;
        case Qt::Key_Right:
            if (!atEnd)
                return false;
            FinishEditing(editor, EditEnd::Right);
            return true;
        case Qt::Key_Left:
            if (!atStart)
                return false;
            FinishEditing(editor, EditEnd::Left);
            return true;
        default:
            return false;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // A menu or another window taking the focus for a moment leaves the edit open.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            FinishEditing(editor, EditEnd::Next);
        return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

const TextCellDelegate::Fonts &TextCellDelegate::FontsFor(const QFont &font) const
{
    if (m_fontsValid && m_fonts.normal == font)
        return m_fonts;
    m_fonts.normal = font;
    m_fonts.large = font;
    m_fonts.large.setBold(true);
    if (font.pixelSize() > 0)
        m_fonts.large.setPixelSize(qRound(font.pixelSize() * 1.5));
    else
        m_fonts.large.setPointSizeF(font.pointSizeF() * 1.5);
    const QFontMetricsF normal(m_fonts.normal);
    const QFontMetricsF large(m_fonts.large);
    m_fonts.pitch = normal.horizontalAdvance(QLatin1Char('A'));
    m_fonts.normalAscent = normal.ascent();
    m_fonts.largeAscent = large.ascent();
    for (int c = 0; c < 256; ++c) {
        const QString ch = CharAt(static_cast<unsigned char>(c));
        m_fonts.advances[0][c] = normal.horizontalAdvance(ch);
        m_fonts.advances[1][c] = large.horizontalAdvance(ch);
    }
    m_fontsValid = true;
    return m_fonts;
}

void TextCellDelegate::PaintText(QPainter *painter, const QRect &cell, const QStyleOptionViewItem &option,
                                 const QModelIndex &, const QByteArray &text, const QColor &color) const
{
    const Fonts &fonts = FontsFor(option.font);
    painter->setPen(color);
    const qreal left = cell.left() + 2;
    const qreal top = cell.top() + 2;
    for (const CaretRun &run : SplitCaretRuns(text.toStdString())) {
        const int size = run.Double ? 2 : 1;
        painter->setFont(run.Double ? fonts.large : fonts.normal);
        const qreal baseline = top + (run.Double ? fonts.largeAscent : fonts.normalAscent);
        qreal x = left + run.Pitch * fonts.pitch;
        for (char ch : run.Text) {
            const auto c = static_cast<unsigned char>(ch);
            if (x > cell.right())
                break;
            // A double-size character is centred in its two pitches.
            const qreal offset = run.Double ? (2 * fonts.pitch - fonts.advances[1][c]) / 2 : 0;
            painter->drawText(QPointF(x + offset, baseline), CharAt(c));
            x += size * fonts.pitch;
        }
    }
}

void NumberCellDelegate::PaintText(QPainter *painter, const QRect &cell, const QStyleOptionViewItem &,
                                   const QModelIndex &, const QByteArray &text, const QColor &color) const
{
    painter->setPen(color);
    painter->drawText(cell.adjusted(0, 2, -4, 0), Qt::AlignRight | Qt::AlignTop,
                      platform::ToQ(text.toStdString()));
}

void LinkCellDelegate::PaintText(QPainter *painter, const QRect &cell, const QStyleOptionViewItem &option,
                                 const QModelIndex &index, const QByteArray &, const QColor &color) const
{
    const QString title = index.model()->headerData(index.column(), Qt::Horizontal).toString();
    QFont font = option.font;
    font.setUnderline(true);
    painter->setFont(font);
    painter->setPen(color == option.palette.color(QPalette::Text) ? QColor(Qt::blue) : color);
    painter->drawText(cell.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, title);
}
