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

std::vector<std::pair<std::string, bool>> CommandAvailability::EnabledItems() const
{
    return {
        {"TiskMenu", Tisk},       {"TiskButton", Tisk},       {"HledatMenu", Hledat},
        {"HledatButton", Hledat}, {"SetriditMenu", Setridit}, {"SetriditButton", Setridit},
        {"VymazatMenu", Vymazat}, {"VymazatButton", Vymazat}, {"CutMenu", Vymazat},
        {"CutButton", Vymazat},   {"CopyMenu", Vymazat},      {"CopyButton", Vymazat},
        {"PasteMenu", Paste},     {"PasteButton", Paste},     {"VlozitMenu", Vlozit},
        {"VlozitButton", Vlozit}, {"OdebratMenu", Odebrat},   {"OdebratButton", Odebrat},
        {"NahoruMenu", Odebrat},  {"NahoruButton", Odebrat},  {"DoluMenu", Odebrat},
        {"DoluButton", Odebrat},  {"NacistMenu", Nacist},     {"NacistButton", Nacist},
        {"OdeslatMenu", Odeslat}, {"OdeslatButton", Odeslat},
    };
}

std::vector<std::pair<std::string, bool>> CommandAvailability::VisibleItems() const
{
    return {
        {"PridatPLUMenu", PluTools},
        {"GenPLUMenu", PluTools},
        {"PridatPLUButton", GridButtons && PluTools},
        {"OdeslatPLUButton", GridButtons && PluTools},
        {"PLUBevel", GridButtons && PluTools},
        {"CenterButton", GridButtons && CenterVisible},
        {"VychoziButton", GridButtons && VychoziVisible},
        {"ImportCSVMenu", ImportCsvVisible},
        {"ImportCSVButton", GridButtons && ImportCsvVisible},
        {"ExportCSVMenu", ExportCsvVisible},
        {"ExportCSVButton", GridButtons && ExportCsvVisible},
    };
}
