#pragma once

#include "records/print/LabelDialogRules.h"
#include "records/print/LabelSheet.h"
#include "widgets/WindowTexts.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The label print dialog: copies, missing labels on the first sheet and the sheet's format,
// with the label and sheet counts kept up to date while the user types. OK checks every edit
// (LabelDialogRules) and keeps the values in Sheet(); the caller stores the geometry.
class TStitkyDialog : public QDialog {
    Q_OBJECT

public:
    explicit TStitkyDialog(QWidget *parent = nullptr);
    static const widgets::WindowTexts &LanguageTexts();

    // Fills the edits for a table of itemCount records: the stored geometry, one copy; focuses
    // the missing-labels edit.
    void Prepare(int itemCount);
    LabelDialogRules::EditTexts Texts() const;
    // The values OK accepted.
    const LabelSheet &Sheet() const { return m_sheet; }
    int ItemCount() const { return m_itemCount; }
    QLineEdit *Edit(LabelDialogRules::Field field) const { return m_edits[field]; }

    void UpdateCounts();
    void OKButtonClick();
    // One step of the copies' up-down buttons (never below 0).
    void StepCopies(int step);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override; // ChybiEditKeyPress

private:
    QLineEdit *m_edits[LabelDialogRules::FieldCount] = {};
    QLabel *m_stitkuLabel = nullptr;
    QLabel *m_stranekLabel = nullptr;
    int m_itemCount = 0;
    LabelSheet m_sheet;
};
