#include "mainwindow/exchange/TableExchange.h"

#include "mainwindow/exchange/LogoPicture.h"
#include "model/files/IOpenFileSet.h"
#include "model/files/LogoCodec.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/formats/DataFileType.h"
#include "model/formats/RecordTextFile.h"
#include "model/formats/SingleFileExport.h"
#include "model/formats/ZefaExportFile.h"
#include "model/text/LangStrings.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/IProgressDisplay.h"
#include "records/closures/IClosureBracket.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {

// UI strings of the dialogs and messages.
constexpr int kExportDataTitle = 120;
constexpr int kExportDataProgress = 121;
constexpr int kImportDataTitle = 122;
constexpr int kDataFilter = 723;
constexpr int kImportTitle = 871;
constexpr int kCsvFilter = 872;
constexpr int kImportFailed = 873;
constexpr int kImportDone = 874;
constexpr int kExportTitle = 876;
constexpr int kExportFailed = 877;
constexpr int kExportDone = 878;
constexpr int kTranslationFilter = 1011;
constexpr int kPictureFilter = 41;
constexpr int kPictureTitle = 42;
constexpr int kNoGraphicLogo = 108;
constexpr int kNotMonochrome = 109;
constexpr int kConvertToMonochrome = 110;
constexpr int kTooNarrow = 111;
constexpr int kFixWidth = 112;
constexpr int kLogoTitle = 113;
constexpr int kTooWide = 114;
constexpr int kWidthCut = 115;
constexpr int kTooHigh = 116;
constexpr int kHeightCut = 117;
constexpr int kLogoToData = 119;

using Icon = ITableExchangePorts::Icon;

