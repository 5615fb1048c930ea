#include "link/TransferWindowTexts.h"

#include "model/text/LangStrings.h"

TransferWindowTexts TransferWindowTexts::For(bool silent, bool sendMode, bool resetTransfer, bool autoStart,
                                             int fileCount)
{
    TransferWindowTexts texts;
    const bool one = fileCount == 1;
    if (silent) {
        texts.Caption = LoadLangString(sendMode ? 325 : 327);
        texts.Popis = LoadLangString(326);
    } else if (!sendMode) {
        texts.Caption = LoadLangString(339);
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
