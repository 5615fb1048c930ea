/*
 * Opens, creates, reads and writes dBase tables through shapelib, with every file access of
 * shapelib routed through local I/O hooks. Open and Create set a thread-local path, which the open
 * hook uses in place of whatever name shapelib builds, and clear it after the call. Errors met by
 * shapelib or the hooks land in the thread-local t_lastError or in the per-file HookFile, and the
 * DbfTable methods copy them into the caller's error text. A table that opens is checked against
 * its file's size and field widths before it is handed out. Cells are written padded to their
 * field width, numbers right-aligned in fixed notation, and Close reports any failure of the final
 * header write or of the close.
 */
#include "records/exchange/DbfTable.h"

#include "platform/AtomicFile.h"

#include <shapefil.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>

namespace {

// shapelib reaches the file only through these hooks. FOpen hands out the one path this
// table chose whatever name shapelib composed, and refuses the ".cpg" side file. shapelib
// itself looks at no result of a write, a seek (whose flush may be the write that fails) or the
// header update, so the file handle keeps the first failure of any of them with its errno, and
// the close reports it, as well as an error the stream kept or its own failure.
struct HookFile {
    std::FILE *fp = nullptr;
    int error = 0; // errno of the first failed write, flush, seek or close; 0: none
};

// Set only for the length of one DBFOpenLL or DBFCreateLL call on this thread; at any other time
// HookOpen refuses every open.
thread_local const std::string *t_chosenPath = nullptr;
thread_local std::string t_lastError;

// The fault seam of the tests: counts the writes, flushes, seeks and closes and fails the Nth.
struct IoFaults {
    // failAt counts from 1: a failAt of 3 fails the third write, flush, seek or close after
    // FailIoForTests.
    long long failAt = 0; // 0: off
    int errnum = 0;
    long long count = 0;
};
IoFaults g_faults;

// True when this operation is the one the tests asked to fail; errno is then set.
bool InjectedFault()
{
    // Every hooked write, flush, seek and close is counted, even while the seam is off, so
    // IoCountForTests tells how many there were.
    ++g_faults.count;
    if (g_faults.failAt == 0 || g_faults.count != g_faults.failAt)
        return false;
    errno = g_faults.errnum;
    return true;
}

void Remember(SAFile file, int errnum);

bool EndsWithNoCase(const char *name, const char *suffix)
{
    const size_t n = std::strlen(name), s = std::strlen(suffix);
    if (n < s)
        return false;
    // Only ASCII letters are folded, and suffix must already be lower case; "TABLE.CPG" matches
    // ".cpg".
    for (size_t i = 0; i < s; ++i) {
        char a = name[n - s + i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (a != suffix[i])
            return false;
    }
    return true;
}

SAFile HookOpen(const char *name, const char *access)
{
    // Any name other than a .cpg side file opens the chosen path in the requested mode. A .cpg
    // name, or any open outside Open or Create, gets null.
    if (!t_chosenPath || EndsWithNoCase(name, ".cpg"))
        return nullptr;
    std::FILE *fp = std::fopen(t_chosenPath->c_str(), access);
    if (!fp) {
        // This errno text is what Open or Create reports when shapelib returns no handle.
        t_lastError = platform::AtomicFile::ErrnoText(errno);
        return nullptr;
    }
    return reinterpret_cast<SAFile>(new HookFile{fp, 0});
}

HookFile *FileOf(SAFile file) { return reinterpret_cast<HookFile *>(file); }

void Remember(SAFile file, int errnum)
{
    // Only the first failure is kept. An errno of 0, as after a short write that set none, is
    // stored as EIO so the failure is not lost.
    if (FileOf(file)->error == 0)
        FileOf(file)->error = errnum != 0 ? errnum : EIO;
}

SAOffset HookRead(void *p, SAOffset size, SAOffset count, SAFile file)
{
    return std::fread(p, size, count, FileOf(file)->fp);
}

SAOffset HookWrite(void *p, SAOffset size, SAOffset count, SAFile file)
{
    if (InjectedFault()) {
        Remember(file, errno);
        return 0;
    }
    const SAOffset done = std::fwrite(p, size, count, FileOf(file)->fp);
    // A short count counts as a failed write, even though shapelib never checks it.
    if (done != count)
        Remember(file, errno);
    return done;
}

SAOffset HookSeek(SAFile file, SAOffset offset, int whence)
{
    // A seek flushes what the stream holds: its failure is a lost write.
    if (InjectedFault()) {
        Remember(file, errno);
        return static_cast<SAOffset>(-1);
    }
    const int result = std::fseek(FileOf(file)->fp, static_cast<long>(offset), whence);
    if (result != 0)
        Remember(file, errno);
    return static_cast<SAOffset>(result);
}

SAOffset HookTell(SAFile file) { return static_cast<SAOffset>(std::ftell(FileOf(file)->fp)); }

int HookFlush(SAFile file)
{
    if (InjectedFault()) {
        Remember(file, errno);
        return EOF;
    }
    const int result = std::fflush(FileOf(file)->fp);
    if (result != 0)
        Remember(file, errno);
    return result;
}

int HookClose(SAFile file)
{
    HookFile *hf = FileOf(file);
    // errno is cleared so that a stream error flagged without a fresh errno is stored as EIO
    // rather than as a stale value.
    errno = 0;
    if (std::fflush(hf->fp) != 0 || std::ferror(hf->fp))
        Remember(file, errno);
    // The injected close fault is counted after the real flush, and its errno is saved before
    // fclose can overwrite it. The file is closed in every case.
    const bool injected = InjectedFault();
    const int injectedErrno = errno;
    int result = std::fclose(hf->fp);
    if (result != 0)
        Remember(file, errno);
    if (injected) {
        Remember(file, injectedErrno);
        result = EOF;
    }
    // Any failure kept over the file's life becomes t_lastError, which Close reads after DBFClose
    // returns.
    if (hf->error != 0)
        t_lastError = platform::AtomicFile::ErrnoText(hf->error);
    delete hf;
    return result;
}

int HookRemove(const char *) { return 0; } // shapelib only removes side files we never make

void HookError(const char *message) { t_lastError = message ? message : ""; }

// Numbers that shapelib converts go through the same parser as Number, so a malformed field reads
// as 0.
double HookAtof(const char *text) { return DbfNumberFromText(text ? text : ""); }

SAHooks *Hooks()
{
    // One hooks table serves the process; it is filled on first use.
    static SAHooks hooks = [] {
        SAHooks h{};
        h.FOpen = HookOpen;
        h.FRead = HookRead;
        h.FWrite = HookWrite;
        h.FSeek = HookSeek;
        h.FTell = HookTell;
        h.FFlush = HookFlush;
        h.FClose = HookClose;
        h.Remove = HookRemove;
        h.Error = HookError;
        h.Atof = HookAtof;
        return h;
    }();
    return &hooks;
}

std::string Trimmed(std::string_view text)
{
    size_t first = 0, last = text.size();
    // Spaces and NUL bytes are cut from both ends.
    while (first < last && (text[first] == ' ' || text[first] == '\0'))
        ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\0'))
        --last;
    return std::string(text.substr(first, last - first));
}

void SetError(std::string *error, std::string text)
{
    if (error)
        *error = std::move(text);
}

DBFHandle H(void *handle) { return static_cast<DBFHandle>(handle); }

unsigned Le16(const unsigned char *p)
{
    return p[0] | (p[1] << 8u);
}
uint64_t Le32(const unsigned char *p)
{
    // The top byte is widened first: shifted as an int by 24, a byte of 0x80 or more would land in
    // the sign bit.
    return p[0] | (p[1] << 8u) | (p[2] << 16u) | (uint64_t(p[3]) << 24u);
}

// shapelib trusts the header: a record count or lengths the file cannot hold make it read past
// the end record after record (2^31 - 1 claimed records keep it busy for hours) or take a cut
// table for a whole one. So the header is held against the file's size and the fields first.
std::string LayoutFault(const std::string &path, DBFHandle handle)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return "cannot be read";
    const uint64_t size = static_cast<uint64_t>(in.tellg());
    unsigned char head[12] = {};
    in.seekg(0);
    if (size < sizeof head || !in.read(reinterpret_cast<char *>(head), sizeof head))
        return "not a dBase table";
    const uint64_t records = Le32(head + 4);
    const unsigned headerLength = Le16(head + 8);
    const unsigned recordLength = Le16(head + 10);
    const int fields = DBFGetFieldCount(handle);
    // The header holds 32 bytes, 32 per field descriptor and one terminator byte, so 3 fields need
    // at least 129 bytes.
    const uint64_t fieldsEnd = 32 + 32 * static_cast<uint64_t>(std::max(fields, 0)) + 1; // the 0Dh after them
    if (headerLength < fieldsEnd || headerLength > size)
        return "damaged dBase table: its header of " + std::to_string(headerLength) + " bytes does not fit " +
               std::to_string(fields) + " fields and a file of " + std::to_string(size) + " bytes";
    // Starts at 1 for the deletion-flag byte, then adds each field's width.
    uint64_t widths = 1; // the deletion flag
    for (int i = 0; i < fields; ++i) {
        int width = 0, decimals = 0;
        DBFGetFieldInfo(handle, i, nullptr, &width, &decimals);
        widths += static_cast<uint64_t>(std::max(width, 0));
    }
    if (recordLength != widths)
        return "damaged dBase table: its header gives records of " + std::to_string(recordLength) +
               " bytes, its fields make " + std::to_string(widths);
    // records*recordLength is computed in 64 bits, where 32-bit counts and 16-bit lengths cannot
    // wrap. For example, 1000 records of 50 bytes after a 129-byte header need 50129 bytes.
    if (records > static_cast<uint64_t>(std::numeric_limits<int>::max()) ||
        headerLength + records * recordLength > size)
        return "damaged dBase table: its header claims " + std::to_string(records) + " records of " +
               std::to_string(recordLength) + " bytes, the file holds " + std::to_string(size) + " bytes";
    return {};
}

} // namespace

