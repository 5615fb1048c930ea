#pragma once

#include "platform/Path.h"

#include <optional>
#include <string>
#include <vector>

class IClosureBracket;
class IOpenFileSet;
class IProgressDisplay;
class TSoubor;
class TSoubory;

// What the table import and export need of the main window: its dialogs and message boxes,
// the progress display and the hourglass, the registry, the closure bracket and the shown
// file. The window implements it; tests answer it from a script. Texts are code page 1250,
// paths and folders UTF-8 with "/" separators.
class ITableExchangePorts {
public:
    virtual ~ITableExchangePorts() = default;

    struct FileAsk {
        bool Save = false;
        int TitleId = 0;
        int FilterId = 0;          // UI string of the filter ("desc|pattern|..."); 0 none
        platform::Path Start;      // folder, or the proposed file in it
        std::string DefaultSuffix; // without the dot
    };
    // The chosen path; nullopt when cancelled.
    virtual std::optional<platform::Path> AskFile(const FileAsk &ask) = 0;
    enum class Icon { Information, Warning };
    virtual void Message(Icon icon, const std::string &title, const std::string &text) = 0;

    // The main window's roles: the closure bracket, the progress display with the hourglass, and
    // the open set with its shown file.
    virtual IClosureBracket &Closures() = 0;
    virtual IProgressDisplay &ProgressDisplay() = 0;
    virtual IOpenFileSet &Files() = 0;

    // Values of section "Ver2"; empty when missing.
    virtual platform::Path ReadSetting(const std::string &name) = 0;
    virtual void WriteSetting(const std::string &name, const platform::Path &folder) = 0;

    virtual platform::Path ProgramFolder() const = 0; // ends in "/"
    virtual std::string ProductName() const = 0;
    virtual std::string MainTitle() const = 0;

    // Draws the stored logo on the logo page.
    virtual void ShowLogo() = 0;
    // The sort command of the grid: whether it is enabled now, and running it.
    virtual bool SortEnabled() = 0;
    virtual void Sort() = 0;
    // The texts of the shown grid, every row (fixed ones included) and every cell.
    virtual std::vector<std::vector<std::string>> GridTexts() = 0;
    // Offers the readable and the data export of a report below the export button; the choice
    // comes back as ExportCSVFile(true / false).
    virtual void PopExportMenu() = 0;
};

// The current register file in and out of the program: the one-file data export and the data
// import, the CSV export (records, or a report as shown) and import, the translation files of
// the text files, and the receipt logo from a black-and-white bitmap. Each command runs inside
// the closure bracket with the hourglass, ends its progress display on every way out and shows
// its own messages; none lets an exception out. The CSV and translation dialogs start in the
// folder used last ("ImportCSV", "ExportCSV", "ImportLNG", "ExportLNG" in "Ver2").
//
// An import builds the new rows apart: a failed one leaves the rows and the modified flag as
// they were; a successful one marks the set modified, so that closing asks to save it.
class TableExchange {
public:
    explicit TableExchange(ITableExchangePorts &ports) : m_ports(ports) {}

    // Export menu: the current file as a data file that a set of the same model imports.
    void ExportMenuClick();
    // Import menu: the files a data file of any version holds replace those of the set.
    void ImportMenuClick();
    // Export button of the table and of the pages: a report shown in the grid offers the
    // readable export, anything else exports its records at once.
    void ExportCSVButtonClick();
    // The CSV export proper; readable: the grid's texts as shown (reports only).
    void ExportCSVFile(bool readable);
    void ImportCSVButtonClick();
    // Translation files of the text files 24 and 28.
    void ExportLNGFile();
    // True when the file was imported.
    bool ImportLNGFile();
    // Loads the receipt logo from a bitmap into the logo file.
    void LogoButtonClick();

    // name without " * / : < > ? \ and |.
    static std::string SafeFileName(const std::string &name);
    // Lines of the readable export: every cell followed by ";", a cell that begins with "~"
    // without its first two characters (the display's style code), CR LF after every row.
    static std::string GridAsText(const std::vector<std::vector<std::string>> &rows);
    // The folder of a path, up to and including its last separator.
    static std::string FolderOf(const std::string &path);

    // Names of the remembered folders.
    static constexpr const char *ImportCsvFolder = "ImportCSV";
    static constexpr const char *ExportCsvFolder = "ExportCSV";
    static constexpr const char *ImportLngFolder = "ImportLNG";
    static constexpr const char *ExportLngFolder = "ExportLNG";
    // The remembered folder (with a trailing "/"), or the program folder when none is
    // remembered or it no longer exists.
    std::string StoredFolder(const char *name);
    // Proposed path of an export: the stored folder, the safe file name and the extension.
    std::string ProposedPath(const char *folderName, const TSoubor &file, const std::string &extension);

private:
    enum class ExportKind { Csv, Readable, Translation };
    void ExportText(ExportKind kind);
    bool ImportText(bool translation);
    std::string Format(int id, const std::string &value) const;
    std::string FormatNumber(int id, int value) const;

    ITableExchangePorts &m_ports;
};
