#include "mainwindow/table/RegisterCellEditor.h"

#include "mainwindow/table/RegisterCellDelegate.h"
#include "model/editing/CellEditRules.h"
#include "model/files/TRadek.h"
#include "model/files/TSloupec.h"
#include "platform/CodePage.h"

#include <QHideEvent>
#include <QKeyEvent>

#include <algorithm>

RegisterCellEditor::RegisterCellEditor(const TSloupec *column, char fieldSeparator, QWidget *parent)
    : QLineEdit(parent), m_column(column), m_separator(fieldSeparator)
{
    setFrame(false);
    setMaxLength(column != nullptr ? std::max(1, column->TextWidth(false)) : 32767);
}

bool RegisterCellEditor::Finish()
{
    return Delegate == nullptr || Delegate->FinishEditing(this, RegisterCellDelegate::EditEnd::Stay);
}

void RegisterCellEditor::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    if (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Undo)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const std::string typed = platform::FromQ(event->text());
    if (typed.size() != 1) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    char c = typed[0];
    switch (CellEditRules::CheckKey(m_column, c, m_separator)) {
    case CellEditRules::KeyVerdict::Refused:
        event->accept();
        return;
    case CellEditRules::KeyVerdict::Separator:
        event->accept();
        emit SeparatorRefused(TRadek::CellTextFaultMessage(
            c == '|' ? TCellTextFault::RowSeparator : TCellTextFault::FieldSeparator, m_separator));
        return;
    case CellEditRules::KeyVerdict::Accepted:
        if (c != typed[0]) {
            insert(platform::ToQ(std::string(1, c)));
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
}

void RegisterCellEditor::hideEvent(QHideEvent *event)
{
    QLineEdit::hideEvent(event);
    if (!event->spontaneous())
        emit Hidden();
}