double DbfNumberFromText(std::string_view text)
{
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty())
        return 0;
    const char *begin = trimmed.data();
    const char *end = begin + trimmed.size();
    // from_chars does not accept a leading '+', so it is stepped over here.
    if (*begin == '+')
        ++begin;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole trimmed text must be consumed: "12.50" gives 12.5, while "12a", "1e999" (out of
    // range) and "nan" give 0.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return 0;
    return value;
}

void DbfTable::FailIoForTests(long long n, int errnum)
{
    // Arms the seam and restarts the count.
    g_faults = IoFaults{n, errnum, 0};
}

long long DbfTable::IoCountForTests() { return g_faults.count; }

DbfTable::DbfTable(void *handle, std::string path) : m_handle(handle), m_path(std::move(path)) {}

DbfTable::~DbfTable() { Close(nullptr); }

std::unique_ptr<DbfTable> DbfTable::Open(const std::string &path, bool writable, std::string *error)
{
    t_chosenPath = &path;
    t_lastError.clear();
    // path outlives the call, so the pointer stays valid during it; clearing it right after makes
    // later opens on this thread be refused.
    DBFHandle handle = DBFOpenLL(path.c_str(), writable ? "rb+" : "rb", Hooks());
    t_chosenPath = nullptr;
    if (!handle) {
        SetError(error, path + ": " + (t_lastError.empty() ? std::string("not a dBase table") : t_lastError));
        return nullptr;
    }
    // The table takes the handle before the layout check, so the destructor of a rejected table
    // closes it.
    std::unique_ptr<DbfTable> table(new DbfTable(handle, path));
    if (const std::string fault = LayoutFault(path, handle); !fault.empty()) {
        SetError(error, path + ": " + fault);
        return nullptr;
    }
    return table;
}

