// The language switch without the main window: what a chosen language does to the open set's
// texts, that it is stored for the next start, and what it leaves alone without a set.

#include "mainwindow/commands/LanguageSwitch.h"

#include "mainwindow/LanguageWindowList.h"
#include "mainwindow/commands/SettingsHostFakes.h"
#include "model/files/TSoubor.h"
#include "model/text/LangStrings.h"
#include "platform/Registry.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

namespace {

// Records the host calls in order. languageAtCaption keeps the language that was current when the
// caption was drawn, which shows that the language was set before the shell redraws.
class FakeLanguageHost : public ILanguageHost {
public:
    RecordingFiles files;
    RecordedMessages messages;
    std::vector<std::string> calls;
    int languageAtCaption = 0;

    IOpenFileSet &Files() override { return files; }
    IUserMessages &Messages() override { return messages; }
    bool ReadRamMode() const override { return false; }
    // The program's own windows, as the main window registers them.
    void RegisterLanguageWindows() override { ::RegisterLanguageWindows(); }
    void ShowCaption() override
    {
        languageAtCaption = Language::Current().Base();
        calls.push_back("caption");
    }
    void LanguageApplied() override { calls.push_back("applied"); }
    void ShowSetTexts() override { calls.push_back("set texts"); }
};

class LanguageSwitchTest : public ::testing::Test {
protected:
    // Change writes "Jazyk" under "Ver2" in the real platform registry. The fixture saves the
    // value, or its absence, and TearDown puts it back or deletes it.
    void SetUp() override
    {
        const platform::Registry registry("Ver2");
        m_hadLanguage = registry.ValueExists("Jazyk");
        m_language = registry.ReadInteger("Jazyk");
    }
    void TearDown() override
    {
        platform::Registry registry("Ver2");
        if (m_hadLanguage)
            registry.WriteInteger("Jazyk", m_language);
        else
            registry.DeleteValue("Jazyk");
    }

    LanguageScope language{27000};
    FakeLanguageHost host;
    LanguageSwitch languages{host};

private:
    bool m_hadLanguage = false;
    int m_language = 0;
};

// The language is already 12000 when the caption is drawn. A second Apply adds only another
// "caption" and "applied", bringing the total to 4, and never adds "set texts".
TEST_F(LanguageSwitchTest, ApplyingSetsTheLanguageBeforeTheShellShowsIt)
{
    languages.Apply(12000);
    EXPECT_EQ(language.Get().Base(), 12000);
    EXPECT_EQ(host.languageAtCaption, 12000);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"caption", "applied"}));
    // Applying alone neither stores the language nor touches a set.
    languages.Apply(27000);
    EXPECT_EQ(host.calls.size(), 4u);
}

// Changing to base 12000 stores 5000, and 27000 stores 10000. The set's new-PLU copy and
// journal-clerks copy are renamed to strings 222 and 431 of the new base. "set texts" follows the
// two shell calls.
TEST_F(LanguageSwitchTest, AChosenLanguageRenamesTheSetsCopiesAndIsStored)
{
    struct Case {
        const char *name;
        int base;
        int stored; // the registry's language number
    };
    const Case cases[] = {{"Czech", 12000, 5000}, {"English", 27000, 10000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        host.files.set = ShopSet("ECR 904F");
        languages.Change(c.base);
        EXPECT_EQ(language.Get().Base(), c.base);
        EXPECT_EQ(platform::Registry("Ver2").ReadInteger("Jazyk"), c.stored);
        const TSoubory &set = *host.files.set;
        EXPECT_EQ(set.NamedCopy(TSoubory::CopyNewPlu)->Name, LoadLangString(222, c.base));
        EXPECT_EQ(set.NamedCopy(TSoubory::CopyJournalClerks)->Name, LoadLangString(431, c.base));
        EXPECT_EQ(host.calls, (std::vector<std::string>{"caption", "applied", "set texts"}));
        EXPECT_TRUE(host.messages.shown.empty());
    }
    // The two strings differ, so the rename checks above would fail if the names were left
    // unchanged.
    EXPECT_NE(LoadLangString(431, 12000), LoadLangString(431, 27000));
}

// With no set open, the call list stops before "set texts".
TEST_F(LanguageSwitchTest, WithoutASetOnlyTheWindowsChange)
{
    languages.Change(12000);
    EXPECT_EQ(language.Get().Base(), 12000);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"caption", "applied"}));
}

} // namespace
