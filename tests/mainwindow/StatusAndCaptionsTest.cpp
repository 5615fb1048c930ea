/*
 * Tests the status bar's layout arithmetic, its model text in several languages, and the captions
 * of the transfer commands. Each check that reads text fixes the language with a LanguageScope, so
 * the expected strings match.
 */
#include "mainwindow/StatusBarLayout.h"
#include "mainwindow/TransferCaptions.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusBarLayout, PanelWidthAndProgressRectangle)
{
    struct Case {
        int bar, panel;
    };
    // The panel is 300 for bars of 400 and wider. Below that it follows the bar: 399 gives 199,
    // 100 gives 50, and 0 gives 0.
    for (const Case &c : {Case{800, 300}, Case{400, 300}, Case{399, 199}, Case{100, 50}, Case{0, 0}})
        EXPECT_EQ(StatusBarLayout::PanelWidth(c.bar), c.panel) << c.bar;
    // For a bar at (0, 500), 800 by 22, with a 300 panel, the progress rectangle starts at x 302,
    // y 502 and is 498 by 19.
    EXPECT_EQ(StatusBarLayout::ProgressRect(QRect(0, 500, 800, 22), 300), QRect(302, 502, 498, 19));
}

TEST(StatusBarLayout, ModelTextInBothLanguages)
{
    struct Case {
        int base;
        const char *model;
        bool fiscal;
        std::string text;
    };
    // The model text is not the name as given: 841F is shown with its variants and "flash", and
    // the fiscal word follows the language base.
    for (const Case &c : {
             Case{27000, "ECR 841F", false, "Model: ECR 841/841R (flash)"},
             Case{27000, "ECR 903F", true, "Model: ECR 903F/538F plus FISCAL"},
             Case{27000, "ECR 512T/512TF", false, "Model: ECR 512T/512TF"},
             Case{12000, "ECR 21T", true, "Pokladna: ECR 21T FISK\xC1L"},
             Case{51000, "ECR 21T", true, "Modell: ECR 21T FISKAL"},
         }) {
        LanguageScope language(c.base);
        EXPECT_EQ(StatusBarLayout::ModelText(c.model, c.fiscal), c.text) << c.model;
    }
}

TEST(TransferCaptions, GroupNamesQuotedBeforeTheCommand)
{
    LanguageScope language(27000);
    const auto made = NewSet("ECR 512T/512TF");
    const TSoubory &set = *made;
    ASSERT_FALSE(set.GroupCaptions[0].empty());
    const TransferCaptions c = TransferCaptions::For(set);
    // Each caption quotes its group caption before the command: group 0 for ProgrNacist and
    // ProgrOdeslat, 1 for RepNacist, and 2 for SystemNacist and SystemOdeslat.
    EXPECT_EQ(c.ProgrNacist, "\"" + set.GroupCaptions[0] + "\" - Receive data to PC");
    EXPECT_EQ(c.ProgrOdeslat, "\"" + set.GroupCaptions[0] + "\" - Send data to ECR");
    EXPECT_EQ(c.RepNacist, "\"" + set.GroupCaptions[1] + "\" - Receive data to PC");
    EXPECT_EQ(c.SystemNacist, "\"" + set.GroupCaptions[2] + "\" - Receive data to PC");
    EXPECT_EQ(c.SystemOdeslat, "\"" + set.GroupCaptions[2] + "\" - Send data to ECR");
    ASSERT_NE(set.GetSoubor(3), nullptr);
    // PLU watch titles carry no blank at either end.
    EXPECT_FALSE(c.PluWatchTitles[0].empty());
    EXPECT_NE(c.PluWatchTitles[0].front(), ' ');
    EXPECT_NE(c.PluWatchTitles[0].back(), ' ');
}

} // namespace
