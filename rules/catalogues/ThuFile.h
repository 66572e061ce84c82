// Bounded reading of the price-catalogue files of both publishers.
//
// The catalogue files come from outside the program, so every count, length and offset read
// from them is checked against the bytes that are really there before it is used. A failure
// raises EQXException with a Czech text that names the file, says what is wrong and where:
//   Soubor ceníku "<path>" je poškozený: <reason> (pozice <offset>).
#pragma once

#include "QXDefs.h"
#include "QXString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The whole content of a catalogue file; EQXException naming the file when it cannot be read.
std::string ReadThuFileBytes(const TQXString &path);

class Exception;
// The error for a catalogue file the system cannot read (error: the stream's failure).
[[noreturn]] void ThrowThuUnreadable(const TQXString &path, const Exception &error);
// The error for a damaged catalogue file.
[[noreturn]] void ThrowThuDamaged(const TQXString &path, const char *reason, uint64_t position);

// A read cursor over the bytes of one catalogue file (or a part of it that starts at base).
class TThuReader {
public:
    TThuReader(const TQXString &path, const char *data, uint64_t size, uint64_t base = 0)
        : FPath(path), FData(data), FSize(size), FBase(base)
    {
    }

    uint64_t Position() const { return FBase + FPos; }
    uint64_t Remaining() const { return FSize - FPos; }
    // Moves to a file offset; refused when it lies past the end.
    void Seek(uint64_t offset, const char *what);

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    // count bytes as they stand; refused when fewer remain.
    std::string Bytes(uint64_t count, const char *what);
    // The address of the next count bytes, which are passed over; refused when fewer remain.
    const unsigned char *Raw(uint64_t count, const char *what);
    // Skips count bytes; refused when fewer remain.
    void Skip(uint64_t count, const char *what);
    // The text up to the next NUL byte (which is consumed); refused when no NUL follows.
    std::string NulText(const char *what);
    // Refuses a count of items of at least unitSize bytes each that cannot fit in what remains.
    void CheckCount(uint64_t count, uint64_t unitSize, const char *what) const;

    [[noreturn]] void Fail(const char *reason) const { ThrowThuDamaged(FPath, reason, Position()); }

private:
    const TQXString &FPath;
    const char *FData;
    uint64_t FSize;
    uint64_t FBase;
    uint64_t FPos = 0;
};

// Catalogue numbers are a byte, and 255 means "the last catalogue".
constexpr std::size_t THU_MAX_CATALOGUES = 255;

// Calls read with the path of every file of folder matching mask (case ignored, in name
// order) when the marker file is there; returns false, calling nothing, when it is not.
// Refuses a folder of more than THU_MAX_CATALOGUES catalogues with EQXException.
bool ReadThuFolder(const TQXString &folder, const char *marker, const char *mask,
                   const std::function<void(const TQXString &path)> &read);

// Selection tables built entry by entry; texts must outlive the table.
void AddSelItem(std::vector<SelItem> &items, int32_t id, const char *text, const void *data = nullptr);
// Appends the end marker and hands the table to the caller.
std::unique_ptr<SelItem[]> FinishSelTable(std::vector<SelItem> &items);
// The data of a group header entry.
extern const void *const THU_HEADER_DATA;
