/*
 * Picks the transfer window's texts from the UI strings and composes the summary of a transfer
 * that was interrupted or broke a table. For chooses the caption, description and start text by
 * silence, direction and reset. Interrupted sorts each file's outcome into whole, cut short or not
 * gone and joins them into CR-separated lines. NeedsSummary decides whether that summary replaces
 * the last progress.
 */
#include "link/TransferWindowTexts.h"

#include "model/text/LangStrings.h"
#include "model/text/TextRoutines.h"

#include <algorithm>
#include <vector>

TransferWindowTexts TransferWindowTexts::For(bool silent, bool sendMode, bool resetTransfer, bool autoStart,
                                             int fileCount)
{
    TransferWindowTexts texts;
    // Only exactly one file takes the singular phrase; zero files take the plural one.
    const bool one = fileCount == 1;
    // Silent is checked first, so resetTransfer and autoStart do not matter for it; resetTransfer
    // counts only when sending.
    if (silent) {
        texts.Caption = LoadLangString(sendMode ? 325 : 327);
        texts.Popis = LoadLangString(326);
    } else if (!sendMode) {
        texts.Caption = LoadLangString(339);
        // Two strings joined by a space: the first depends on autoStart, the second on the file
        // count.
        texts.Popis = LoadLangString(autoStart ? 329 : 340) + " " + LoadLangString(one ? 341 : 342);
        texts.StartText = LoadLangString(343);
    } else if (resetTransfer) {
        texts.Caption = LoadLangString(328);
        texts.Popis = LoadLangString(autoStart ? 329 : 330) + " " + LoadLangString(one ? 331 : 332);
        texts.StartText = LoadLangString(333);
    } else {
        texts.Caption = LoadLangString(334);
        texts.Popis = LoadLangString(autoStart ? 329 : 335) + " " + LoadLangString(one ? 336 : 337);
        texts.StartText = LoadLangString(338);
    }
    return texts;
}

TransferWindowTexts::Summary TransferWindowTexts::Interrupted(const TransferResults &results, bool sendMode)
{
    std::string whole;
    std::vector<std::string> cut;
    std::string notGone;
    // Puts ", " only before a name that is not the first, so adding "A" and then "B" gives "A, B".
    const auto add = [](std::string &list, const std::string &name) { list += (list.empty() ? "" : ", ") + name; };
    // A Broken file with records goes to cut, with its record max only when sending; a Broken file
    // with zero records, and any outcome other than Whole or Broken, lands in notGone.
    for (const FileOutcome &file : results.Files) {
        const std::string count = std::to_string(file.Records);
        if (file.Outcome == FileOutcome::Kind::Whole)
            add(whole, file.Name);
        else if (file.Outcome == FileOutcome::Kind::Broken && file.Records > 0 && sendMode)
            cut.push_back(FillPlaceholders(LoadLangString(1866), {file.Name, count, std::to_string(file.RecordMax)}));
        else if (file.Outcome == FileOutcome::Kind::Broken && file.Records > 0)
            cut.push_back(FillPlaceholders(LoadLangString(1867), {file.Name, count}));
        else
            add(notGone, file.Name);
    }
    Summary summary;
    summary.Popis1 = LoadLangString(results.Interrupted ? 1863 : 1871);
    // With no whole file, a fallback string fills the placeholder instead of an empty list.
    summary.Popis2 = FillPlaceholders(LoadLangString(sendMode ? 1864 : 1865),
                                      {whole.empty() ? LoadLangString(1870) : whole});
    for (const std::string &line : cut)
        summary.Popis2 += "\r" + line;
    // The not-gone line comes last, after the cut-short lines, and only if some file did not go.
    if (!notGone.empty())
        summary.Popis2 += "\r" + FillPlaceholders(LoadLangString(sendMode ? 1868 : 1869), {notGone});
    return summary;
}

bool TransferWindowTexts::NeedsSummary(const TransferResults &results)
{
    if (results.Interrupted)
        return true;
    // A transfer that ran through needs the summary only if an error was counted and some file
    // ended Broken; errors with every file whole keep the last progress.
    return results.ErrorCount > 0 && std::any_of(results.Files.begin(), results.Files.end(), [](const FileOutcome &file) {
               return file.Outcome == FileOutcome::Kind::Broken;
           });
}
