// The embedded file value: loading, saving, stream form and digest.
#include "QXFile.h"

#include "AtomicFile.h"
#include "QXException.h"
#include "QXFiles.h"
#include "QXStream.h"
#include "SHA1.h"

namespace {

// Reads the source through Memory(), so its position does not move; the target ends up rewound to
// 0.
void CopyContents(TMemoryStream &to, TMemoryStream &from)
{
    to.Clear();
    to.Reserve(from.Size());
    to.WriteBuffer(from.Memory(), from.Size());
    to.SetPosition(0);
}

}  // namespace

TQXFile::TQXFile(const AnsiString &path)
{
    LoadFile(path);
}

TQXFile::TQXFile(const TQXFile &other) : FName(other.FName)
{
    CopyContents(FContents, other.FContents);
}

TQXFile &TQXFile::operator=(const TQXFile &other)
{
    // On self-assignment Clear would empty the source before it is copied.
    if (&other != this) {
        Clear();
        FName = other.FName;
        CopyContents(FContents, other.FContents);
    }
    return *this;
}

// A value without a name is stored as the single word 0, even when it has contents.
void TQXFile::Write(TStream &stream) const
{
    ::Write(stream, FName.data(), static_cast<uint32_t>(FName.size()));
    if (FName.empty())
        return;
    const uint32_t size = GetSize();
    ::Write(stream, size);
    stream.WriteBuffer(FContents.Memory(), size);
}

void TQXFile::Read(TStream &stream)
{
    Clear();
    uint32_t n = 0;
    ::Read(stream, n);
    if (n == 0)
        return;
    // The count comes from the stream, so it is checked before it sizes an allocation; the
    // contents size below is treated the same way.
    CheckRemaining(stream, n, 1, "název souboru"_cz);
    AnsiString name(n, '\0');
    stream.ReadBuffer(name.data(), n);
    uint32_t size = 0;
    ::Read(stream, size);
    CheckRemaining(stream, size, 1, "obsah souboru"_cz);
    FContents.SetSize(size);
    stream.ReadBuffer(FContents.Memory(), size);
    FContents.SetPosition(0);
    // The name is set last, so a read that throws midway leaves the value nameless, even if the
    // contents were already resized.
    FName = std::move(name);
}

void TQXFile::Clear()
{
    FName.clear();
    ClearContents();
}

void TQXFile::ClearContents()
{
    FContents.Clear();
}

void TQXFile::LoadFile(const AnsiString &path)
{
    Clear();
    const TQXString qxPath(path);
    // FileExist is also true for a folder, so DirExist has to rule folders out.
    if (!FileExist(qxPath) || DirExist(qxPath))
        return;
    TFileStream file(QXToUtf8(qxPath), fmOpenRead);
    // The stream form counts sizes in 32 bits.
    if (file.Size() > int64_t(UINT32_MAX))
        throw EQXException(TQXString("Soubor je příliš velký: "_cz) + qxPath);
    // Loading goes through a temporary stream: if it throws, the value stays empty, as Clear left
    // it, and not partly filled.
    TMemoryStream contents;
    contents.LoadFromStream(file);
    CopyContents(FContents, contents);
    FName = ::GetName(qxPath).ToAnsiString();
}

void TQXFile::SaveFile(const AnsiString &path) const
{
    if (IsEmpty())
        return;
    std::string error;
    if (!os::WriteFileAtomic(QXToUtf8(TQXString(path)), FContents.Memory(),
                             static_cast<size_t>(FContents.Size()), &error))
        throw EFCreateError(Utf8ToQX(error));
}

// The caller gets the value's own stream and no copy, so writing to it changes GetSize, the digest
// and what Write stores.
TMemoryStream &TQXFile::GetFile()
{
    FContents.SetPosition(0);
    return FContents;
}

uint32_t TQXFile::GetSize() const
{
    return static_cast<uint32_t>(FContents.Size());
}

TQXString TQXFile::GetSHA1Hash() const
{
    // The order matters: ReportHash formats the digest that Final completes from the data given to
    // Update.
    CSHA1 sha;
    sha.Reset();
    sha.Update(reinterpret_cast<const uint8_t *>(FContents.Memory()), GetSize());
    sha.Final();
    char report[256] = {};
    sha.ReportHash(report, CSHA1::REPORT_HEX_SHORT);
    return TQXString(report);
}
