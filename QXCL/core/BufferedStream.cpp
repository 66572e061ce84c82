/*
 * Serves reads from a block of the source held in memory. FPosition is where the reader stands,
 * FSourcePosition where the source stands, and FBufferStart ties the block to the source. Read and
 * Seek first call Settle, which takes over what inline reads consumed through FCursor, and finish
 * with OfferWindow, which sets the cursors for the new position. Seek moves only FPosition; the
 * source follows in the next ReadSource.
 */
#include "BufferedStream.h"

#include "QXException.h"
#include "StreamTexts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

TBufferedReadStream::TBufferedReadStream(TStream &source, std::size_t bufferSize)
    : FSource(source), FBuffer(std::max<std::size_t>(bufferSize, 1))
{
    FSourcePosition = FPosition = FBufferStart = source.Position();
    FSize = source.Size();
}

void TBufferedReadStream::Settle()
{
    if (FCursor != nullptr)
        FPosition = FBufferStart + (FCursor - FBuffer.data());
}

void TBufferedReadStream::OfferWindow()
{
    const int64_t offset = FPosition - FBufferStart;
    // An offset equal to the length gives an empty window; a position outside the block gives null
    // cursors, which Settle takes as nothing consumed.
    if (offset >= 0 && offset <= FBufferLength) {
        FCursor = FBuffer.data() + offset;
        FReadEnd = FBuffer.data() + FBufferLength;
        FWriteEnd = FCursor;
    } else {
        FCursor = FReadEnd = FWriteEnd = nullptr;
    }
}

int64_t TBufferedReadStream::ReadSource(void *buffer, int64_t count)
{
    // Sequential refills need no seek, since both positions already agree.
    if (FSourcePosition != FPosition)
        FSourcePosition = FSource.Seek(FPosition, TSeekOrigin::soBeginning);
    if (FSourcePosition != FPosition) {
        FError = errno;
        return 0;
    }
    errno = 0;
    const int64_t n = std::max<int64_t>(FSource.Read(buffer, count), 0);
    if (n < count)
        FError = errno;  // 0 at the plain end of the source
    FSourcePosition += n;
    return n;
}

int64_t TBufferedReadStream::Read(void *buffer, int64_t count)
{
    Settle();
    auto *out = static_cast<char *>(buffer);
    int64_t done = 0;
    while (done < count) {
        const int64_t offset = FPosition - FBufferStart;
        if (offset >= 0 && offset < FBufferLength) {
            const int64_t n = std::min(count - done, FBufferLength - offset);
            std::memcpy(out + done, FBuffer.data() + offset, static_cast<std::size_t>(n));
            done += n;
            FPosition += n;
            continue;
        }
        // With a 256 KiB buffer holding 100 KiB unread, a 300 KiB read copies those 100, refills
        // for the other 200 and leaves up to 56 in the window.
        if (count - done >= static_cast<int64_t>(FBuffer.size())) {
            const int64_t n = ReadSource(out + done, count - done);
            done += n;
            FPosition += n;
            break;
        }
        FBufferStart = FPosition;
        // Emptied first, so that a throwing source cannot leave old bytes filed under the new
        // start.
        FBufferLength = 0;
        FBufferLength = ReadSource(FBuffer.data(), static_cast<int64_t>(FBuffer.size()));
        if (FBufferLength == 0)
            break;
    }
    OfferWindow();
    return done;
}

int64_t TBufferedReadStream::Write(const void *, int64_t)
{
    throw EWriteError(StreamWriteErrorText());
}

void TBufferedReadStream::SetSize(int64_t)
{
    throw EWriteError(StreamWriteErrorText());
}

int64_t TBufferedReadStream::Seek(int64_t offset, TSeekOrigin origin)
{
    Settle();
    switch (origin) {
    case TSeekOrigin::soBeginning: FPosition = offset; break;
    case TSeekOrigin::soCurrent: FPosition += offset; break;
    case TSeekOrigin::soEnd: FPosition = FSize + offset; break;
    }
    if (FPosition < 0)
        FPosition = 0;
    OfferWindow();
    return FPosition;
}
