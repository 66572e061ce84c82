// A read buffer in front of another stream, so that a reader taking a record apart field by
// field makes one system call per buffer instead of one per field, and none per length check
// (the size is taken once). Documents are read from their files through it.
#pragma once

#include "Streams.h"

#include <cstddef>
#include <vector>

// Read-only; the source must not change while it is read. Reads at least as large as the
// buffer go to the source directly; reads within the buffer are ReadBuffer's inline copies. A short read of the source keeps the system's reason,
// which the read error of ReadBuffer then names.
class TBufferedReadStream : public TStream {
public:
    explicit TBufferedReadStream(TStream &source, std::size_t bufferSize = 256 * 1024);
    TBufferedReadStream(const TBufferedReadStream &) = delete;
    TBufferedReadStream &operator=(const TBufferedReadStream &) = delete;

    int64_t Read(void *buffer, int64_t count) override;
    // Raise EWriteError: the stream only reads.
    int64_t Write(const void *buffer, int64_t count) override;
    void SetSize(int64_t size) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return FSize; }

protected:
    int LastSystemError() const override { return FError; }

private:
    // Reads from the source at the reader's position; what it got (0 at the end or on an error).
    int64_t ReadSource(void *buffer, int64_t count);
    // The buffered bytes from the position on are the window ReadBuffer reads inline.
    void Settle();
    void OfferWindow();

    TStream &FSource;
    std::vector<char> FBuffer;
    int64_t FBufferStart = 0;   // source position of FBuffer[0]
    int64_t FBufferLength = 0;  // bytes held
    int64_t FPosition = 0;      // position seen by the reader
    int64_t FSourcePosition = 0;
    int64_t FSize = 0;
    int FError = 0;
};
