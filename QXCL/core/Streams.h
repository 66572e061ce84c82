// Byte streams of the toolkit layer: the abstract stream, a memory stream and a file stream.
//
// Positions and sizes are 64-bit. ReadBuffer/WriteBuffer move exactly the bytes asked
// for or raise EReadError "Stream read error" / EWriteError "Stream write error"; when the
// system refused (a full disk, an I/O error) its reason follows after ": ".
// File streams make their system calls through os::System().
#pragma once

#include <cstdint>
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

    void ReadBuffer(void *buffer, int64_t count);
    void WriteBuffer(const void *buffer, int64_t count);
    // Copies count bytes from source's position (count 0: the whole source from its start).
    int64_t CopyFrom(TStream &source, int64_t count);

protected:
    // The system error number of the last failed call, 0 when none (memory streams).
    virtual int LastSystemError() const { return 0; }
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;

    int64_t Read(void *buffer, int64_t count) override;
    int64_t Write(const void *buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    int64_t Size() override { return static_cast<int64_t>(FData.size()); }

    char *Memory() { return FData.data(); }
    const char *Memory() const { return FData.data(); }
    void Clear();
    // Reserves room for writes to come, so a large record is written without regrowing.
    void Reserve(int64_t capacity) { FData.reserve(static_cast<std::size_t>(capacity)); }

    void LoadFromStream(TStream &source);
    void SaveToStream(TStream &dest);
    void LoadFromFile(const std::string &path);
    // Replaces the file through os::AtomicFile: a failed write keeps the old file.
    void SaveToFile(const std::string &path);

private:
    std::vector<char> FData;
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
