#pragma once

#include "widgets/LateDialog.h"

#include <QDateTime>

#include <functional>
#include <string>
#include <vector>

class IDefaultsHost;
class QWidget;
class TModelDialog;

// The defaults buttons of the table and of the system-flag pages, the keyboard's default layout,
// the centring of the text tables and the register clock of file 14. The factory programming of
// the model variant the user picks replaces a file's records. Owns the clock the clock commands
// read; reaches the window only through its host.
class DefaultsCommands {
public:
    explicit DefaultsCommands(IDefaultsHost &host) : m_host(host) {}

    // The default-data lines of the variant the user picks (or the model's only one); null when
    // none was chosen or the model has none. A chosen row may set the set's variant code.
    const std::vector<std::string> *ChooseDefaultsVariant();
    // tag's lines of the chosen variant into file fileNumber; true when they were found. The set
    // is marked modified and the file shown again either way.
    bool LoadDefaults(int fileNumber, const std::string &tag);
    // The table's defaults button (files 11, 12, 20) and those of the system-flag pages.
    void VychoziButtonClick();
    // The defaults button of the page of a system-flag file (13, 14, 18, 19, 23); nothing for
    // a file whose page has none.
    void PageVychoziButtonClick(int fileNumber);
    // Centres the texts of the shown text table (files 31 and 32).
    void CenterButtonClick();
    void F13VychoziButtonClick() { LoadDefaults(13, "#13"); }
    void F18VychoziButtonClick() { LoadDefaults(18, "#18"); }
    void F19VychoziButtonClick() { LoadDefaults(19, "#19"); }
    void F23VychoziButtonClick() { LoadDefaults(23, "#23"); }
    // File 14's defaults with the clock set from the computer's.
    void F14VychoziButtonClick();
    void KlavVychoziButtonClick();
    // The computer's date and time into file 14.
    void F14AktCasButtonClick();

    // The model-variant dialog the host shows: a child of window made when first needed and
    // handed to made then.
    void PrepareModelDialog(QWidget &window, widgets::DialogMadeHook made);
    // Made now where it was not yet.
    TModelDialog *ModelDialog();
    TModelDialog *MadeModelDialog() const;

    // Tests set the clock the commands read.
    void SetClockForTesting(std::function<QDateTime()> now) { m_now = std::move(now); }
    QDateTime Now() const;

private:
    IDefaultsHost &m_host;
    widgets::LateDialog<TModelDialog> m_modelDialog;
    std::function<QDateTime()> m_now;
};
