// The defaults buttons of the table and of the system-flag pages: the factory programming of the
// model variant the user picks replaces a file's records; and the register clock of file 14 set
// from the computer's.

#include "mainwindow/commands/DefaultsCommands.h"

#include "keyboardforms/TModelDialog.h"
#include "mainwindow/TextCentring.h"
#include "mainwindow/commands/IDefaultsHost.h"
#include "model/defaults/DefaultData.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "records/IUserMessages.h"
#include "records/closures/IClosureBracket.h"

namespace {

DefaultData::Moment MomentOf(const QDateTime &at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

} // namespace

const std::vector<std::string> *DefaultsCommands::ChooseDefaultsVariant()
{
    TSoubory *set = m_host.Files().OpenSet();
    if (set == nullptr)
        return nullptr;
    const DefaultData::Choice choice = DefaultData::VariantsOf(set->ModelName);
    if (choice.Rows.empty())
        return nullptr;
    const DefaultData::Variant *picked = &choice.Rows.front();
    if (choice.Ask) {
        std::vector<std::string> captions;
        for (const DefaultData::Variant &row : choice.Rows)
            captions.push_back(row.CaptionId != 0 ? LoadLangString(row.CaptionId) : row.Caption);
        const std::optional<int> row = m_host.ChooseVariant(captions, choice.RowOf(set->ModelVariant));
        if (!row || *row < 0 || *row >= static_cast<int>(choice.Rows.size()))
            return nullptr;
        picked = &choice.Rows[static_cast<size_t>(*row)];
        if (picked->VariantCode != 0)
            set->ModelVariant = picked->VariantCode;
    }
    return set->FindDefaultData(picked->Key);
}

bool DefaultsCommands::LoadDefaults(int fileNumber, const std::string &tag)
{
    TSoubory *set = m_host.Files().OpenSet();
    if (set == nullptr)
        return false;
    AutoClosureBracket closures(m_host.Closures());
    TSoubor *file = set->GetSoubor(fileNumber);
    bool found = false;
    if (file != nullptr)
        if (const std::vector<std::string> *lines = ChooseDefaultsVariant())
            found = DefaultData::LoadInto(*lines, tag, *file);
    // Shown again and marked modified whether or not anything was loaded.
    set->Modified = true;
    m_host.Files().ShowFile();
    return found;
}

void DefaultsCommands::VychoziButtonClick()
{
    const TSoubor *shown = m_host.Files().ShownFile();
    if (shown == nullptr)
        return;
    const int number = shown->Number;
    if (number == RegisterFile::PassCodes || number == RegisterFile::RegisterNumber ||
        number == RegisterFile::PluClerks)
        LoadDefaults(number, "#" + std::to_string(number));
}

void DefaultsCommands::PageVychoziButtonClick(int fileNumber)
{
    if (fileNumber == RegisterFile::SRegister)
        F14VychoziButtonClick();
    else if (fileNumber == RegisterFile::PRegisters || fileNumber == RegisterFile::PRegisterReports ||
             fileNumber == RegisterFile::PRegisterPrints || fileNumber == RegisterFile::ComPorts)
        LoadDefaults(fileNumber, "#" + std::to_string(fileNumber));
}

void DefaultsCommands::CenterButtonClick()
{
    TSoubor *shown = m_host.Files().ShownFile();
    TSoubory *set = m_host.Files().OpenSet();
    if (shown == nullptr || set == nullptr || !TextCentring::CanCentre(*shown))
        return;
    m_host.CloseCellEditor();
    TextCentring::Centre(*shown);
    set->Modified = true;
    m_host.Files().ShowFile();
}

void DefaultsCommands::F14VychoziButtonClick()
{
    if (LoadDefaults(FileNo(RegisterFile::SRegister), "#14")) {
        DefaultData::WriteClock(*m_host.Files().OpenSet()->GetSoubor(RegisterFile::SRegister), MomentOf(Now()));
        m_host.Files().ShowFile();
    }
}

void DefaultsCommands::F14AktCasButtonClick()
{
    TSoubory *set = m_host.Files().OpenSet();
    TSoubor *file = set != nullptr ? set->GetSoubor(RegisterFile::SRegister) : nullptr;
    if (file == nullptr)
        return;
    if (file->RowCount() == 0) {
        std::string text = LoadLangString(1071);
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, file->Name);
        m_host.Messages().Show(IUserMessages::Icon::Warning, IUserMessages::Title::MainWindow, text);
        return;
    }
    DefaultData::WriteClock(*file, MomentOf(Now()));
    set->Modified = true;
    m_host.Files().ShowFile();
}

void DefaultsCommands::KlavVychoziButtonClick()
{
    TSoubory *set = m_host.Files().OpenSet();
    if (set == nullptr)
        return;
    AutoClosureBracket closures(m_host.Closures());
    if (const std::vector<std::string> *lines = ChooseDefaultsVariant()) {
        set->BuildDefaultKeyboard();
        if (TSoubor *keys = set->GetSoubor(RegisterFile::Keyboard))
            DefaultData::LoadInto(*lines, "#15", *keys);
        DefaultData::LoadKeyDesigns(*lines, *set);
    }
    set->Modified = true;
    m_host.Files().ShowFile();
}

QDateTime DefaultsCommands::Now() const
{
    return m_now ? m_now() : QDateTime::currentDateTime();
}

TModelDialog *DefaultsCommands::ModelDialog() { return m_modelDialog.Get(); }

TModelDialog *DefaultsCommands::MadeModelDialog() const { return m_modelDialog.Made(); }

void DefaultsCommands::PrepareModelDialog(QWidget &window, widgets::DialogMadeHook made)
{
    m_modelDialog.Prepare([&window] { return new TModelDialog(&window); }, std::move(made));
}
