#pragma once

#include "mainwindow/sysflags/PageFilling.h"
#include "widgets/WindowTexts.h"

#include <QWidget>

#include <functional>
#include <string>

class QFrame;
class QHBoxLayout;
class QTableWidget;
class QToolButton;
class TSoubor;
class TSoubory;

// What the pages of the system-flag files use of the main window: the fill guard, the open
// data set and the "Registry" option.
struct SysFlagPageContext {
    PageFilling *Filling = nullptr;
    std::function<TSoubory *()> Set;
    std::function<bool()> ShowRawGrid;
};

// Common part of the pages of files 13, 14, 18, 19 and 23: the tool row (read, send, defaults,
// CSV import and export, named with the page's prefix, e.g. "F13NacistButton") and the writes
// into column 1 of the file's records. The main window connects the buttons and enables the
// defaults buttons it binds. The file is the state: the page keeps
// nothing of it between fills.
class SysFlagPage : public QWidget {
    Q_OBJECT

public:
    SysFlagPage(int fileNumber, const char *prefix, SysFlagPageContext context, QWidget *parent);

    int FileNumber() const { return m_fileNumber; }
    // The page's file in the open set; null without a set or when the model lacks it.
    TSoubor *File() const;
    // Fills the controls from the file (the page's Show... operation).
    virtual void Fill() = 0;
    // Captions and items that come from the set's description lists (after the tree is built).
    virtual void ApplyDescriptions(const TSoubory &set) { (void)set; }

    QToolButton *NacistButton = nullptr;
    QToolButton *OdeslatButton = nullptr;
    QToolButton *VychoziButton = nullptr;
    QToolButton *ImportCSVButton = nullptr;
    QToolButton *ExportCSVButton = nullptr;

protected:
    bool Filling() const { return m_context.Filling != nullptr && m_context.Filling->Active(); }
    bool RawGridWanted() const { return m_context.ShowRawGrid && m_context.ShowRawGrid(); }
    // Column 1 of record (from 1) after change; marks the set modified. False (nothing written)
    // while filling or when the file lacks the record.
    bool ChangeCell(int record, const std::function<bool(std::string &cell)> &change);
    // A raw digit grid: one column per record, the cell text at 2 pixels from the corner.
    QTableWidget *CreateRawGrid(const char *name, QWidget *parent);
    void ShowRawGrid(QTableWidget *grid) const;
    // The name of control index (from 0) of a row of like controls, for assistive technology:
    // the text of id with the control's number.
    static QString NumberedName(int id, size_t index);
    // Sizes the tool buttons to their captions + 30 pixels.
    void SizeToolButtons();
    QToolButton *AddToolButton(const char *suffix);
    QFrame *AddToolBevel();

    QFrame *m_toolPanel = nullptr;
    QHBoxLayout *m_toolRow = nullptr;
    QFrame *m_defaultsBevel = nullptr; // between the defaults and the CSV buttons
    SysFlagPageContext m_context;

private:
    int m_fileNumber;
    std::string m_prefix;
    bool m_stretchAdded = false;
};

// The name of file n of the set, for the warnings ("" without the file).
std::string SysFlagFileName(const TSoubory &set, int fileNumber);

// The warning that the file of that name has to be read from the register first.
std::string SysFlagFileWarning(const std::string &fileName);
