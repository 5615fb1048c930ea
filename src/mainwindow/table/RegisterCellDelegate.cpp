#include "mainwindow/table/RegisterCellDelegate.h"

#include "mainwindow/table/CaretText.h"
#include "mainwindow/table/TableRoles.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QFontMetricsF>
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
