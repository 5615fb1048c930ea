#include "mainwindow/commands/LanguageSwitch.h"

#include "model/files/IOpenFileSet.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "records/IUserMessages.h"
#include "widgets/LanguageRules.h"
#include "widgets/LanguageWindows.h"
#include "widgets/QtTranslations.h"

#include <exception>
#include <utility>

namespace {

// Names of the data set's copies in the language now chosen: the new PLU and the journal
// copies (the copy of the long PLU names keeps the name the model gave it).
void NameCopies(TSoubory &set)
{
    const std::pair<int, int> names[] = {
        {TSoubory::CopyNewPlu, 222},
        {TSoubory::CopyJournalDepartments, 430},
        {TSoubory::CopyJournalPlu, 223},
        {TSoubory::CopyJournalLinkPlu, 224},
        {TSoubory::CopyJournalClerks, 431},
        {TSoubory::CopyJournalTenders, 432},
        {TSoubory::CopyJournalCurrencies, 433},
        {TSoubory::CopyJournalVat, 225},
    };
    for (const auto &[copy, id] : names)
        if (TSoubor *file = set.NamedCopy(copy))
            file->Name = LoadLangString(id); // ui: 222-225, 430-433
}

} // namespace

void LanguageSwitch::Apply(int base)
{
    Language::Current().SetBase(base);
    m_host.ShowCaption();
    // Qt's own buttons and file dialogs speak the language too.
    widgets::QtTranslations::Follow(base);
    const widgets::LanguageRuleSet rules = widgets::LanguageRules(base, m_host.ReadRamMode());
    m_host.RegisterLanguageWindows();
    widgets::ApplyLanguageToWindows(rules);
    m_host.LanguageApplied();
}

void LanguageSwitch::Change(int base)
{
    Apply(base);
    WriteLanguageBase();
    TSoubory *set = m_host.Files().OpenSet();
    if (set == nullptr)
        return;
    try {
        set->LoadDescriptions();
    } catch (const std::exception &e) {
        m_host.Messages().Show(IUserMessages::Icon::Warning, IUserMessages::Title::MainWindow, e.what());
    }
    NameCopies(*set);
    set->ApplyModelKeyFunctions();
    m_host.ShowSetTexts();
}
