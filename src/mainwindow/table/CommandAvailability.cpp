#include "mainwindow/table/CommandAvailability.h"

#include "model/files/RegisterFileNo.h"
#include "model/files/TSoubor.h"

CommandAvailability::Input CommandAvailability::InputFor(const TSoubor &file, bool titleRow,
                                                         bool clipboardEmpty, bool journalOnly)
{
    Input in;
    in.FileNumber = file.Number;
    in.Group = file.Group;
    in.Editable = file.Editable;
    in.SystemTable = file.SystemTable;
    in.HasKeyColumn = file.KeyColumn >= 0;
    in.Records = file.RowCount();
    in.TitleRow = titleRow;
    in.ClipboardEmpty = clipboardEmpty;
    in.JournalOnly = journalOnly;
    return in;
}

CommandAvailability CommandAvailability::ForTable(const Input &in)
{
    CommandAvailability c;
    const bool rows = in.Records >= 1;
    c.Tisk = rows;
    c.Hledat = rows && in.TitleRow;
    c.Setridit = in.HasKeyColumn && rows && in.Editable;
    c.Vymazat = in.Editable && rows;
    c.Paste = in.Editable && rows && !in.ClipboardEmpty;
    c.Vlozit = in.Editable && !in.SystemTable;
    c.Odebrat = in.Editable && rows && !in.SystemTable;
    c.Nacist = !in.JournalOnly;
    c.Odeslat = in.Editable;
    c.PluTools = in.FileNumber == RegisterFile::Plu && in.Editable;
    c.CenterVisible =
        in.FileNumber == RegisterFile::LogoMessages || in.FileNumber == RegisterFile::AdMessages;
    c.VychoziVisible = in.FileNumber == RegisterFile::PassCodes ||
                       in.FileNumber == RegisterFile::RegisterNumber ||
                       in.FileNumber == RegisterFile::PluClerks;
    c.ImportCsvVisible = in.Editable;
    c.ExportCsvVisible = in.Editable || in.Group == 2;
    return c;
}

CommandAvailability CommandAvailability::ForPage(const Input &in)
{
    CommandAvailability c;
    c.GridButtons = false;
    c.Nacist = true;
    c.Odeslat = true;
    c.ImportCsvVisible = in.Editable;
    c.ExportCsvVisible = in.Editable || in.Group == 2;
    return c;
}

std::vector<std::pair<CommandControl, bool>> CommandAvailability::EnabledItems() const
{
    return {
        {ActionId::TiskMenu, Tisk},          {ButtonId::TiskButton, Tisk},
        {ActionId::HledatMenu, Hledat},      {ButtonId::HledatButton, Hledat},
        {ActionId::SetriditMenu, Setridit},  {ButtonId::SetriditButton, Setridit},
        {ActionId::VymazatMenu, Vymazat},    {ButtonId::VymazatButton, Vymazat},
        {ActionId::CutMenu, Vymazat},        {ButtonId::CutButton, Vymazat},
        {ActionId::CopyMenu, Vymazat},       {ButtonId::CopyButton, Vymazat},
        {ActionId::PasteMenu, Paste},        {ButtonId::PasteButton, Paste},
        {ActionId::VlozitMenu, Vlozit},      {ButtonId::VlozitButton, Vlozit},
        {ActionId::OdebratMenu, Odebrat},    {ButtonId::OdebratButton, Odebrat},
        {ActionId::NahoruMenu, Odebrat},     {ButtonId::NahoruButton, Odebrat},
        {ActionId::DoluMenu, Odebrat},       {ButtonId::DoluButton, Odebrat},
        {ActionId::NacistMenu, Nacist},      {ButtonId::NacistButton, Nacist},
        {ActionId::OdeslatMenu, Odeslat},    {ButtonId::OdeslatButton, Odeslat},
    };
}

std::vector<std::pair<CommandControl, bool>> CommandAvailability::VisibleItems() const
{
    // The PLU tools of the table's tool row are the send button only: the add command lives
    // in the menu.
    return {
        {ActionId::PridatPLUMenu, PluTools},
        {ActionId::GenPLUMenu, PluTools},
        {ButtonId::OdeslatPLUButton, GridButtons && PluTools},
        {ButtonId::CenterButton, GridButtons && CenterVisible},
        {ButtonId::VychoziButton, GridButtons && VychoziVisible},
        {ActionId::ImportCSVMenu, ImportCsvVisible},
        {ButtonId::ImportCSVButton, GridButtons && ImportCsvVisible},
        {ActionId::ExportCSVMenu, ExportCsvVisible},
        {ButtonId::ExportCSVButton, GridButtons && ExportCsvVisible},
    };
}
