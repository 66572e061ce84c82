#include "LocalStore.h"

#include "AtomicFile.h"
#include "Cp1250.h"
#include "DataModuleDPN.h"
#include "DpnClasses.h"
#include "BufferedStream.h"
#include "FileLock.h"
#include "ILexikon.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDate.h"
#include "QXException.h"
#include "QXFile.h"
#include "QXFiles.h"
#include "QXFormat.h"
#include "QXHooks.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "Streams.h"
#include "System.h"
#include "SystemError.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <cstring>
#include <strings.h>
#include <set>
#include <vector>

namespace {

constexpr uint8_t kListVersion = 5;
// The newest older store file the import reads.
constexpr uint8_t kOldStoreVersion = 4;
// A list holds thumbnails only (some 15 KB a record): a gigabyte is far beyond any real store
// and keeps a damaged size from taking the memory.
constexpr size_t kListLimit = size_t(1) << 30;
// An item file holds thirteen photographs at most.
constexpr size_t kItemLimit = size_t(256) << 20;
// An older store file holds every record with its photographs.
constexpr size_t kOldStoreLimit = size_t(1) << 30;

const char *const kListName = "PorovDB.dat";
const char *const kSharingName = "PorovDB.sharing";
const char *const kPendingName = "PorovDB.pending";
const char *const kCaption = "Informace.";

const char *NewerListText()
{
    return "Soubor s uživatelskou databází porovnatelných nemovitostí obsahuje chybná data nebo se jendá o novější verzi"_cz;
}

std::string Join(const std::string &folder, const std::string &name) { return folder + "/" + name; }

bool Exists(const std::string &path)
{
    struct stat st {};
    return os::System().Stat(path, st, false) == 0;
}

// The list file open on the store's locked descriptor as a stream that does not own it. A list
// is mostly thumbnails (some 150 MB for 10 000 records): read through a buffer, the only copy
// of a thumbnail is the one its record keeps; a whole-file copy first costs more than the
// parsing. The size is taken once (the list is locked: no other program writes it).
class TListFileStream : public TStream {
public:
    explicit TListFileStream(int fd) : FFd(fd) {}
    // False (errno set) when the descriptor cannot be read from its start.
    bool Open(size_t limit)
    {
        struct stat st {};
        if (os::System().Seek(FFd, 0, SEEK_SET) < 0 || os::System().FileStat(FFd, st) != 0)
            return false;
        if (st.st_size < 0 || size_t(st.st_size) > limit) {
            errno = EFBIG;
            return false;
        }
        FSize = st.st_size;
        return true;
    }
    int64_t Read(void *buffer, int64_t count) override
    {
        int64_t done = 0;
        count = std::min(count, FSize - FPosition);
        while (done < count) {
            const ssize_t n = os::System().Read(FFd, static_cast<char *>(buffer) + done, size_t(count - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                FError = n < 0 ? errno : 0;
                break;
            }
            done += n;
        }
        FPosition += done;
        return done;
    }
    int64_t Write(const void *, int64_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override
    {
        const int64_t to = origin == TSeekOrigin::soBeginning ? offset
                           : origin == TSeekOrigin::soCurrent ? FPosition + offset
                                                               : FSize + offset;
        if (to != FPosition && os::System().Seek(FFd, off_t(to), SEEK_SET) >= 0)
            FPosition = to;
        return FPosition;
    }
    void SetSize(int64_t) override {}
    int64_t Size() override { return FSize; }

protected:
    int LastSystemError() const override { return FError; }

private:
    int FFd;
    int64_t FSize = 0;
    int64_t FPosition = 0;
    int FError = 0;
};

void FillMemory(TMemoryStream &stream, const std::string &bytes)
{
    stream.SetSize(0);
    if (!bytes.empty())
        stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
}

std::string RecordBytes(const TQXDataObject &record)
{
    TMemoryStream out;
    // i32 1, little-endian
    const uint8_t one[4] = {1, 0, 0, 0};
    out.WriteBuffer(one, 4);
    dynamic_cast<const TQXDataClassObject &>(record).Write(out);
    return std::string(out.Memory(), static_cast<size_t>(out.Size()));
}

std::unique_ptr<TQXDataClassObject> NewItem()
{
    return std::unique_ptr<TQXDataClassObject>(TQXDataClassObject::CreateDCO(DpnItemClass()));
}

TQXDataObject *Record(TQXList &list, uint16_t i) { return dynamic_cast<TQXDataObject *>(list.GetItem(i)); }

// The identifier an item file's name gives ("17.dpi"), or DpnNoId.
uint32_t IdOfName(const std::string &name)
{
    const size_t dot = name.rfind('.');
    if (dot == 0 || dot == std::string::npos || dot > 10)
        return DpnNoId;
    uint64_t id = 0;
    for (size_t i = 0; i < dot; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return DpnNoId;
        id = id * 10 + uint64_t(name[i] - '0');
    }
    return id >= DpnNoId ? DpnNoId : static_cast<uint32_t>(id);
}

bool IsItemFileName(const std::string &name)
{
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".dpi") == 0;
}

// A wait window of the store's own operations, shown for its lifetime.
class TStoreWait {
public:
    explicit TStoreWait(const char *message) : FWindow(NewDpnWaitWindow())
    {
        FWindow->SetTexts(message, DpnWaitCaption());
        FWindow->FormStaticShow();
    }
    ~TStoreWait() { FWindow->FormStaticHide(); }
    IDpnWaitWindow &Window() { return *FWindow; }

private:
    std::unique_ptr<IDpnWaitWindow> FWindow;
};

// The identifiers of "PorovDB.pending" (u32 little-endian each); none without the file.
void ReadPendingIds(const std::string &path, std::vector<uint32_t> &ids)
{
    ids.clear();
    std::string bytes;
    if (!os::IsRegularFile(path) || !os::ReadWholeFile(path, bytes, size_t(4) << 20))
        return;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        uint32_t id = 0;
        for (size_t i = 0; i < 4; ++i)
            id |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
}

std::unique_ptr<TProvDB> &Store()
{
    static std::unique_ptr<TProvDB> store;
    return store;
}

}  // namespace

// ---- TProvDB ----------------------------------------------------------------------------

TProvDB::TProvDB(std::string folder) : FFolder(std::move(folder)), FItems(std::make_unique<TQXList>())
{
    RegisterComparablesDataClasses();
}

TProvDB::~TProvDB()
{
    if (!Save() && !FSaveError.empty())
        QXMessageBox(Utf8ToQX("Databázi porovnatelných nemovitostí se nepodařilo uložit: " + FSaveError),
                     kCaption, MB_OK | MB_ICONWARNING);
    CloseListFile();
    while (!FReserved.empty())
        ReleaseReservation(FReserved.begin()->first);
    for (uint16_t i = 0; i < FItems->GetSize(); ++i)
        if (TQXDataObject *r = Record(*FItems, i)) {
            delete r->GetDataObject("Detail");
            r->SetDataObject("Detail", nullptr);
        }
    FItems->Clear(true);
}

std::string TProvDB::ListPath() const { return Join(FFolder, kListName); }

std::string TProvDB::ItemPath(uint32_t id) const { return Join(FFolder, "DATA/" + std::to_string(id) + ".dpi"); }

void TProvDB::CloseListFile()
{
    if (FListFd >= 0)
        os::System().Close(FListFd);
    FListFd = -1;
}

void TProvDB::EnsureLoaded()
{
    EnsureDataModuleDPN();
    if (IsDpnLocalStore() && FListFd < 0)
        Load();
}

void TProvDB::Load()
{
    if (FLoading)
        return;
    FLoading = true;
    os::ISystem &sys = os::System();
    const std::string list = ListPath();
    if (!Exists(list)) {
        sys.MakeFolder(FFolder, 0700);
        sys.MakeFolder(Join(FFolder, "DATA"), 0700);
        RebuildList();
        const int fd = sys.Open(list, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0 && os::TryLockFile(fd) == os::TFileLockResult::Locked) {
            FListFd = fd;
            ReadPendingIds(Join(FFolder, kPendingName), FPending);
        } else {
            // another program made it meanwhile and holds it
            if (fd >= 0)
                sys.Close(fd);
            FListUnavailable = true;
        }
        RemoveUnheldReservations();
        return;
    }

    TStoreWait wait("Načítá se soubor s daty DPN ..."_cz);
    const int fd = sys.Open(list, O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0);
    if (fd < 0 || os::TryLockFile(fd) != os::TFileLockResult::Locked) {
        if (fd >= 0)
            sys.Close(fd);
        FListUnavailable = true;
        RemoveUnheldReservations();
        RebuildList();
        return;
    }
    FListFd = fd;
    // only the program that holds the list writes or reads the pending identifiers
    ReadPendingIds(Join(FFolder, kPendingName), FPending);
    RemoveUnheldReservations();
    const std::string sharing = Join(FFolder, kSharingName);
    if (Exists(sharing)) {
        RebuildList();
        sys.Remove(sharing);
        return;
    }
    TListFileStream file(fd);
    uint8_t version = 0;
    const bool readable = file.Open(kListLimit) && file.Read(&version, 1) == 1;
    if (readable && version > kListVersion) {
        QXMessageBox(NewerListText(), kCaption, MB_OK | MB_ICONWARNING);
        // the newer program's list is left as it is: this run writes item files only, and the
        // loading flag stays so that the message comes once
        CloseListFile();
        FListUnavailable = true;
        return;
    }
    try {
        if (!readable)
            throw EQXException("Soubor porovnatelných nemovitostí nelze přečíst."_cz);
        file.SetPosition(0);
        TBufferedReadStream buffered(file, size_t(1) << 20);
        ReadList(buffered);
        ApplyPending();
    } catch (const std::exception &) {
        FItems->Clear(true);
        RebuildList();
    }
    FLoading = false;
}

void TProvDB::ReadList(TStream &bytes)
{
    auto list = std::make_unique<TQXList>();
    ReadDpnList(bytes, *list);
    FItems = std::move(list);
}

bool TProvDB::RebuildList()
{
    if (!IsDpnLocalStore())
        return false;
    TStoreWait wait("Obnovuje se seznam položek DPN ..."_cz);
    std::vector<std::string> names;
    const std::string data = Join(FFolder, "DATA");
    if (os::System().ListFolder(data, names, false) == 0) {
        // the order of the listing of the system the store was made on: names by case-blind order
        std::sort(names.begin(), names.end(),
                  [](const std::string &a, const std::string &b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
        for (const std::string &name : names)
            if (IsItemFileName(name))
                AddItemFile(Join(data, name), IdOfName(name));
    }
    return true;
}

std::unique_ptr<TQXDataClassObject> TProvDB::ListRecordOfItemFile(const std::string &path, uint32_t id)
{
    if (!os::IsRegularFile(path))
        return nullptr;
    std::string bytes;
    // shorter than its head: an identifier taken by a save that could not write the record
    if (!os::ReadWholeFile(path, bytes, kItemLimit) || bytes.size() < 4)
        return nullptr;
    std::unique_ptr<TQXDataClassObject> record = ReadDpnItem(bytes);
    // the file's name is the record's identity: a copy renamed by hand must not share another's
    if (id != DpnNoId)
        record->SetDword("NemovitostId", id);
    MakeMiniPhoto(*record->GetFile("Main foto"), *record->GetFile("Main minifoto"));
    // the item file holds the full record already: nothing to write at the next save
    auto entry = std::make_unique<TQXDataClassObject>(record.get());
    ClearDpnDetailItems(*entry);
    entry->SetDataObject("Detail", nullptr);
    return entry;
}

bool TProvDB::AddItemFile(const std::string &path, uint32_t id)
{
    std::unique_ptr<TQXDataClassObject> entry = ListRecordOfItemFile(path, id);
    if (!entry)
        return false;
    FItems->Insert(entry.release(), 0xFFFF);
    return true;
}

// An empty item file is a reservation; one whose lock nobody holds belongs to a program that
// ended before it wrote the record. The lock is taken before the file is looked at again, and
// the file goes only while it is still the one locked (a record written meanwhile replaced it).
void TProvDB::RemoveUnheldReservations()
{
    os::ISystem &sys = os::System();
    const std::string data = Join(FFolder, "DATA");
    std::vector<std::string> names;
    if (sys.ListFolder(data, names, false) != 0)
        return;
    for (const std::string &name : names) {
        if (!IsItemFileName(name))
            continue;
        const std::string path = Join(data, name);
        struct stat st {};
        if (sys.Stat(path, st, false) != 0 || !S_ISREG(st.st_mode) || st.st_size >= 4)
            continue;
        os::FileHandle file(sys.Open(path, O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0));
        if (!file || os::TryLockFile(file.Get()) != os::TFileLockResult::Locked)
            continue;
        struct stat locked {};
        if (sys.FileStat(file.Get(), locked) == 0 && locked.st_size < 4 && sys.Stat(path, st, false) == 0 &&
            st.st_ino == locked.st_ino && st.st_dev == locked.st_dev)
            sys.Remove(path);
    }
}

bool TProvDB::HoldReservation(uint32_t id, int fd)
{
    os::FileHandle file(fd);
    struct stat held {}, named {};
    if (os::TryLockFile(file.Get()) != os::TFileLockResult::Locked || os::System().FileStat(file.Get(), held) != 0 ||
        os::System().Stat(ItemPath(id), named, false) != 0 || held.st_ino != named.st_ino || held.st_dev != named.st_dev)
        return false;
    FReserved[id] = file.Release();
    return true;
}

void TProvDB::ReleaseReservation(uint32_t id)
{
    const auto held = FReserved.find(id);
    if (held == FReserved.end())
        return;
    os::System().Close(held->second);
    FReserved.erase(held);
}

void TProvDB::ApplyPending()
{
    for (const uint32_t id : FPending) {
        std::unique_ptr<TQXDataClassObject> entry = ListRecordOfItemFile(ItemPath(id), id);
        uint16_t at = 0;
        while (at < FItems->GetSize() && Record(*FItems, at)->GetDword("NemovitostId") != id)
            ++at;
        if (at < FItems->GetSize()) {
            TQXDataObject *old = Record(*FItems, at);
            FItems->Extract(old);
            delete old->GetDataObject("Detail");
            old->SetDataObject("Detail", nullptr);
            delete old;
        }
        if (entry)
            FItems->Insert(entry.release(), at < FItems->GetSize() ? at : 0xFFFF);
    }
}

bool TProvDB::MarkPending(const std::vector<uint32_t> &ids)
{
    const size_t before = FPending.size();
    for (const uint32_t id : ids)
        if (id != DpnNoId && std::find(FPending.begin(), FPending.end(), id) == FPending.end())
            FPending.push_back(id);
    if (FPending.size() == before)
        return true;
    std::string bytes;
    for (const uint32_t id : FPending)
        for (size_t i = 0; i < 4; ++i)
            bytes.push_back(char((id >> (8 * i)) & 0xFF));
    std::string error;
    if (os::WriteFileAtomic(Join(FFolder, kPendingName), bytes.data(), bytes.size(), &error, 0600))
        return true;
    FPending.resize(before);
    FSaveError = error;
    return false;
}

std::unique_ptr<TQXDataClassObject> TProvDB::ReadDetail(uint32_t id)
{
    if (!IsDpnLocalStore())
        return nullptr;
    EnsureLoaded();
    const std::string path = ItemPath(id);
    if (!os::IsRegularFile(path))
        return nullptr;
    std::string bytes;
    if (!os::ReadWholeFile(path, bytes, kItemLimit))
        return NewItem();
    return ReadDpnItem(bytes);
}

void TProvDB::Add(const TQXDataObject &record)
{
    EnsureLoaded();
    std::unique_ptr<TQXDataClassObject> entry = NewItem();
    auto detail = NewItem();
    entry->Assign(&record);
    detail->Assign(&record);
    ClearDpnDetailItems(*entry);
    entry->SetDataObject("Detail", detail.release());
    FItems->Insert(entry.release(), 0xFFFF);
}

void TProvDB::Delete(TQXDataObject *record)
{
    EnsureLoaded();
    if (record == nullptr || FItems->Extract(record) == nullptr)
        return;
    const uint32_t id = record->GetDword("NemovitostId");
    delete record->GetDataObject("Detail");
    record->SetDataObject("Detail", nullptr);
    delete record;
    if (id != DpnNoId) {
        const std::string path = ItemPath(id);
        // told before the file goes, so that a program killed in between does not list the
        // record again: the list that holds it is another program's (its next load rebuilds)
        // or this one's, not written yet
        if (FListUnavailable)
            MarkShared();
        else if (FListFd >= 0)
            MarkPending({id});
        if (Exists(path))
            RemoveFile(Utf8ToQX(path));
        ReleaseReservation(id);
    }
}

bool TProvDB::IsIdUsed(uint32_t id) const
{
    for (uint16_t i = 0; i < FItems->GetSize(); ++i)
        if (TQXDataObject *r = Record(*FItems, i); r && r->GetDword("NemovitostId") == id)
            return true;
    return false;
}

// Identifiers for count new records: the first ones above after whose item files do not
// exist, each taken by creating its file, so that another program saving at the same time
// cannot take it as well. The program holding the list tells them pending before it creates
// a file: a run killed in between leaves no item file that the next load does not know (the
// load removes those left empty). False (errno set, or FSaveError by the pending file) when
// no more could be taken; ids holds those that were.
bool TProvDB::ReserveIds(uint32_t after, size_t count, std::vector<uint32_t> &ids)
{
    uint32_t next = after;
    while (ids.size() < count) {
        std::vector<uint32_t> wanted;
        for (uint32_t id = next + 1; id != DpnNoId && wanted.size() < count - ids.size(); ++id)
            if (!Exists(ItemPath(id)))
                wanted.push_back(id);
        if (wanted.empty()) {
            errno = ENOSPC;
            return false;
        }
        std::vector<uint32_t> fresh;
        for (const uint32_t id : wanted)
            if (std::find(FPending.begin(), FPending.end(), id) == FPending.end())
                fresh.push_back(id);
        if (!FListUnavailable && !MarkPending(wanted))
            return false;
        for (const uint32_t id : wanted) {
            next = id;
            const int fd = os::System().Open(ItemPath(id), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd >= 0 && HoldReservation(id, fd)) {
                ids.push_back(id);
                continue;
            }
            if (fd < 0 && errno != EEXIST)
                return false;
            // another program took it meanwhile: its file is not ours to take back at a load
            const auto pending = std::find(FPending.begin(), FPending.end(), id);
            if (pending != FPending.end() && std::find(fresh.begin(), fresh.end(), id) != fresh.end())
                FPending.erase(pending);
        }
    }
    return true;
}

void TProvDB::MarkShared()
{
    std::string error;
    os::WriteFileAtomic(Join(FFolder, kSharingName), "", 0, &error);
}

bool TProvDB::WriteItemFile(TQXDataObject &record, TQXDataObject &detail)
{
    const uint32_t id = record.GetDword("NemovitostId");
    detail.SetDword("NemovitostId", id);
    const std::string bytes = RecordBytes(detail);
    std::string error;
    if (!os::WriteFileAtomic(ItemPath(id), bytes.data(), bytes.size(), &error, 0600)) {
        FSaveError = error;
        return false;
    }
    ReleaseReservation(id);
    return true;
}

bool TProvDB::Save()
{
    if (!IsDpnLocalStore())
        return true;
    FSaveError.clear();
    os::System().MakeFolder(FFolder, 0700);
    os::System().MakeFolder(Join(FFolder, "DATA"), 0700);
    if (FListFd < 0 && !FListUnavailable)
        return true;

    uint32_t largest = 0;
    for (uint16_t i = 0; i < FItems->GetSize(); ++i)
        if (TQXDataObject *r = Record(*FItems, i)) {
            const uint32_t id = r->GetDword("NemovitostId");
            if (id != DpnNoId && id > largest)
                largest = id;
        }

    bool ok = true;
    std::vector<TQXDataObject *> toWrite, unnumbered;
    for (uint16_t i = 0; i < FItems->GetSize(); ++i) {
        TQXDataObject *r = Record(*FItems, i);
        if (r == nullptr || r->GetDataObject("Detail") == nullptr)
            continue;
        (r->GetDword("NemovitostId") == DpnNoId ? unnumbered : toWrite).push_back(r);
    }
    // A run killed between the item files and the list must not hide records for good: the
    // next load of the list takes these from their item files (the holder of the list), or
    // rebuilds the list (another program's). Told before the first file is made.
    if (FListUnavailable && !(toWrite.empty() && unnumbered.empty()))
        MarkShared();
    if (!unnumbered.empty()) {
        std::vector<uint32_t> ids;
        if (!ReserveIds(largest, unnumbered.size(), ids)) {
            if (FSaveError.empty())
                FSaveError = os::ErrorText(errno);
            ok = false;
        }
        for (size_t i = 0; i < ids.size(); ++i) {
            unnumbered[i]->SetDword("NemovitostId", ids[i]);
            toWrite.push_back(unnumbered[i]);
        }
    }
    if (!toWrite.empty() && !FListUnavailable) {
        std::vector<uint32_t> ids;
        for (TQXDataObject *r : toWrite)
            ids.push_back(r->GetDword("NemovitostId"));
        if (!MarkPending(ids)) {
            toWrite.clear();
            ok = false;
        }
    }
    for (TQXDataObject *r : toWrite) {
        TQXDataObject *detail = r->GetDataObject("Detail");
        if (!WriteItemFile(*r, *detail)) {
            // the full copy stays for the next save
            ok = false;
            continue;
        }
        delete detail;
        r->SetDataObject("Detail", nullptr);
    }
    for (uint16_t i = 0; i < FItems->GetSize(); ++i)
        if (TQXDataObject *r = Record(*FItems, i))
            ClearDpnDetailItems(*r);
    // a list naming records whose item files are missing is not written: the old one stays
    if (FListUnavailable || !ok)
        return ok;

    TMemoryStream out;
    out.WriteBuffer(&kListVersion, 1);
    FItems->Write(out);
    os::AtomicFile::Options options;
    options.Mode = 0600;
    options.BackupPath = ListPath() + ".bak";
    options.KeepHandle = true;
    os::AtomicFile file(ListPath(), options);
    if (!file.Ok() || !file.Write(out.Memory(), static_cast<size_t>(out.Size())) || !file.Commit()) {
        // the old list stays, open and held
        FSaveError = file.Error();
        return false;
    }
    CloseListFile();
    FListFd = file.TakeHandle();
    // the list now says what the item files say
    if (!FPending.empty()) {
        os::System().Remove(Join(FFolder, kPendingName));
        FPending.clear();
    }
    return ok;
}

// ---- search -------------------------------------------------------------------------------

bool MatchPropertyType(TQXDataObject &search, TQXDataObject &record)
{
    const uint32_t wanted = search.GetDword("Typ nemovitosti");
    return wanted == DpnAnyPropertyType || wanted == DpnNoId || wanted == record.GetDword("Typ nemovitosti");
}

bool MatchPlace(TQXDataObject &search, TQXDataObject &record)
{
    switch (search.GetDword("Typ vyhledavani")) {
    case 2: return record.GetByte("Region") == search.GetByte("Region");
    case 3: return record.GetByte("Okres") == search.GetByte("Okres");
    case 4: return record.GetDword("Obec") == search.GetDword("Obec");
    case 6: return record.GetDword("KU") == search.GetDword("KU");
    default: return true;
    }
}

bool MatchPeriod(TQXDataObject &search, TQXDataObject &record, const TQXDateTime &now)
{
    TQXDateTime date;
    if (!date.DateFromString(record.GetString("Datum zaznamu"), dfGeneral))
        date = now;
    int days = 0;
    switch (search.GetDword("Typ obdobi")) {
    case 1: days = 92; break;
    case 2: days = 183; break;
    // 265, not a year: the deposit's own search counts 364
    case 3: days = 265; break;
    case 4: {
        TQXDateTime to, from;
        if (!to.DateFromString(search.GetString("Datum do"), dfGeneral))
            to = now;
        if (!from.DateFromString(search.GetString("Datum od"), dfGeneral))
            from = TQXDateTime(2010, 1, 1);
        return !(to < date) && !(from > date);
    }
    default: return true;
    }
    return !(now - days > date);
}

uint32_t GetRelevance(TQXDataObject &search, TQXDataObject &record)
{
    const double wanted = search.GetDouble("UPlocha");
    const double counted = record.GetDouble("Zapocitatelna plocha");
    if (std::isnan(wanted) || !(wanted > 0) || std::isnan(counted))
        return 0;
    const double ratio = counted / wanted;
    return ratio > 0.8 && ratio < 1.2 ? 20 : 0;
}

uint16_t TProvDB::Search(TQXDataObject *search, TQXList *result)
{
    if (result == nullptr)
        return 0;
    EnsureLoaded();
    result->Clear(false);
    if (search == nullptr)
        return 0;
    TQXDateTime now;
    now.CurrentDateTime();
    const int32_t today = Today().GetVCLDate();
    ILexikon *lexikon = nullptr;
    try {
        lexikon = &EnsureDataModuleDPN().Lexikon1();
    } catch (const std::exception &) {
        // without a lexicon the names stay as stored
    }
    for (uint16_t i = 0; i < FItems->GetSize(); ++i) {
        TQXDataObject *r = Record(*FItems, i);
        if (!r || !MatchPropertyType(*search, *r) || !MatchPlace(*search, *r) || !MatchPeriod(*search, *r, now))
            continue;
        if (lexikon) {
            try {
                lexikon->SetDatum(today);
                lexikon->SetKodKU(r->GetDword("KU"));
                if (lexikon->ValidData())
                    r->SetString("NazevKU", lexikon->NazevKU());
            } catch (const std::exception &) {
            }
        }
        r->SetDword("Relevance", GetRelevance(*search, *r));
        result->InsertRef(r);
        if (result->GetSize() == 0xFFFF)
            break;
    }
    return result->GetSize();
}

// ---- imports --------------------------------------------------------------------------------

void TProvDB::ImportOldStoreFile(const TQXString &path)
{
    EnsureLoaded();
    std::string bytes;
    if (!os::ReadWholeFile(QXToUtf8(path), bytes, kOldStoreLimit) || bytes.empty())
        return;
    if (uint8_t(bytes[0]) > kOldStoreVersion) {
        QXMessageBox(NewerListText(), kCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    std::unique_ptr<TStoreWait> wait;
    try {
        TQXList records;
        const uint8_t version = ReadOldDpnStore(bytes, records, [&wait] {
            wait = std::make_unique<TStoreWait>("Probíhá načítání položek ..."_cz);
        });
        std::set<uint32_t> taken;
        for (uint16_t i = 0; i < FItems->GetSize(); ++i)
            taken.insert(Record(*FItems, i)->GetDword("NemovitostId"));
        const uint16_t count = records.GetSize();
        for (uint16_t i = 0; i < count; ++i) {
            wait->Window().SetMessage(TQXString("Probíhá import položky "_cz) + FormatInt(i + 1, false) + " z " +
                                      FormatInt(count, false));
            wait->Window().Repaint();
            TQXDataObject *record = Record(records, i);
            if (version < 3)
                record->SetString("Nazev", record->GetString("Nemovitost.Nazev"));
            // an identifier the store has already: a new one at the next save, never a shared item file
            const uint32_t id = record->GetDword("NemovitostId");
            if (id != DpnNoId && (!taken.insert(id).second || Exists(ItemPath(id))))
                record->SetDword("NemovitostId", DpnNoId);
            MakeMiniPhoto(*record->GetFile("Main foto"), *record->GetFile("Main minifoto"));
            Add(*record);
        }
    } catch (const std::exception &) {
        QXMessageBox("Soubor se uživatelskou databází porovnatelných nemovitostí obsahuje chybná data."_cz, kCaption,
                     MB_OK | MB_ICONWARNING);
    }
}

// ---- the readers --------------------------------------------------------------------------

namespace {

// Every element of a record list must be a comparable: another class would reach code that
// reads its items by the comparables' names.
void CheckRecords(const TQXList &records)
{
    // the class once: asking for it registers the classes again, a search of the registry each time
    const TQXDataClass *const item = DpnItemClass();
    for (uint16_t i = 0; i < records.GetSize(); ++i) {
        auto *r = dynamic_cast<TQXDataClassObject *>(records.GetItem(i));
        if (r == nullptr || r->GetDataClass() != item)
            throw EQXException("Seznam porovnatelných nemovitostí obsahuje cizí záznam."_cz);
    }
}

// The version byte of a file, the stream left after it.
uint8_t ReadVersion(TStream &in)
{
    RegisterComparablesDataClasses();
    uint8_t version = 0;
    if (in.Read(&version, 1) != 1)
        throw EQXException("Soubor porovnatelných nemovitostí je prázdný."_cz);
    return version;
}

uint8_t OpenVersioned(const std::string &bytes, TMemoryStream &in)
{
    FillMemory(in, bytes);
    return ReadVersion(in);
}

}  // namespace

uint8_t ReadDpnList(TStream &bytes, TQXList &records)
{
    const uint8_t version = ReadVersion(bytes);
    if (version > kListVersion)
        return version;
    records.Read(bytes);
    CheckRecords(records);
    return version;
}

uint8_t ReadDpnList(const std::string &bytes, TQXList &records)
{
    TMemoryStream in;
    FillMemory(in, bytes);
    return ReadDpnList(in, records);
}

std::unique_ptr<TQXDataClassObject> ReadDpnItem(const std::string &bytes, bool *intact)
{
    std::unique_ptr<TQXDataClassObject> record = NewItem();
    if (intact)
        *intact = false;
    if (bytes.size() < 4)
        return record;
    TMemoryStream in;
    FillMemory(in, bytes);
    in.SetPosition(4);
    bool whole = false;
    try {
        // a damaged record keeps the items read before the damage
        whole = record->ReadSalvaging(in);
    } catch (const std::exception &) {
        return NewItem();
    }
    // a record names its class: one of another class (or none) gives its same-named items
    if (record->GetDataClass() != DpnItemClass()) {
        std::unique_ptr<TQXDataClassObject> own = NewItem();
        if (!record->IsEmpty())
            own->Assign(record.get());
        return own;
    }
    if (intact)
        *intact = whole;
    return record;
}

uint8_t ReadOldDpnStore(const std::string &bytes, TQXList &records, const std::function<void()> &beforeRecords)
{
    TMemoryStream in;
    const uint8_t version = OpenVersioned(bytes, in);
    if (version > kOldStoreVersion)
        return version;
    if (version >= 2)
        for (int i = 0; i < 2; ++i) {
            // users with their passwords and their shares: read past, never kept or shown
            TQXList discarded;
            discarded.Read(in);
        }
    if (beforeRecords)
        beforeRecords();
    records.Read(in);
    CheckRecords(records);
    return version;
}

// ---- the store of the program ---------------------------------------------------------------

std::string DefaultDpnFolder() { return QXToUtf8(GetDataApplicationDir(true)) + "/DPN"; }

TProvDB &ProvDB()
{
    if (!Store()) {
        // a test's guard saves and frees a store its test made
        RecordDpnSingleton(&Store(), [] { return Store() != nullptr; }, [] { Store().reset(); });
        Store() = std::make_unique<TProvDB>(DefaultDpnFolder());
    }
    return *Store();
}

void FreeProvDB() { Store().reset(); }
