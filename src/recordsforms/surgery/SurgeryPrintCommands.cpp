/*
 * Builds and hands over the surgery page's two prints: the receipt copies of the chosen receipt
 * file, and the insurer overview for a chosen period and insurer. Each command holds the automatic
 * closures back with an AutoClosureBracket for its whole run. Each finished PrintText goes to the
 * hand-off callback, or to PrintTextViaViewer when none is set. Build failures are reported in
 * warnings titled with the shell's main title. The overview first asks TLekarTiskDialog and stores
 * the chosen size in the registry, then shows the progress form while InsurerOverviewBuilder reads
 * the files.
 */
#include "recordsforms/surgery/SurgeryPrintCommands.h"

#include "widgets/TTiskForm.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "records/closures/IClosureBracket.h"
#include "records/surgery/InsurerOverviewBuilder.h"
#include "records/surgery/ReceiptCopiesBuilder.h"
#include "recordsforms/WidgetPrintMessages.h"
#include "recordsforms/surgery/SurgeryPage.h"
#include "recordsforms/surgery/TLekarTiskDialog.h"
#include "widgets/IRecordsShell.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

namespace {

// Language string handed to the receipt builder as the product name.
constexpr int ProductNameId = 236;
// Registry value with the last chosen print size of the overview: it is read as the dialog's
// default and written back after Tisk.
constexpr const char *SizeValue = "PrehledPojPismo";

using platform::ToQ;

// The hourglass and the progress window while the overview is built.
class BuildingOverview {
public:
    // A step count below 1 still gives the range 0..1, because a 0..0 range would turn the bar
    // into a busy indicator.
    BuildingOverview(TTiskForm &form, int steps) : m_form(form)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_form.setWindowTitle(QStringLiteral("Tisk"));
        m_form.Label1()->setText(QStringLiteral("Generuji tiskovou sestavu..."));
        m_form.ProgressBar()->setRange(0, std::max(steps, 1));
        m_form.ProgressBar()->setValue(0);
        m_form.show();
        // Painted at once: the overview is built on, and no other event may be handled in
        // its middle (the bar repaints itself as it moves).
        m_form.repaint();
    }
    ~BuildingOverview() { Done(); }
    // Done may be called early and then again by the destructor. m_done makes the second call do
    // nothing, so the cursor pushed once by the constructor is restored exactly once.
    void Done()
    {
        if (m_done)
            return;
        m_done = true;
        m_form.hide();
        QApplication::restoreOverrideCursor();
    }
    BuildingOverview(const BuildingOverview &) = delete;
    BuildingOverview &operator=(const BuildingOverview &) = delete;

private:
    TTiskForm &m_form;
    bool m_done = false;
};

} // namespace

SurgeryPrintCommands::SurgeryPrintCommands(IRecordsShell &shell, SurgeryPage &page, TLekarTiskDialog &dialog,
                                           TTiskForm &progress, HandOff handOff)
    : m_shell(shell), m_closures(shell.Closures()), m_owner(shell.Window()), m_page(page), m_dialog(dialog), m_progress(progress),
      m_handOff(std::move(handOff))
{
}

// With no hand-off set, the text goes to the viewer above the shell's window.
void SurgeryPrintCommands::HandOver(const PrintText &text)
{
    if (m_handOff)
        m_handOff(text);
    else
        PrintTextViaViewer(text, m_owner);
}

// Tags outside 1-6 do nothing. A missing choice, or a chosen file no longer on disk, returns
// without any message.
void SurgeryPrintCommands::LekarUctenky1MenuClick(int tag)
{
    if (tag < 1 || tag > 6)
        return;
    AutoClosureBracket bracket(m_closures);
    const TLekarSoubor *file = m_page.ChosenFile();
    if (file == nullptr || !QFileInfo::exists(QString::fromStdString(file->FileName)))
        return;
    const ReceiptCopiesBuilder::Result result =
        ReceiptCopiesBuilder::Build(file->FileName, tag, LoadLangString(ProductNameId));
    // A failed build shows the builder's error, a blank line ("\r\r") and the conversion-failed
    // text, and prints nothing.
    if (!result.Printed) {
        widgets::ShowWarning(m_owner, ToQ(m_shell.MainTitle()),
                             ToQ(result.Error + "\r\r" + LoadLangString(ReceiptCopiesBuilder::ConversionFailedId)));
        return;
    }
    HandOver(result.Text);
}

void SurgeryPrintCommands::LekarPrehledMenuClick()
{
    AutoClosureBracket bracket(m_closures);
    platform::Registry registry;
    LekarTiskChoice defaults;
    // The default From and To are the month before the day from Today, or before the system date
    // when Today is unset.
    const auto period = InsurerOverviewBuilder::PreviousMonth(Today ? Today() : QDate::currentDate());
    defaults.From = period.first;
    defaults.To = period.second;
    // With no stored value the size defaults to 0. Fill also turns an out-of-range stored index
    // into 0.
    defaults.Size = registry.ReadInteger(SizeValue, 0);
    m_dialog.Fill(InsurerOverviewBuilder::InsurerChoices(m_page.Pojistovny()), defaults);
    if (!m_dialog.Ask())
        return;
    const LekarTiskChoice choice = m_dialog.Choice();
    // The size is saved only after Tisk, so Storno keeps the one saved before.
    registry.WriteInteger(SizeValue, choice.Size);

    const std::int64_t from = InsurerOverviewBuilder::FromMinute(choice.From);
    const std::int64_t to = InsurerOverviewBuilder::ToMinute(choice.To);
    InsurerOverviewBuilder::Result result;
    {
        // The bar gets one step per file the builder will read, plus one; the callback below adds
        // one per step. The block scope hides the progress window and restores the cursor before
        // any message box appears.
        BuildingOverview building(m_progress, 1 + InsurerOverviewBuilder::FilesToRead(m_page.LekarSoubory(), from, to));
        InsurerOverviewBuilder builder(m_page.LekarSoubory(), m_page.Pojistovny());
        result = builder.Build({choice.From, choice.To, choice.Insurer, choice.Size}, [this] {
            m_progress.ProgressBar()->setValue(m_progress.ProgressBar()->value() + 1);
        });
        building.Done();
    }
    // Each warning gets its own box, and the boxes appear even when the overview then turns out to
    // hold no data.
    for (const std::string &warning : result.Warnings)
        widgets::ShowWarning(m_owner, ToQ(m_shell.MainTitle()),
                             ToQ(warning + "\r\r" + LoadLangString(ReceiptCopiesBuilder::ConversionFailedId)));
    // With no data there is only an information box, and nothing is handed over.
    if (result.NoData) {
        widgets::ShowInformation(m_owner, ToQ(m_shell.MainTitle()), ToQ(InsurerOverviewBuilder::NoDataText));
        return;
    }
    HandOver(result.Text);
}
