#pragma once

#include <QDate>

#include <functional>

class IClosureBracket;
class IRecordsShell;
class PrintText;
class QWidget;
class SurgeryPage;
class TLekarTiskDialog;
class TTiskForm;

// The surgery page's prints: the receipt copies or the complete journal of the chosen receipt
// file (LekarUctenky1MenuClick, Tags 1-6) and the insurer overview (LekarPrehledMenuClick). The
// automatic closures wait meanwhile; the hourglass and the progress window go on every way out.
class SurgeryPrintCommands {
public:
    using HandOff = std::function<void(const PrintText &)>;

    // shell: the closure bracket, and the window and title of the message boxes; handOff empty:
    // PrintTextViaViewer above the shell's window.
    SurgeryPrintCommands(IRecordsShell &shell, SurgeryPage &page, TLekarTiskDialog &dialog, TTiskForm &progress,
                         HandOff handOff = {});

    void LekarUctenky1MenuClick(int tag);
    void LekarPrehledMenuClick();

    // Today for the dialog's default period (tests set a day).
    std::function<QDate()> Today;

private:
    void HandOver(const PrintText &text);

    IRecordsShell &m_shell;
    IClosureBracket &m_closures;
    QWidget *m_owner;
    SurgeryPage &m_page;
    TLekarTiskDialog &m_dialog;
    TTiskForm &m_progress;
    HandOff m_handOff;
};
