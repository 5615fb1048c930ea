#pragma once

#include "records/exchange/PluUpdateAfterClosure.h"

class TMainForm;

// A PLU update after a closure run against the main window itself: the lines go to the program
// log; the progress, the sort, the communication flag and the sent-PLU list are the window's.
// The program's own host is ClosurePluUpdateHost; this one lets the tests watch the window.
class MainWindowPluUpdateHost : public IPluUpdateHost {
public:
    explicit MainWindowPluUpdateHost(TMainForm &form) : m_form(form) {}
    void Log(const std::string &tag, const std::string &text) override;
    void Progress(const std::string &caption, int position, int max) override;
    void SortPluFile(TSoubor &file) override;
    void SetCommBusy(bool busy) override;
    TMoneyPLUList *SentPlu() override;

private:
    TMainForm &m_form;
};
