// TQXFile: a file embedded in a document (photograph, scanned deed, attachment): its name
// without folder and its whole contents in memory. A plain value type; copies are deep.
#pragma once

#include "QXString.h"
#include "Streams.h"

#include <cstdint>

class TQXFile {
public:
    TQXFile() = default;
    // The file's name part and contents when it exists; otherwise an empty value.
    explicit TQXFile(const AnsiString &path);
    TQXFile(const TQXFile &other);
    TQXFile &operator=(const TQXFile &other);

    // u32 name length n (0: empty value, nothing follows), the name, u32 size s, s bytes.
    void Write(TStream &stream) const;
    void Read(TStream &stream);

    void Clear();
    void ClearContents();
    // Paths are Windows-1250, like every path of the library. A missing file leaves the
    // value empty without an error; one that cannot be read raises the stream's error.
    void LoadFile(const AnsiString &path);
    // Replaces the file atomically; an empty value writes nothing.
    void SaveFile(const AnsiString &path) const;

    // The contents, positioned at 0; the value keeps ownership.
    TMemoryStream &GetFile();
    const AnsiString &GetName() const { return FName; }
    // Exactly as passed: a folder part stays.
    void ChangeName(const AnsiString &name) { FName = name; }
    uint32_t GetSize() const;
    // The contents are empty (the name does not count).
    bool IsEmpty() const { return GetSize() == 0; }
    // SHA-1 of the contents as 40 upper-case hexadecimal digits.
    TQXString GetSHA1Hash() const;

private:
    // Size() of the toolkit stream is not const; the contents are logically part of the value.
    mutable TMemoryStream FContents;
    AnsiString FName;
};
