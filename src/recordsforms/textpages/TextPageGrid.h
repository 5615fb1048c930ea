#pragma once

#include "model/textpages/TextPageModel.h"

#include <QTableView>

class TextCellsModel;

// The grid of a text page: a view over the page's cells. A printable key or Backspace asks for
// an edit with the typed text, Enter and a double click ask for one without.
class TextPageGrid : public QTableView {
    Q_OBJECT

public:
    TextPageGrid(bool file28, QWidget *parent);
    void SetCells(const textpages::TextGrid &cells);
    // Replaces the texts in place: the current cell, the scroll position and an open edit stay.
    void RefreshCells(const textpages::TextGrid &cells);
    const textpages::TextGrid &Cells() const;
    // Column widths from the grid's font.
    void SizeColumns(bool wideTexts);

signals:
    void EditRequested(const QString &typed);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TextCellsModel *m_model;
    bool m_file28;
};
