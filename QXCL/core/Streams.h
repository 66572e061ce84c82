// Byte streams of the toolkit layer: the abstract stream, a memory stream and a file stream.
//
// Positions and sizes are 64-bit. ReadBuffer/WriteBuffer move exactly the bytes asked
// for or raise EReadError "Stream read error" / EWriteError "Stream write error"; when the
// system refused (a full disk, an I/O error) its reason follows after ": ".
// File streams make their system calls through os::System().
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class TQXString;

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;

    // Moves up to count bytes; returns how many were moved.
    virtual int64_t Read(void *buffer, int64_t count) = 0;
    virtual int64_t Write(const void *buffer, int64_t count) = 0;
    // Returns the new position.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual void SetSize(int64_t size) = 0;

    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t pos) { Seek(pos, TSeekOrigin::soBeginning); }
    virtual int64_t Size();
    // Bytes between the position and the end: the bound every reader checks lengths against.
    int64_t Remaining();
    // Bytes from the position on that the read window holds: they are there, known without a
    // call, so a length within them needs no other check.
    int64_t WindowRemaining() const { return FReadEnd > FCursor ? FReadEnd - FCursor : 0; }

    // Records are read and written in millions of values of a few bytes: those that fit the
    // window the stream offers are copied here, without a virtual call.
    void ReadBuffer(void *buffer, int64_t count)
    {
        if (count > 0 && count <= FReadEnd - FCursor) {
            std::memcpy(buffer, FCursor, static_cast<std::size_t>(count));
            FCursor += count;
            return;
        }
        ReadBufferSlow(buffer, count);
    }
    void WriteBuffer(const void *buffer, int64_t count)
    {
        if (count > 0 && count <= FWriteEnd - FCursor) {
            std::memcpy(FCursor, buffer, static_cast<std::size_t>(count));
            FCursor += count;
            return;
        }
        WriteBufferSlow(buffer, count);
    }
    // Copies count bytes from source's position (count 0: the whole source from its start).
    int64_t CopyFrom(TStream &source, int64_t count);

protected:
    // The system error number of the last failed call, 0 when none (memory streams).
    virtual int LastSystemError() const { return 0; }

    // A window on the stream's memory at its position (FCursor): ReadBuffer copies from it up
    // to FReadEnd, WriteBuffer into it up to FWriteEnd, each moving FCursor on (all null:
    // every read and write is a call of Read and Write; an end at or before the cursor: none
    // of that kind). A stream that offers a window takes the moved cursor into its position
    // and size first thing in every member of its own.
    char *FCursor = nullptr;
    char *FReadEnd = nullptr;
    char *FWriteEnd = nullptr;

private:
    void ReadBufferSlow(void *buffer, int64_t count);
    void WriteBufferSlow(const void *buffer, int64_t count);
};

// Reads, and writes at or before the end into the reserved room, are WriteBuffer's and
// ReadBuffer's inline copies. A derived stream that must see every call of Read and Write
// turns the window off (FOffersWindow).
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    ~TMemoryStream() override;
    TMemoryStream(const TMemoryStream &) = delete;
    TMemoryStream &operator=(const TMemoryStream &) = delete;

    int64_t Read(void *buffer, int64_t count) override;
    int64_t Write(const void *buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    int64_t Size() override;

    // Null while nothing was ever written or reserved.
    char *Memory() { return FData; }
    const char *Memory() const { return FData; }
    void Clear();
    // Reserves room for writes to come, so a large record is written without regrowing.
    void Reserve(int64_t capacity);

    void LoadFromStream(TStream &source);
    void SaveToStream(TStream &dest);
    void LoadFromFile(const std::string &path);
    // Replaces the file through os::AtomicFile: a failed write keeps the old file.
    void SaveToFile(const std::string &path);

protected:
    bool FOffersWindow = true;

private:
    // Takes what ReadBuffer and WriteBuffer did in the window into the position and the size.
    void Settle();
    // Offers the bytes from the position to the end and the room to the capacity; no window
    // past the end, where the gap must be zero-filled first.
    void OfferWindow();
    void Grow(int64_t capacity);

    char *FData = nullptr;  // malloc'd: a large image grows by realloc without a copy
    int64_t FSize = 0;
    int64_t FCapacity = 0;
    int64_t FPosition = 0;
};

// File open modes, as the toolkit names them. Sharing is not handled here:
// documents take an advisory lock of their own.
enum : uint32_t {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmCreate = 0xFF00,
};

class TFileStream : public TStream {
public:
    // Raises EFOpenError / EFCreateError with the system's error text.
    TFileStream(const std::string &path, uint32_t mode);
    // Takes over a descriptor already open (and perhaps locked), e.g. the one a save kept.
    TFileStream(int handle, const std::string &path);
    ~TFileStream() override;
    TFileStream(const TFileStream &) = delete;
    TFileStream &operator=(const TFileStream &) = delete;

    int64_t Read(void *buffer, int64_t count) override;
    int64_t Write(const void *buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;

    int Handle() const { return FHandle; }
    const std::string &FileName() const { return FFileName; }
    // fsync: the bytes are on disk before a rename makes them the file of record.
    void Flush();

protected:
    int LastSystemError() const override { return FLastError; }

private:
    int FHandle = -1;
    int FLastError = 0;
    std::string FFileName;
};
