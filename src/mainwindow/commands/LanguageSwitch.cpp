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

void LanguageSwitch::Apply(int base) { Apply(base, false); }

void LanguageSwitch::ApplyAtStart(int base) { Apply(base, true); }

void LanguageSwitch::Apply(int base, bool skipWindowsInIt)
{
    Language::Current().SetBase(base);
    m_host.ShowCaption();
    // Qt's own buttons and file dialogs speak the language too.
    widgets::QtTranslations::Follow(base);
    const widgets::LanguageRuleSet rules = widgets::LanguageRules(base, m_host.ReadRamMode());
    m_host.RegisterLanguageWindows();
    widgets::ApplyLanguageToWindows(rules, skipWindowsInIt);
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
    set->ApplyModelKeyFunctions();
    m_host.ShowSetTexts();
}
