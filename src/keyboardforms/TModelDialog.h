#pragma once

#include "widgets/WindowTexts.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTreeWidget;

// Picks one variant of a register model from a one-column list. The caller fills the list,
// shows the dialog and reads the chosen row; OK without a row tells the user to choose and
// keeps the dialog open, a double click on a row is OK.
class TModelDialog : public QDialog {
    Q_OBJECT

public:
    explicit TModelDialog(QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyTexts();

    // Replaces the rows by these captions, none selected.
    void SetVariants(const QStringList &captions);
    // The selected row, -1 when none.
    int SelectedRow() const;
    void SelectRow(int row);

    QLabel *Label1;
    QTreeWidget *ModelView;
    QPushButton *OKButton;
    QPushButton *StornoButton;

private:
    void OKButtonClick();
};
