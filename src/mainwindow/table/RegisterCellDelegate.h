#pragma once

#include <QFont>
#include <QStyledItemDelegate>

// Paints the cells of a register-file table or a report the way the register prints them. The
// base draws what every cell shares: background and selection (highlighted only in a table
// with a title row), the underline of a "~L" heading row, the focus rectangle and the edges of
// fixed cells; each column type draws its text in its own delegate below.
class RegisterCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // titleRow: a register-file table (selection and focus shown); false for a report.
    explicit RegisterCellDelegate(bool titleRow, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

protected:
    // Draws the text into cell; color is the text colour chosen for the cell's state.
    virtual void PaintText(QPainter *painter, const QRect &cell, const QStyleOptionViewItem &option,
                           const QModelIndex &index, const QByteArray &text, const QColor &color) const = 0;

private:
    bool m_titleRow;
};

// Text columns: register text at a fixed pitch (the width of "A"); "^" makes the next
// character bold, one and a half times as high and two pitches wide.
class TextCellDelegate : public RegisterCellDelegate {
    Q_OBJECT

public:
    using RegisterCellDelegate::RegisterCellDelegate;

protected:
    void PaintText(QPainter *painter, const QRect &cell, const QStyleOptionViewItem &option,
                   const QModelIndex &index, const QByteArray &text, const QColor &color) const override;

private:
    // Fonts and metrics of the last font painted with; rebuilt when the font changes.
    struct Fonts {
        QFont normal;
        QFont large;
        qreal pitch = 0;
        qreal normalAscent = 0;
        qreal largeAscent = 0;
        qreal advances[2][256] = {};
    };
    const Fonts &FontsFor(const QFont &font) const;
    mutable Fonts m_fonts;
    mutable bool m_fontsValid = false;
};

// Number, hex and other non-text columns: right-aligned.
class NumberCellDelegate : public RegisterCellDelegate {
    Q_OBJECT

public:
    using RegisterCellDelegate::RegisterCellDelegate;

protected:
    void PaintText(QPainter *painter, const QRect &cell, const QStyleOptionViewItem &option,
                   const QModelIndex &index, const QByteArray &text, const QColor &color) const override;
};

// Extra display columns (file 6's "Nastavení"): the column title in every data row, drawn as a
// link; what a click does belongs to the editor.
class LinkCellDelegate : public RegisterCellDelegate {
    Q_OBJECT

public:
    using RegisterCellDelegate::RegisterCellDelegate;

protected:
    void PaintText(QPainter *painter, const QRect &cell, const QStyleOptionViewItem &option,
                   const QModelIndex &index, const QByteArray &text, const QColor &color) const override;
};
