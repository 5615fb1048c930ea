#pragma once

#include <QFont>
#include <QStyledItemDelegate>

class RegisterCellEditor;

// Paints the cells of a register-file table or a report the way the register prints them. The
// base draws what every cell shares: background and selection (highlighted only in a table
// with a title row), the underline of a "~L" heading row, the focus rectangle and the edges of
// fixed cells; each column type draws its text in its own delegate below.
// The base also edits a cell of a RegisterFileModel that the model lets edit: a
// RegisterCellEditor in the view's register-text font, storing through setData while it is
// typed. Enter ends the edit where it is, Tab goes on to the next cell, the arrows leave it
// and move (Left and Right only from the ends of the text), Esc puts the cell back as it was,
// and leaving it for another control goes on to the next cell. A PLU code that another record
// holds keeps the editor open (DuplicateCode).
class RegisterCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // titleRow: a register-file table (selection and focus shown); false for a report.
    explicit RegisterCellDelegate(bool titleRow, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // Where the cursor goes when an edit ends.
    enum class EditEnd { Stay, Next, Up, Down, Left, Right };
    // Ends the edit of editor and moves; false when a duplicate PLU code keeps it open.
    bool FinishEditing(RegisterCellEditor *editor, EditEnd end);

signals:
    // The model refused what was typed (CellEditRules::Fault as int).
    void EditRefused(int fault);
    // A value was stored into the cell.
    void ValueStored(const QModelIndex &index);
    // The code typed into the PLU cell at index is that of the record otherRecord.
    void DuplicateCode(const QModelIndex &index, const QString &code, int otherRecord);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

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