std::unique_ptr<DbfTable> DbfTable::Create(const std::string &path, const std::vector<DbfField> &fields,
                                           int languageDriver, std::string *error)
{
    // The code page text takes the form "LDID/<n>", with n the given language driver.
    const std::string codePage = "LDID/" + std::to_string(languageDriver);
    t_chosenPath = &path;
    t_lastError.clear();
    DBFHandle handle = DBFCreateLL(path.c_str(), codePage.c_str(), Hooks());
    t_chosenPath = nullptr;
    if (!handle) {
        SetError(error, path + ": " + (t_lastError.empty() ? std::string("cannot be created") : t_lastError));
        return nullptr;
    }
    std::unique_ptr<DbfTable> table(new DbfTable(handle, path));
    for (const DbfField &field : fields) {
        // A field that shapelib refuses ends Create; the table is dropped, and its destructor
        // closes the partial file.
        if (DBFAddNativeFieldType(handle, field.Name.c_str(), field.Type, field.Width, field.Decimals) < 0) {
            SetError(error, path + ": field " + field.Name + " cannot be added");
            return nullptr;
        }
    }
    return table;
}

int DbfTable::RecordCount() const { return DBFGetRecordCount(H(m_handle)); }
int DbfTable::FieldCount() const { return DBFGetFieldCount(H(m_handle)); }

DbfField DbfTable::Field(int index) const
{
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    DbfField field;
    DBFGetFieldInfo(H(m_handle), index, name, &field.Width, &field.Decimals);
    field.Name = name;
    field.Type = DBFGetNativeFieldType(H(m_handle), index);
    return field;
}

int DbfTable::FieldIndex(std::string_view name) const
{
    for (int i = 0; i < FieldCount(); ++i) {
        const std::string fieldName = Field(i).Name;
        // Field names compare with ASCII case folded. The first match is returned, or -1 when none
        // matches.
        if (fieldName.size() == name.size() &&
            std::equal(name.begin(), name.end(), fieldName.begin(), [](char a, char b) {
                auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
                return up(a) == up(b);
            }))
            return i;
    }
    return -1;
}

