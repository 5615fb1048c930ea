#pragma once

#include "mainwindow/table/RegisterFileModel.h"

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemView;
class RegisterCellDelegate;
class TSloupec;

// The line editor RegisterCellDelegate lays over a register-file cell. It lets through only the
// keys the column takes (CellEditRules::CheckKey: a "," typed into a decimal column becomes
// ".") and keeps what a cancelled edit goes back to. The view owns it while the edit lasts.
class RegisterCellEditor : public QLineEdit {
    Q_OBJECT

public:
    RegisterCellEditor(const TSloupec *column, char fieldSeparator, QWidget *parent);

    const TSloupec *Column() const { return m_column; }
    // Ends the edit as the key Enter does (no move); false when the editor stays open.
    bool Finish();

    // Set by the delegate when the editor opens.
    QPersistentModelIndex Index;
    QPointer<QAbstractItemView> View;
    QPointer<RegisterCellDelegate> Delegate;
    RegisterFileModel::EditStart Start;
    bool Loaded = false;

signals:
    // A key the cell cannot hold ("|" or the field separator in a text column): the text that
    // says why, code page 1250.
    void SeparatorRefused(const std::string &message);
    // The editor went away (the edit ended or the view closed it).
    void Hidden();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    const TSloupec *m_column;
    char m_separator;
};
