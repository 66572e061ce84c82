// Bounded reading of the price-catalogue files.
#include "ThuFile.h"

#include "Cp1250.h"
#include "QXException.h"
#include "QXFiles.h"
#include "Streams.h"

#include <algorithm>

#include <cstring>

std::string ReadThuFileBytes(const TQXString &path)
{
    // Any stream failure while opening, sizing or reading leaves as one EQXException that names
    // the file. Other exceptions, such as a failed allocation, pass through unchanged.
    try {
        TFileStream file(QXToUtf8(path), fmOpenRead);
        const int64_t size = file.Size();
        std::string bytes(static_cast<std::size_t>(size), '\0');
        file.ReadBuffer(bytes.data(), size);
        return bytes;
    } catch (const EStreamError &e) {
        ThrowThuUnreadable(path, e);
    }
}

void ThrowThuUnreadable(const TQXString &path, const Exception &error)
{
    throw EQXException(TQXString("Soubor ceníku \""_cz) + path + "\" nelze přečíst: "_cz + error.Message());
}

void ThrowThuDamaged(const TQXString &path, const char *reason, uint64_t position)
{
    TQXString message;
    message.PrintF("Soubor ceníku \"%s\" je poškozený: %s (pozice %llu)."_cz, path.ToCharPtr(), reason,
                   static_cast<unsigned long long>(position));
    throw EQXException(message);
}

void TThuReader::Seek(uint64_t offset, const char *what)
{
    // The lower bound is tested first because offset - FBase is unsigned and would wrap. With base
    // 100 and size 50, offset 150 is accepted as the end position and 151 is refused.
    if (offset < FBase || offset - FBase > FSize)
        Fail(what);
    FPos = offset - FBase;
}

uint8_t TThuReader::U8()
{
    if (Remaining() < 1)
        Fail("soubor končí předčasně"_cz);
    return static_cast<uint8_t>(FData[FPos++]);
}

uint16_t TThuReader::U16()
{
    if (Remaining() < 2)
        Fail("soubor končí předčasně"_cz);
    const auto *p = reinterpret_cast<const unsigned char *>(FData + FPos);
    FPos += 2;
    // The low byte comes first, so 0x34 0x12 gives 0x1234. Combining single bytes makes the result
    // independent of the host's byte order and of alignment.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t TThuReader::U32()
{
    if (Remaining() < 4)
        Fail("soubor končí předčasně"_cz);
    const auto *p = reinterpret_cast<const unsigned char *>(FData + FPos);
    FPos += 4;
    // Each byte is widened before its shift; a top byte of 0x80 or more shifted by 24 as an int
    // would not fit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

std::string TThuReader::Bytes(uint64_t count, const char *what)
{
    // The count is compared with what remains and not added to FPos, since a huge count could wrap
    // that sum.
    if (count > Remaining())
        Fail(what);
    std::string out(FData + FPos, static_cast<std::size_t>(count));
    FPos += count;
    return out;
}

const unsigned char *TThuReader::Raw(uint64_t count, const char *what)
{
    if (count > Remaining())
        Fail(what);
    // The pointer leads into the caller's buffer, without a copy, and is valid only as long as
    // that buffer.
    const auto *p = reinterpret_cast<const unsigned char *>(FData + FPos);
    FPos += count;
    return p;
}

void TThuReader::Skip(uint64_t count, const char *what)
{
    if (count > Remaining())
        Fail(what);
    FPos += count;
}

std::string TThuReader::NulText(const char *what)
{
    // The search stops at the end of this reader's range, so a reader over one block cannot pick
    // up a NUL beyond it.
    const void *nul = std::memchr(FData + FPos, 0, static_cast<std::size_t>(Remaining()));
    if (!nul)
        Fail(what);
    const auto length = static_cast<std::size_t>(static_cast<const char *>(nul) - (FData + FPos));
    std::string out(FData + FPos, length);
    // The extra 1 steps over the NUL; an empty text still moves the cursor by one byte.
    FPos += length + 1;
    return out;
}

void TThuReader::CheckCount(uint64_t count, uint64_t unitSize, const char *what) const
{
    // Dividing avoids the overflow that count * unitSize could have. With 100 bytes left and units
    // of 51, one item passes and two are refused. A unitSize of 0 turns the check off.
    if (unitSize != 0 && count > Remaining() / unitSize)
        Fail(what);
}

bool ReadThuFolder(const TQXString &folder, const char *marker, const char *mask,
                   const std::function<void(const TQXString &path)> &read)
{
    TQXString dir = folder;
    AddBackslash(dir);
    if (!FileExist(dir + marker))
        return false;
    std::size_t count = 0;
    DirIterator walk(
        dir, mask, false,
        [&](const TQXString &path) {
            // The count rises before the test, so 255 files are read and the 256th raises the
            // error, after read has already run for the earlier ones.
            if (++count > THU_MAX_CATALOGUES)
                throw EQXException(TQXString("Ceník \""_cz) + path + "\" je nad počet 255 ceníků jedné složky."_cz);
            read(path);
        },
        nullptr, faAnyFile);
    walk.Run();
    return true;
}

// A marker to compare with, distinct from the null data of plain entries; it must not be
// dereferenced.
const void *const THU_HEADER_DATA = reinterpret_cast<const void *>(static_cast<intptr_t>(-1));

void AddSelItem(std::vector<SelItem> &items, int32_t id, const char *text, const void *data)
{
    items.push_back(SelItem{id, text, data, -1});
}

std::unique_ptr<SelItem[]> FinishSelTable(std::vector<SelItem> &items)
{
    // The end marker also stays in the caller's vector, so finishing the same vector twice would
    // leave two. An empty vector gives a table of just the marker.
    AddSelItem(items, SEL_TABLE_END, nullptr);
    auto table = std::make_unique<SelItem[]>(items.size());
    std::copy(items.begin(), items.end(), table.get());
    return table;
}