bool DbfTable::IsDeleted(int record) const { return DBFIsRecordDeleted(H(m_handle), record) != 0; }

std::string DbfTable::Text(int record, int field) const
{
    // An out-of-range cell reads as empty without calling shapelib; only a null from shapelib sets
    // m_readFailed.
    if (field < 0 || field >= FieldCount() || record < 0 || record >= RecordCount())
        return {};
    const char *text = DBFReadStringAttribute(H(m_handle), record, field);
    if (!text) {
        m_readFailed = true;
        return {};
    }
    return Trimmed(text);
}

double DbfTable::Number(int record, int field) const
{
    if (field < 0 || field >= FieldCount())
        return 0;
    const char type = DBFGetNativeFieldType(H(m_handle), field);
    // Any type other than 'C', 'N' or 'F' reads as 0.
    if (type != 'C' && type != 'N' && type != 'F')
        return 0;
    return DbfNumberFromText(Text(record, field));
}

int DbfTable::AppendRecord(std::string *error)
{
    // The new record's index is the current count.
    const int record = RecordCount();
    if (FieldCount() == 0) {
        SetError(error, m_path + ": the table has no fields");
        return -1;
    }
    // Writing a blank into the record one past the end makes shapelib add a record of blanks.
    if (!WriteCell(record, 0, std::string(), error))
        return -1;
    return record;
}

bool DbfTable::WriteCell(int record, int field, const std::string &cell, std::string *error)
{
    if (field < 0 || field >= FieldCount()) {
        SetError(error, m_path + ": no such field");
        return false;
    }
    // The text is padded with spaces or cut so that its length equals the field's width.
    std::string value = cell;
    const int width = Field(field).Width;
    value.resize(static_cast<size_t>(width), ' ');
    if (!DBFWriteAttributeDirectly(H(m_handle), record, field, value.data())) {
        // The cause is the first failure kept by the hook file, since shapelib's fp member is the
        // SAFile that HookOpen returned.
        const int cause = H(m_handle)->fp ? FileOf(H(m_handle)->fp)->error : 0;
        SetError(error, m_path + ": record " + std::to_string(record + 1) + " cannot be written" +
                            (cause != 0 ? ": " + platform::AtomicFile::ErrnoText(cause) : std::string()));
        return false;
    }
    return true;
}

bool DbfTable::SetText(int record, int field, std::string_view text, std::string *error)
{
    return WriteCell(record, field, std::string(text), error);
}

bool DbfTable::SetNumber(int record, int field, double value, std::string *error)
{
    if (field < 0 || field >= FieldCount()) {
        SetError(error, m_path + ": no such field");
        return false;
    }
    const DbfField info = Field(field);
    char buffer[64];
    const auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, info.Decimals);
    // On a conversion error, digits stays empty.
    std::string digits(buffer, ec == std::errc() ? ptr : buffer);
    // "-0.00" and "-0" lose their sign, so a value that rounds to zero is written as zero.
    if (digits.starts_with("-0") && digits.find_first_not_of("-0.") == std::string::npos)
        digits.erase(0, 1);
    // With width 8 and 2 decimals, 12.5 becomes "12.50" and is written as "   12.50", while
    // 1234567.5 makes "1234567.50", ten characters, and is refused.
    if (!std::isfinite(value) || ec != std::errc() || static_cast<int>(digits.size()) > info.Width) {
        SetError(error, m_path + ": the number " + digits + " does not fit the field " + info.Name + " (" +
                            std::to_string(info.Width) + "." + std::to_string(info.Decimals) + ")");
        return false;
    }
    return WriteCell(record, field, std::string(static_cast<size_t>(info.Width) - digits.size(), ' ') + digits, error);
}

void DbfTable::SetLastModifiedDate(int year, int month, int day)
{
    // shapelib takes the year as years since 1900.
    DBFSetLastModifiedDate(H(m_handle), year - 1900, month, day);
}

bool DbfTable::Close(std::string *error)
{
    // A closed table reports success, so the destructor does nothing after an explicit Close.
    if (!m_handle)
        return true;
    t_lastError.clear();
    // DBFClose does its final writes and closes the file through the hooks; a failure of either
    // surfaces only through t_lastError.
    DBFClose(H(m_handle));
    m_handle = nullptr;
    // The destructor drops the errors of its close, so a caller that must know calls Close with an
    // error string first.
    if (!t_lastError.empty()) {
        SetError(error, m_path + ": " + t_lastError);
        return false;
    }
    return true;
}
