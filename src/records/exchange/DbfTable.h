#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One field of a dBase table as its header declares it.
struct DbfField {
    std::string Name;
    char Type = 'C'; // the dBase letter: C, N, F, D, L, ...
    int Width = 0;
    int Decimals = 0;
};

// A dBase table file opened through shapelib, exactly at the path given (shapelib itself would
// try "<base>.dbf", then "<base>.DBF", and look for a ".cpg" beside it). The table is closed
// when the object goes, on every path. Texts are the stored code page 1250 bytes, trimmed of
// blanks; numbers are read from C, N or F fields, an empty or non-numeric cell reading 0.
// Every write is checked: a text longer than its field is cut, a number that does not fit its
// field is an error and the cell is left blank. shapelib looks at no result of its file
// operations, so the table keeps the first failed write, flush, seek or close of its file and
// Close reports it with the system's cause.
class DbfTable {
public:
    ~DbfTable();
    DbfTable(const DbfTable &) = delete;
    DbfTable &operator=(const DbfTable &) = delete;

    // path is a native (UTF-8) path. Null with the cause in *error when the file cannot be
    // opened or is not a dBase table, also when its header claims more records than the file
    // holds or a record length its fields do not make.
    static std::unique_ptr<DbfTable> Open(const std::string &path, bool writable, std::string *error);
    // A new empty table with these fields and the language byte of its header (C8h = Windows
    // code page 1250). An existing file at path is replaced.
    static std::unique_ptr<DbfTable> Create(const std::string &path, const std::vector<DbfField> &fields,
                                            int languageDriver, std::string *error);

    int RecordCount() const;
    int FieldCount() const;
    DbfField Field(int index) const;
    // The field of this name, letter case ignored; -1 when there is none.
    int FieldIndex(std::string_view name) const;
    bool IsDeleted(int record) const;

    // Empty or 0 for a field index of -1 (a column the table does not have).
    std::string Text(int record, int field) const;
    double Number(int record, int field) const;
    // A cell of an existing record could not be read (the file changed or a read failed);
    // the table then was not read whole.
    bool ReadFailed() const { return m_readFailed; }

    // Appends a blank record and returns its index.
    int AppendRecord(std::string *error);
    bool SetText(int record, int field, std::string_view text, std::string *error);
    // Written with the field's decimals; false when the value does not fit the field's width.
    bool SetNumber(int record, int field, double value, std::string *error);

    // The date of the last change written into the header on close.
    void SetLastModifiedDate(int year, int month, int day);
    // Writes the header and closes the file; false when any write, flush, seek or the close
    // failed since the table was opened, with the path and the cause. Later calls do nothing.
    bool Close(std::string *error);

    // Tests only: the nth write, flush, seek or close of any table file from now on fails
    // with errnum (a full disk, an I/O error); 0 ends it. IoCountForTests tells how many such
    // operations ran since, so that a test can fail each of them in turn.
    static void FailIoForTests(long long n, int errnum);
    static long long IoCountForTests();

private:
    explicit DbfTable(void *handle, std::string path);
    bool WriteCell(int record, int field, const std::string &cell, std::string *error);

    void *m_handle; // shapelib's DBFHandle
    std::string m_path;
    mutable bool m_readFailed = false;
};

// Reads a cell text as a number: blanks around it allowed, empty or not a number gives 0.
double DbfNumberFromText(std::string_view text);