// The hourglass and the progress display, each ended on every way out.
class BusyCursor {
public:
    explicit BusyCursor(IProgressDisplay &display) : m_display(display) { m_display.SetBusyCursor(true); }
    ~BusyCursor() { m_display.SetBusyCursor(false); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    IProgressDisplay &m_display;
};

class Progress {
public:
    Progress(IProgressDisplay &display, int textId, int max) : m_display(display)
    {
        m_display.BeginProgress(LoadLangString(textId), max);
    }
    ~Progress() { m_display.EndProgress(); }
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;
    TProgressFn Step()
    {
        return [this](int position, int) { m_display.SetProgress(position); };
    }

private:
    IProgressDisplay &m_display;
};

std::string TextToUtf8(const std::string &cp1250)
{
    return platform::ToQ(cp1250).toUtf8().toStdString();
}

std::string Replaced(std::string text, const char *placeholder, const std::string &value)
{
    if (const size_t at = text.find(placeholder); at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

std::string Joined(int first, const std::string &second)
{
    return LoadLangString(first) + "\n\n" + second;
}

// The name with the extension added when it has none (a dialog answered by a script or a
// typed name that ends without one).
std::string WithSuffix(const std::string &path, const std::string &suffix)
{
    if (suffix.empty() || !QFileInfo(QString::fromUtf8(path)).suffix().isEmpty())
        return path;
    return path + "." + suffix;
}

} // namespace

// --- Helpers --------------------------------------------------------------------------------

std::string TableExchange::SafeFileName(const std::string &name)
{
    static const std::string forbidden = "\"*/:<>?\\|";
    std::string safe;
    safe.reserve(name.size());
    for (char c : name)
        if (forbidden.find(c) == std::string::npos)
            safe += c;
    return safe;
}

std::string TableExchange::GridAsText(const std::vector<std::vector<std::string>> &rows)
{
    std::string text;
    for (const std::vector<std::string> &row : rows) {
        for (const std::string &cell : row) {
            if (!cell.empty() && cell[0] == '~')
                text += cell.size() > 2 ? cell.substr(2) : std::string();
            else
                text += cell;
            text += ';';
        }
        text += "\r\n";
    }
    return text;
}

std::string TableExchange::FolderOf(const std::string &path)
{
    const size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string TableExchange::StoredFolder(const char *name)
{
    std::string folder = m_ports.ReadSetting(name).Native();
    if (folder.empty() || !QDir(platform::PathToQ(platform::Path(folder))).exists())
        folder = m_ports.ProgramFolder().Native();
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

std::string TableExchange::ProposedPath(const char *folderName, const TSoubor &file,
                                        const std::string &extension)
{
    return StoredFolder(folderName) + TextToUtf8(SafeFileName(file.Name)) + "." + extension;
}

std::string TableExchange::Format(int id, const std::string &value) const
{
    return Replaced(LoadLangString(id), "%s", value);
}

std::string TableExchange::FormatNumber(int id, int value) const
{
    return Replaced(LoadLangString(id), "%d", std::to_string(value));
}

// --- Data export and import -----------------------------------------------------------------

void TableExchange::ExportMenuClick()
{
    TSoubor *file = m_ports.Files().ShownFile();
    TSoubory *set = m_ports.Files().OpenSet();
    if (file == nullptr || set == nullptr)
        return;
    AutoClosureBracket bracket(m_ports.Closures());
    const std::optional<platform::Path> path =
        m_ports.AskFile({true, kExportDataTitle, kDataFilter, m_ports.ProgramFolder(), "wvt"});
    if (!path)
        return;
    try {
        BusyCursor busy(m_ports.ProgressDisplay());
        Progress progress(m_ports.ProgressDisplay(), kExportDataProgress, file->RowCount());
        SingleFileExport::Export(*set, file->Number, WithSuffix(path->Native(), "wvt"), progress.Step());
    } catch (const std::exception &e) {
        m_ports.Message(Icon::Warning, m_ports.MainTitle(), e.what());
    }
}

void TableExchange::ImportMenuClick()
{
    TSoubory *set = m_ports.Files().OpenSet();
    if (set == nullptr)
        return;
    AutoClosureBracket bracket(m_ports.Closures());
    const std::optional<platform::Path> path =
        m_ports.AskFile({false, kImportDataTitle, kDataFilter, m_ports.ProgramFolder(), {}});
    if (!path)
        return;
    try {
        BusyCursor busy(m_ports.ProgressDisplay());
        SingleFileExport::Import(*set, DetectFileType(path->Native()), path->Native());
        set->Modified = true;
    } catch (const std::exception &e) {
        m_ports.Message(Icon::Warning, m_ports.MainTitle(), e.what());
    }
    if (m_ports.Files().ShownFile() != nullptr)
        m_ports.Files().ShowFile();
}

// --- CSV and translation files --------------------------------------------------------------

void TableExchange::ExportCSVButtonClick()
{
    TSoubor *file = m_ports.Files().ShownFile();
    if (file == nullptr)
        return;
    if (file->Shown)
        m_ports.PopExportMenu();
    else
        ExportCSVFile(false);
}

void TableExchange::ExportCSVFile(bool readable)
{
    ExportText(readable ? ExportKind::Readable : ExportKind::Csv);
}

void TableExchange::ExportLNGFile()
{
    ExportText(ExportKind::Translation);
}

void TableExchange::ExportText(ExportKind kind)
{
    TSoubor *file = m_ports.Files().ShownFile();
    TSoubory *set = m_ports.Files().OpenSet();
    if (file == nullptr || set == nullptr)
        return;
    AutoClosureBracket bracket(m_ports.Closures());
    const bool translation = kind == ExportKind::Translation;
    const char *folderName = translation ? ExportLngFolder : ExportCsvFolder;
    const std::string suffix = translation ? "lng" : "csv";
    const std::optional<platform::Path> chosen =
        m_ports.AskFile({true, kExportTitle, translation ? kTranslationFilter : kCsvFilter,
                         platform::Path(ProposedPath(folderName, *file, suffix)), suffix});
    if (!chosen)
        return;
    const std::string path = WithSuffix(chosen->Native(), suffix);
    m_ports.WriteSetting(folderName, platform::Path(FolderOf(path)));
    std::string error;
    bool ok = true;
    try {
        BusyCursor busy(m_ports.ProgressDisplay());
        if (translation) {
            ZefaExportFile::Export(*file, path, *set);
        } else if (kind == ExportKind::Readable && file->Shown) {
            if (!platform::AtomicFile::Write(path, GridAsText(m_ports.GridTexts()), &error))
                throw ETextFileError(ETextFileError::Writing, path, error);
        } else {
            RecordTextFile::Save(*file, path, {}, set);
        }
    } catch (const std::exception &e) {
        ok = false;
        error = e.what();
    }
    m_ports.Files().ShowFile();
    if (ok)
        m_ports.Message(Icon::Information, m_ports.ProductName(),
                        Format(kExportDone, platform::FromUtf8(path)));
    else
        m_ports.Message(Icon::Warning, m_ports.ProductName(), Format(kExportFailed, error));
}

void TableExchange::ImportCSVButtonClick()
{
    // The sort runs after the import's bracket has closed, as a command of its own.
    if (ImportText(false) && m_ports.SortEnabled())
        m_ports.Sort();
}

bool TableExchange::ImportLNGFile()
{
    return ImportText(true);
}

bool TableExchange::ImportText(bool translation)
{
    TSoubor *file = m_ports.Files().ShownFile();
    TSoubory *set = m_ports.Files().OpenSet();
    if (file == nullptr || set == nullptr)
        return false;
    AutoClosureBracket bracket(m_ports.Closures());
    const char *folderName = translation ? ImportLngFolder : ImportCsvFolder;
    const std::optional<platform::Path> path = m_ports.AskFile(
        {false, kImportTitle, translation ? kTranslationFilter : kCsvFilter, platform::Path(StoredFolder(folderName)), {}});
    if (!path)
        return false;
    m_ports.WriteSetting(folderName, platform::Path(FolderOf(path->Native())));
    std::string error;
    try {
        BusyCursor busy(m_ports.ProgressDisplay());
        // The row number is left out of the file unless the file is 1, 2, 4, 5 or 66; the
        // import numbers the rows again.
        if (translation)
            ZefaExportFile::Import(*file, path->Native(), file->TextStartColumn() > 0, *set);
        else
            RecordTextFile::Load(*file, path->Native(), {.startColumn = file->TextStartColumn()}, set);
        set->Modified = true;
    } catch (const std::exception &e) {
        error = e.what();
        if (error.empty())
            error = "?";
    }
    m_ports.Files().ShowFile();
    if (!error.empty()) {
        m_ports.Message(Icon::Warning, m_ports.ProductName(), Format(kImportFailed, error));
        return false;
    }
    m_ports.Message(Icon::Information, m_ports.ProductName(),
                    Format(kImportDone, platform::FromUtf8(path->Native())));
    return true;
}

// --- Logo -----------------------------------------------------------------------------------

void TableExchange::LogoButtonClick()
{
    TSoubor *file = m_ports.Files().ShownFile();
    TSoubory *set = m_ports.Files().OpenSet();
    if (file == nullptr || set == nullptr)
        return;
    const int logoWidth = set->LogoWidth;
    if (logoWidth <= 0) {
        m_ports.Message(Icon::Information, file->Name, LoadLangString(kNoGraphicLogo));
        return;
    }
    AutoClosureBracket bracket(m_ports.Closures());
    const std::optional<platform::Path> path =
        m_ports.AskFile({false, kPictureTitle, kPictureFilter, m_ports.ProgramFolder(), {}});
    if (!path)
        return;
    LogoPicture picture;
    {
        BusyCursor busy(m_ports.ProgressDisplay());
        picture = LogoPicture::Load(path->Native(), logoWidth, LogoCodec::MaxHeight);
    }
    if (picture.Result == LogoPicture::Status::Unreadable) {
        m_ports.Message(Icon::Warning, file->Name,
                        Format(kImportFailed, platform::FromUtf8(path->Native()) + ": " + picture.Error));
        m_ports.ShowLogo();
        return;
    }
    if (picture.Result == LogoPicture::Status::NotMonochrome) {
        m_ports.Message(Icon::Warning, file->Name,
                        Joined(kNotMonochrome, LoadLangString(kConvertToMonochrome)));
        m_ports.ShowLogo();
        return;
    }
    // The picture keeps at most the logo's width and 224 rows; the messages say what was cut.
    const std::string title = LoadLangString(kLogoTitle);
    if (picture.Width < logoWidth) {
        m_ports.Message(Icon::Warning, title,
                        FormatNumber(kTooNarrow, logoWidth) + "\n\n" + LoadLangString(kFixWidth));
        m_ports.ShowLogo();
        return;
    }
    if (picture.Width > logoWidth)
        m_ports.Message(Icon::Warning, title,
                        FormatNumber(kTooWide, logoWidth) + "\n\n" + FormatNumber(kWidthCut, logoWidth));
    if (picture.Height > LogoCodec::MaxHeight)
        m_ports.Message(Icon::Warning, title, Joined(kTooHigh, LoadLangString(kHeightCut)));
    const LogoBitmap &bitmap = picture.Bitmap;
    try {
        BusyCursor busy(m_ports.ProgressDisplay());
        Progress progress(m_ports.ProgressDisplay(), kLogoToData, bitmap.Height);
        LogoCodec::WriteToFile(*file, bitmap, progress.Step());
    } catch (const std::exception &e) {
        m_ports.Message(Icon::Warning, title, Format(kImportFailed, e.what()));
        m_ports.ShowLogo();
        return;
    }
    file->LogoImageWidth = bitmap.Width;
    file->LogoImageHeight = bitmap.Height;
    set->Modified = true;
    m_ports.Files().ShowFile();
}
