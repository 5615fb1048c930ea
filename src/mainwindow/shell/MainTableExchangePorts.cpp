/*
 * Implements the table import and export ports by forwarding to the main form, its data area, the
 * controls by id, the menus and the status bar. File dialogs and message boxes are parented to the
 * form. Remembered folders go through a fresh Registry object on each call. ShowLogo decodes the
 * logo file into the logo page and reports progress while it draws.
 */
#include "mainwindow/shell/MainTableExchangePorts.h"

#include "mainwindow/IShellControls.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/exchange/LogoPage.h"
#include "mainwindow/table/DataArea.h"
#include "model/files/LogoCodec.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>

namespace {

using platform::ToQ;

// The language string id of the caption shown in the status bar while the logo is drawn.
constexpr int kDrawingLogo = 118;

} // namespace

std::optional<platform::Path> MainTableExchangePorts::AskFile(const FileAsk &ask)
{
    widgets::FileDialogRequest dialog;
    dialog.save = ask.Save;
    dialog.title = ToQ(LoadLangString(ask.TitleId));
    // A path of a file in the folder makes the dialog start there with that name proposed.
    dialog.folder = ask.Start;
    // A FilterId of 0 leaves the dialog without a filter.
    if (ask.FilterId != 0)
        dialog.filter = ToQ(LoadLangString(ask.FilterId));
    dialog.defaultSuffix = QString::fromStdString(ask.DefaultSuffix);
    // Open dialogs accept only existing files; save dialogs ask before overwriting.
    dialog.mustExist = !ask.Save;
    dialog.overwritePrompt = true;
    const widgets::FileDialogResult result = widgets::ShowFileDialog(&m_form, dialog);
    // A cancelled dialog, or an accepted one with an empty path, gives no path.
    if (!result.accepted || result.path.empty())
        return std::nullopt;
    return result.path;
}

void MainTableExchangePorts::Message(Icon icon, const std::string &title, const std::string &text)
{
    // Any icon other than Information is shown as a warning.
    widgets::ShowMessage(&m_form, {icon == Icon::Information ? QMessageBox::Information : QMessageBox::Warning,
                                   ToQ(title), ToQ(text), QMessageBox::Ok, QMessageBox::Ok});
}

IClosureBracket &MainTableExchangePorts::Closures() { return m_form; }

IProgressDisplay &MainTableExchangePorts::ProgressDisplay() { return m_statusBar; }

IOpenFileSet &MainTableExchangePorts::Files() { return m_form; }

platform::Path MainTableExchangePorts::ReadSetting(const std::string &name)
{
    const platform::Registry registry;
    return registry.ReadPath(name);
}

void MainTableExchangePorts::WriteSetting(const std::string &name, const platform::Path &folder)
{
    platform::Registry registry;
    registry.WritePath(name, folder);
}

platform::Path MainTableExchangePorts::ProgramFolder() const { return m_form.ProgramFolder(); }

std::string MainTableExchangePorts::ProductName() const { return TMainForm::ProductName(); }

std::string MainTableExchangePorts::MainTitle() const { return TMainForm::MainTitle(); }

void MainTableExchangePorts::ShowLogo()
{
    LogoPage &page = *m_form.LogoPanel();
    const TSoubor *file = m_form.GetSoubor(FileNo(RegisterFile::GraphicLogo));
    const int width = m_form.OpenSet() != nullptr ? m_form.OpenSet()->LogoWidth : 0;
    // With no logo file, an empty one, or a logo width of 0 or less, an empty bitmap is shown and
    // no progress appears.
    if (file == nullptr || file->RowCount() == 0 || width <= 0) {
        page.ShowLogo(LogoBitmap{});
        return;
    }
    // The destructor ends the progress on every way out of this function, including an exception
    // from the decoder.
    struct ProgressScope {
        MainStatusBar &status;
        ~ProgressScope() { status.EndProgress(); }
    };
    // The first byte of the stream is the height, the maximum of the progress display.
    bool hex = false;
    // The first two characters of the first row's cell 1 are read as hex; for example, "3F…" gives
    // a maximum of 63. If they are not hex, the maximum is 0, which shows a busy indicator.
    const int height = QString::fromStdString(file->Row(0).GetCell(1).substr(0, 2)).toInt(&hex, 16);
    m_statusBar.BeginProgress(LoadLangString(kDrawingLogo), hex ? height : 0);
    ProgressScope scope{m_statusBar};
    QProgressBar *bar = m_statusBar.ProgressBar();
    // The callback writes the row straight into the bar and ignores the second argument. Unlike
    // SetProgress, it forces no repaint.
    const LogoBitmap bitmap = LogoCodec::ReadFromFile(*file, width, [bar](int row, int) { bar->setValue(row); });
    page.ShowLogo(bitmap);
}

// Sorting is allowed exactly when the Setridit menu item is enabled.
bool MainTableExchangePorts::SortEnabled() { return m_controls.Action(ActionId::SetriditMenu).isEnabled(); }

void MainTableExchangePorts::Sort() { m_form.TableEditor().Sort.SetriditMenuClick(); }

std::vector<std::vector<std::string>> MainTableExchangePorts::GridTexts() { return m_data.GridTexts(); }

void MainTableExchangePorts::PopExportMenu()
{
    const QToolButton &button = m_controls.Button(ButtonId::ExportCSVButton);
    // The popup opens at the button's bottom-left corner, mapped to screen coordinates.
    m_controls.PopupMenu(*m_menus.ExportZpravaMenu(), button.mapToGlobal(QPoint(0, button.height())));
}
