// The defaults buttons of the table and of the system-flag pages: the factory programming of the
// model variant the user picks replaces a file's records; and the register clock of file 14 set
// from the computer's.

#include "keyboardforms/TModelDialog.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TextCentring.h"
#include "model/defaults/DefaultData.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/MessageBox.h"

#include <QDateTime>
#include <QLineEdit>

namespace {

using platform::ToQ;

DefaultData::Moment MomentOf(const QDateTime &at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

} // namespace

const std::vector<std::string> *TMainForm::ChooseDefaultsVariant()
{
    if (!m_openSet)
        return nullptr;
    const DefaultData::Choice choice = DefaultData::VariantsOf(m_openSet->ModelName);
    if (choice.Rows.empty())
        return nullptr;
    const DefaultData::Variant *picked = &choice.Rows.front();
    if (choice.Ask) {
        QStringList captions;
        for (const DefaultData::Variant &row : choice.Rows)
            captions << (row.CaptionId != 0 ? ToQ(LoadLangString(row.CaptionId)) : ToQ(row.Caption));
        m_modelDialog->SetVariants(captions);
        if (RunDialog(*m_modelDialog) != QDialog::Accepted)
            return nullptr;
        const int row = m_modelDialog->SelectedRow();
        if (row < 0 || row >= static_cast<int>(choice.Rows.size()))
            return nullptr;
        picked = &choice.Rows[static_cast<size_t>(row)];
        if (picked->VariantCode != 0)
            m_openSet->ModelVariant = picked->VariantCode;
    }
    return m_openSet->FindDefaultData(picked->Key);
}

bool TMainForm::LoadDefaults(int fileNumber, const std::string &tag)
{
    if (!m_openSet)
        return false;
    AutoClosureBracket closures(*this);
    TSoubor *file = m_openSet->GetSoubor(fileNumber);
    bool found = false;
    if (file != nullptr)
        if (const std::vector<std::string> *lines = ChooseDefaultsVariant())
            found = DefaultData::LoadInto(*lines, tag, *file);
    // Shown again and marked modified whether or not anything was loaded.
    m_openSet->Modified = true;
    ShowFile();
    return found;
}

void TMainForm::VychoziButtonClick()
{
    if (CurrentFile == nullptr)
        return;
    const int number = CurrentFile->Number;
    if (number == RegisterFile::PassCodes || number == RegisterFile::RegisterNumber ||
        number == RegisterFile::PluClerks)
        LoadDefaults(number, "#" + std::to_string(number));
}

void TMainForm::CenterButtonClick()
{
    if (CurrentFile == nullptr || m_openSet == nullptr || !TextCentring::CanCentre(*CurrentFile))
        return;
    CloseCellEditor();
    TextCentring::Centre(*CurrentFile);
    m_openSet->Modified = true;
    ShowFile();
}

void TMainForm::F13VychoziButtonClick()
{
    LoadDefaults(13, "#13");
}
void TMainForm::F18VychoziButtonClick()
{
    LoadDefaults(18, "#18");
}
void TMainForm::F19VychoziButtonClick()
{
    LoadDefaults(19, "#19");
}
void TMainForm::F23VychoziButtonClick()
{
    LoadDefaults(23, "#23");
}

void TMainForm::F14VychoziButtonClick()
{
    if (LoadDefaults(FileNo(RegisterFile::SRegister), "#14")) {
        DefaultData::WriteClock(*m_openSet->GetSoubor(RegisterFile::SRegister), MomentOf(Now()));
        ShowFile();
    }
}

void TMainForm::F14AktCasButtonClick()
{
    TSoubor *file = m_openSet ? m_openSet->GetSoubor(RegisterFile::SRegister) : nullptr;
    if (file == nullptr)
        return;
    if (file->RowCount() == 0) {
        std::string text = LoadLangString(1071);
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, file->Name);
        widgets::ShowWarning(this, ToQ(MainTitle()), ToQ(text));
        return;
    }
    DefaultData::WriteClock(*file, MomentOf(Now()));
    m_openSet->Modified = true;
    ShowFile();
}

void TMainForm::KlavVychoziButtonClick()
{
    if (!m_openSet)
        return;
    AutoClosureBracket closures(*this);
    if (const std::vector<std::string> *lines = ChooseDefaultsVariant()) {
        m_openSet->BuildDefaultKeyboard();
        if (TSoubor *keys = m_openSet->GetSoubor(RegisterFile::Keyboard))
            DefaultData::LoadInto(*lines, "#15", *keys);
        DefaultData::LoadKeyDesigns(*lines, *m_openSet);
    }
    m_openSet->Modified = true;
    ShowFile();
}

QDateTime TMainForm::Now() const
{
    return m_now ? m_now() : QDateTime::currentDateTime();
}
