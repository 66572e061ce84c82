// Byte streams of the toolkit layer.
#include "Streams.h"

#include "QXException.h"
#include "QXFiles.h"
#include "QXString.h"
#include "StreamTexts.h"

#include "AtomicFile.h"
#include "System.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Repeats a system read or write until count bytes have moved, the file ends or a call
// fails; an interrupted call is repeated. A failure leaves its error number in error.
template <typename Step>
int64_t Repeat(int64_t count, int &error, Step step)
{
    // A count of zero or less makes no system call and returns 0 with error 0.
    int64_t done = 0;
    error = 0;
    while (done < count) {
        const ssize_t n = step(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        // Zero is the end of the file and leaves error at 0. Either way the bytes moved so far are
        // returned: 60 of 100 bytes and then the end gives 60.
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

// Error 0 means that the system gave no reason, so the text stands alone.
TQXString WithReason(const char *text, int error)
{
    TQXString message(text);
    if (error != 0)
        message += TQXString(": ") + SystemErrorText(error);
    return message;
}

}  // namespace

const char *StreamEndsEarlyText()
{
    return "data končí dříve, než měla"_cz;
}

const char *StreamReadErrorText()
{
    return "chyba při čtení dat"_cz;
}

const char *StreamWriteErrorText()
{
    return "chyba při zápisu dat"_cz;
}

// Finds the end by seeking there and then restores the position, so the stream must be seekable.
int64_t TStream::Size()
{
    const int64_t pos = Seek(0, TSeekOrigin::soCurrent);
    const int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(pos, TSeekOrigin::soBeginning);
    return size;
}

int64_t TStream::Remaining()
{
    const int64_t r = Size() - Position();
    // A position may lie past the end after a Seek; that counts as nothing left.
    return r < 0 ? 0 : r;
}

void TStream::ReadBufferSlow(void *buffer, int64_t count)
{
    // A short read throws, but the bytes that did arrive are already in buffer and the position
    // has moved past them.
    if (count != 0 && Read(buffer, count) != count) {
        // a read that stopped without a system error found the end of the data
        const int error = LastSystemError();
        throw EReadError(error != 0 ? WithReason(StreamReadErrorText(), error) : TQXString(StreamEndsEarlyText()));
    }
}

void TStream::WriteBufferSlow(const void *buffer, int64_t count)
{
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError(WithReason(StreamWriteErrorText(), LastSystemError()));
}

int64_t TStream::CopyFrom(TStream &source, int64_t count)
{
    // Count 0 means the whole source from its start, whatever its position was; any other count
    // copies from the current position. The target is written at its own position in both cases.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    const int64_t total = count;
    char buf[64 * 1024];
    while (count > 0) {
        // 150000 bytes go in pieces of 65536, 65536 and 18928. If the source ends early,
        // ReadBuffer throws and the pieces already written stay in the target.
        const int64_t n = count < int64_t(sizeof buf) ? count : int64_t(sizeof buf);
        source.ReadBuffer(buf, n);
        WriteBuffer(buf, n);
        count -= n;
    }
    return total;
}

// --- TMemoryStream -----------------------------------------------------------

TMemoryStream::~TMemoryStream()
{
    std::free(FData);
}

// While a window is open, FCursor holds the true position and FPosition and FSize may lag behind.
// A cursor at 130 in a stream of size 100 makes both 130. Every method that uses those fields or
// moves the buffer must call this first, unless it overwrites both.
void TMemoryStream::Settle()
{
    if (FCursor == nullptr)
        return;
    FPosition = FCursor - FData;
    FSize = std::max(FSize, FPosition);
}

// Publishes the buffer for direct access: readable up to FReadEnd, writable up to FWriteEnd.
// Beyond the end of the data no window is given, so that the next write reaches Write, which fills
// the gap. Call it after any change of position, size or buffer.
void TMemoryStream::OfferWindow()
{
    if (FOffersWindow && FData != nullptr && FPosition <= FSize) {
        FCursor = FData + FPosition;
        FReadEnd = FData + FSize;
        FWriteEnd = FData + FCapacity;
    } else {
        FCursor = FReadEnd = FWriteEnd = nullptr;
    }
}

// Never shrinks. realloc may move the block and leave the window pointers dangling, so callers
// settle before and offer a new window after.
void TMemoryStream::Grow(int64_t capacity)
{
    if (capacity <= FCapacity)
        return;
    void *grown = std::realloc(FData, static_cast<std::size_t>(capacity));
    // On failure the old block is still allocated and FData still points to it, so the content
    // survives the exception.
    if (grown == nullptr)
        throw std::bad_alloc();
    FData = static_cast<char *>(grown);
    FCapacity = capacity;
}

int64_t TMemoryStream::Size()
{
    Settle();
    return FSize;
}

void TMemoryStream::Reserve(int64_t capacity)
{
    Settle();
    Grow(capacity);
    OfferWindow();
}

int64_t TMemoryStream::Read(void *buffer, int64_t count)
{
    Settle();
    // At or past the end nothing is copied, and the position stays where it was.
    if (count <= 0 || FPosition >= FSize)
        return 0;
    const int64_t n = std::min(count, FSize - FPosition);
    std::memcpy(buffer, FData + FPosition, static_cast<std::size_t>(n));
    FPosition += n;
    OfferWindow();
    return n;
}

// Writes that did not fit the window: the buffer grows by doubling.
int64_t TMemoryStream::Write(const void *buffer, int64_t count)
{
    Settle();
    if (count <= 0)
        return 0;
    const int64_t end = FPosition + count;
    // The first write of 10 bytes allocates 256; one ending at 300 then doubles that to 512, while
    // one ending at 1000 gets exactly 1000.
    if (end > FCapacity)
        Grow(std::max({end, FCapacity * 2, int64_t{256}}));
    // Fills the gap left by a Seek past the end: size 10, position 20 and a write of 5 zero bytes
    // 10 to 19 and give size 25. Without it, stale buffer content would become data.
    if (FPosition > FSize)
        std::memset(FData + FSize, 0, static_cast<std::size_t>(FPosition - FSize));
    std::memcpy(FData + FPosition, buffer, static_cast<std::size_t>(count));
    FPosition = end;
    FSize = std::max(FSize, end);
    OfferWindow();
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    Settle();
    switch (origin) {
    case TSeekOrigin::soBeginning: FPosition = offset; break;
    case TSeekOrigin::soCurrent: FPosition += offset; break;
    case TSeekOrigin::soEnd: FPosition = FSize + offset; break;
    }
    // Positions before the start become 0, but those past the end are kept, and the size does not
    // change until something is written.
    if (FPosition < 0)
        FPosition = 0;
    OfferWindow();
    return FPosition;
}

void TMemoryStream::SetSize(int64_t size)
{
    Settle();
    size = std::max<int64_t>(size, 0);
    // The added part is zeroed, since it may hold bytes from before an earlier shrink. Shrinking
    // keeps the capacity and pulls the position back to the new end.
    if (size > FSize) {
        Grow(size);
        std::memset(FData + FSize, 0, static_cast<std::size_t>(size - FSize));
    }
    FSize = size;
    FPosition = std::min(FPosition, FSize);
    OfferWindow();
}

void TMemoryStream::Clear()
{
    // No Settle is needed because both values are overwritten. The buffer is kept for reuse.
    FSize = 0;
    FPosition = 0;
    OfferWindow();
}

// A failed read leaves the stream empty.
void TMemoryStream::LoadFromStream(TStream &source)
{
    source.SetPosition(0);
    const int64_t n = source.Size();
    FSize = 0;
    FPosition = 0;
    // Drops the window before anything can throw; otherwise the next Settle would compute position
    // and size from an old cursor.
    FCursor = FReadEnd = FWriteEnd = nullptr;
    Grow(n);
    source.ReadBuffer(FData, n);
    // Set only after the full read has succeeded; the position stays at 0.
    FSize = n;
    OfferWindow();
}

void TMemoryStream::SaveToStream(TStream &dest)
{
    Settle();
    // Writes the whole content regardless of the position, which does not change.
    dest.WriteBuffer(FData, FSize);
}

void TMemoryStream::LoadFromFile(const std::string &path)
{
    // Opened before the content is touched, so a file that cannot be opened leaves the stream as
    // it was.
    TFileStream f(path, fmOpenRead);
    LoadFromStream(f);
}

void TMemoryStream::SaveToFile(const std::string &path)
{
    os::AtomicFile file(path);
    if (!file.Ok())
        throw EFCreateError(TQXString("Soubor \"") + Utf8ToQX(path) + "\" nelze vytvořit: "_cz +
                            SystemErrorText(file.ErrorNumber()));
    // Without this, bytes written through the window might be missing from FSize and so from the
    // file.
    Settle();
    // Commit is reached only when every byte was written.
    if (!file.Write(FData, static_cast<std::size_t>(FSize)) || !file.Commit())
        throw EWriteError(WithReason(StreamWriteErrorText(), file.ErrorNumber()));
}

// --- TFileStream -------------------------------------------------------------

TFileStream::TFileStream(const std::string &path, uint32_t mode) : FFileName(path)
{
    // Compared as a whole value, before the mask below reduces mode to its access bits.
    if (mode == fmCreate) {
        FHandle = os::System().Open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
        if (FHandle < 0) {
            // Copied at once, because building the message may change errno.
            const int err = errno;
            throw EFCreateError(TQXString("Soubor \"") + Utf8ToQX(path) + "\" nelze vytvořit: "_cz +
                                SystemErrorText(err));
        }
        return;
    }
    int flags = 0;
    // Only the low two bits choose the access; other bits are ignored, and any value but the two
    // named opens for reading.
    switch (mode & 0x3) {
    case fmOpenWrite: flags |= O_WRONLY; break;
    case fmOpenReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
    }
    FHandle = os::System().Open(path, flags, 0);
    if (FHandle < 0) {
        const int err = errno;
        throw EFOpenError(TQXString("Soubor \"") + Utf8ToQX(path) + "\" nelze otevřít: "_cz +
                          SystemErrorText(err));
    }
}

// Takes over an open handle: the destructor closes it. The path is only remembered, not opened.
TFileStream::TFileStream(int handle, const std::string &path) : FHandle(handle), FFileName(path) {}

TFileStream::~TFileStream()
{
    if (FHandle >= 0)
        os::System().Close(FHandle);
}

int64_t TFileStream::Read(void *buffer, int64_t count)
{
    auto *p = static_cast<char *>(buffer);
    // Returns less than count only at the end of the file or on failure; FLastError tells the two
    // apart.
    return Repeat(count, FLastError, [&](int64_t done) {
        return os::System().Read(FHandle, p + done, static_cast<std::size_t>(count - done));
    });
}

int64_t TFileStream::Write(const void *buffer, int64_t count)
{
    const auto *p = static_cast<const char *>(buffer);
    return Repeat(count, FLastError, [&](int64_t done) {
        return os::System().Write(FHandle, p + done, static_cast<std::size_t>(count - done));
    });
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                       : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                          : SEEK_END;
    const off_t r = os::System().Seek(FHandle, offset, whence);
    // Every failure is reported as -1 and none throws, so callers must check the result.
    return r < 0 ? -1 : r;
}

void TFileStream::SetSize(int64_t size)
{
    // Does not seek, unlike TMemoryStream::SetSize, which moves a position beyond the new end.
    if (os::System().Truncate(FHandle, size) != 0)
        throw EWriteError(WithReason(StreamWriteErrorText(), errno));
}

void TFileStream::Flush()
{
    // Write does not sync by itself, so a caller that needs the data on the device must call this
    // and expect EWriteError.
    if (os::System().Sync(FHandle) != 0)
        throw EWriteError(WithReason(StreamWriteErrorText(), errno));
}
