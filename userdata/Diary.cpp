/*
 * Keeps the diary entries and the clients as two lists of data objects, each loaded from its own
 * file when a TZnaleckyDenik is built. Additions, replacements and deletions change the list in
 * memory, set a changed flag and call Refresh; writing happens in SaveClients and SaveDiary, which
 * the destructor calls for a list still marked as changed. The filtered list holds references to
 * entries owned by the main list. The data classes have to be registered before a list is read,
 * and a file that could be neither read nor kept aside is barred from saving.
 */
#include "Diary.h"

#include "AtomicFile.h"
#include "Cp1250.h"
#include "KatastrData.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDate.h"
#include "QXException.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXRegReviewHierarchy.h"
#include "QXStream.h"
#include "Streams.h"
#include "System.h"
#include "UserFolder.h"

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <cstdlib>

namespace {

// The headers are written to the files and compared on reading, so another text would make
// existing files unreadable. Load also tells the two files apart by the address of these
// constants.
const char *const kDiaryHeader = "Znalecký deník Valmero"_cz;
const char *const kClientsHeader = "Databáze objednatelů Valmero"_cz;
const char *const kDiary = "Deník"_cz;
const char *const kFiltered = "Deník filtered"_cz;
const char *const kClients = "Databáze objednatelů"_cz;
const char *const kDelivered = "Datum provedení"_cz;

// The class and its item table are local statics, built at the first call, when the address class
// they refer to is asked for. The stored items are the record in "denik.dat"; the Temp items are
// texts that UpdateEntryTexts computes again after loading.
TQXDataClass &DCDenik()
{
    static DataItem items[] = {
        Stored("ID", QX_DWORD),
        Stored("Číslo odhadu"_cz, QX_STRING),
        Stored("Objednatel", QX_DATAOBJECT, GetAdresaClass()),
        Stored("Nemovitost", QX_DATAOBJECT, GetAdresaClass()),
        Stored("Předmět úkonu"_cz, QX_STRING),
        Stored("Datum", QX_DWORD),
        Stored("Metodika", QX_DWORD),
        Stored("Datum zadání"_cz, QX_STRING),
        Stored("Datum dokončení"_cz, QX_STRING),
        Stored("Datum provedení"_cz, QX_STRING),
        Stored("Datum proplacení"_cz, QX_STRING),
        Stored("Předmět ocenění"_cz, QX_STRING),
        Stored("Účtované hodiny"_cz, QX_WORD),
        Stored("Účtovaná odměna"_cz, QX_DOUBLE),
        Stored("Účtované náklady"_cz, QX_DOUBLE),
        Stored("Přiznaná odměna"_cz, QX_DOUBLE),
        Stored("Přiznané náklady"_cz, QX_DOUBLE),
        Stored("Poznámka"_cz, QX_STRING),
        Stored("Soubor", QX_FILE),
        Stored("Vytisknuto", QX_BOOL),
        Stored("Odesláno"_cz, QX_BOOL),
        Stored("Potvrzeno", QX_BOOL),
        Stored("Zálohováno"_cz, QX_BOOL),
        Temp("Stav", QX_STRING),
        Temp("Objednatel string", QX_STRING),
        Temp("Nemovitost string", QX_STRING),
        Temp("Metodika string", QX_STRING),
        {},
    };
    // A new entry gets its two address objects, so the texts and the invoice find something to
    // read. The billed amounts get no value here, and the invoice leaves out an amount that is
    // NaN.
    static TQXDataClass cls("DC_DENIK", 0, items, 0, [](TQXDataObject *o) {
        o->CreateDataObject("Objednatel");
        o->CreateDataObject("Nemovitost");
        o->SetWord("Účtované hodiny"_cz, 0);
        o->SetDword("ID", 0);
        o->SetDword("Metodika", 0);
    });
    return cls;
}

TQXDataClass &DCEvidence()
{
    static DataItem items[] = {
        Stored("Typ operace", QX_BYTE),
        Stored("Popis operace", QX_STRING),
        Stored("Adresa", QX_DATAOBJECT, GetAdresaClass()),
        Stored("Částka"_cz, QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_EVIDENCE", 0, items, 0, [](TQXDataObject *o) {
        o->SetByte("Typ operace", 0);
        o->CreateDataObject("Adresa");
    });
    return cls;
}

// A client is an ID and an address object of the same class as the one in a diary entry, so
// FormatClientLine serves both.
TQXDataClass &DCObjednatel()
{
    static DataItem items[] = {
        Stored("ID", QX_DWORD),
        Stored("Objednatel", QX_DATAOBJECT, GetAdresaClass()),
        {},
    };
    static TQXDataClass cls("DC_OBJEDNATEL", 0, items, 0, [](TQXDataObject *o) { o->CreateDataObject("Objednatel"); });
    return cls;
}

// The container of all lists. The full and the filtered diary share one element class, but only
// the full one is stored. No initialiser is given: the constructor of TZnaleckyDenik adds the
// lists it needs.
TQXDataClass &DCZnaleckyDenik()
{
    static DataItem items[] = {
        Stored(kDiary, QX_LIST, &DCDenik()),
        Temp(kFiltered, QX_LIST, &DCDenik()),
        Stored(kClients, QX_LIST, &DCObjednatel()),
        Stored("Daňová evidence"_cz, QX_LIST, &DCEvidence()),
        Temp("Pokladna", QX_DOUBLE),
        Temp("Banka", QX_DOUBLE),
        Temp("Příjem"_cz, QX_DOUBLE),
        Temp("Výdej"_cz, QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_ZNALECKY_DENIK", 0, items, 0, nullptr);
    return cls;
}

// A null character pointer becomes an empty text, so callers can test with empty() and join
// without a null check.
std::string Text(TQXDataObject &o, const char *item)
{
    const char *s = o.GetString(item).ToCharPtr();
    return s ? s : "";
}

// A whole number as the old program's conversion took it: blanks before, a sign, digits and
// nothing else; anything else gives the default.
long long NumberOr(const std::string &text, long long fallback)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const std::string rest = text.substr(i);
    if (rest.empty())
        return fallback;
    char *end = nullptr;
    // strtoll sets errno only on failure, so a value left by an earlier call would otherwise
    // reject a good number.
    errno = 0;
    const long long value = std::strtoll(rest.c_str(), &end, 10);
    // The whole rest must be a number within 32 bits: " 2024" gives 2024, while "2024 ", "20a" and
    // "99999999999" give the fallback.
    if (errno != 0 || *end != '\0' || end == rest.c_str() || value < INT32_MIN || value > INT32_MAX)
        return fallback;
    return value;
}

// Why no copy of a damaged file is kept: every name for one is taken (Windows-1250).
std::string NoFreeAsideName()
{
    // The Czech text below spells out 99, so a changed limit stops the build until the text is
    // changed too.
    static_assert(kMaxAsideCopies == 99, "the text names the count");
    return "všech 99 jmen pro kopie je obsazeno"_cz;
}

}  // namespace

void RegisterDiaryDataClasses()
{
    // the list elements are stored under the object class's registered name
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(GetAdresaClass());
    // This runs again from the constructor, from ReadDiaryFile and from both class getters, so
    // registering a class a second time has to stay harmless.
    for (TQXDataClass *cls : {&DCDenik(), &DCEvidence(), &DCObjednatel(), &DCZnaleckyDenik()})
        TQXDataClass::RegisterDataClass(cls);
}

// Registers before handing out the class, so an entry made from it can be stored and read back
// even when no diary has been opened yet.
TQXDataClass *DiaryEntryClass()
{
    RegisterDiaryDataClasses();
    return &DCDenik();
}

TQXDataClass *ClientClass()
{
    RegisterDiaryDataClasses();
    return &DCObjednatel();
}

uint16_t DiaryEntryYear(const TQXString &delivered)
{
    // Each pass cuts the text up to its first dot: "24.12.2023" becomes "12.2023", then "2023". A
    // blank after the last dot is skipped by NumberOr; a text without a dot is taken whole, and an
    // empty one gives 0.
    std::string text = delivered.ToCharPtr() ? delivered.ToCharPtr() : "";
    for (size_t dot = text.find('.'); dot != std::string::npos; dot = text.find('.'))
        text.erase(0, dot + 1);
    return static_cast<uint16_t>(NumberOr(text, 0));
}

namespace {

// The ends of a date range, parsed once for a whole list; an invalid end is open.
struct TDateRange {
    // Each flag is set by the parse that fills its date, so a date is only compared when its flag
    // is true.
    TDateRange(const TQXString &from, const TQXString &to)
        : HasFirst(First.DateFromString(from, dfGeneral)), HasLast(Last.DateFromString(to, dfGeneral))
    {
    }
    bool Holds(const TQXString &delivered) const
    {
        TQXDateTime date;
        if (!date.DateFromString(delivered, dfGeneral))
            return false;
        // Written with "less than" alone so that both ends belong to the range: an entry delivered
        // on the very day of First or Last passes.
        return !(HasFirst && date < First) && !(HasLast && Last < date);
    }
    // The dates must stay declared before the flags. Members are initialised in this order, and
    // the flag initialisers parse into the dates.
    TQXDateTime First, Last;
    bool HasFirst, HasLast;
};

}  // namespace

bool IsDiaryEntryInRange(const TQXString &delivered, const TQXString &from, const TQXString &to)
{
    // Parses both ends on each call; a loop over many entries should keep one TDateRange, as
    // ApplyFilter does.
    return TDateRange(from, to).Holds(delivered);
}

namespace {

// "Ulice CP/CO", as the client's and the property's lines both show it
void AppendStreet(std::string &line, TQXDataObject &a)
{
    // "Dlouhá", "12" and "3" give "Dlouhá 12/3". "CO" is used only together with "CP", and a
    // street without a number leaves a blank at the end, which FormatClientLine trims.
    const std::string street = Text(a, "Ulice"), number = Text(a, "CP");
    if (!street.empty())
        line += street + " ";
    if (!number.empty()) {
        line += number;
        if (const std::string orientation = Text(a, "CO"); !orientation.empty())
            line += "/" + orientation;
    }
}

}  // namespace

// The person, the company, the street and the town, each only when given: a client known by
// name alone is "Petra Nováková", not "Petra Nováková, ,".
TQXString FormatClientLine(TQXDataObject &a)
{
    // Trims blanks from both ends of each part and skips parts that are empty or only blanks, so
    // no separator stands at the start, at the end or twice in a row.
    const auto joined = [](std::initializer_list<std::string> parts, const char *separator) {
        std::string text;
        for (const std::string &part : parts) {
            const size_t first = part.find_first_not_of(' ');
            if (first == std::string::npos)
                continue;
            if (!text.empty())
                text += separator;
            text += part.substr(first, part.find_last_not_of(' ') - first + 1);
        }
        return text;
    };
    std::string street;
    AppendStreet(street, a);
    const std::string person = joined({Text(a, "Osloveni"), Text(a, "Titul pred"), Text(a, "Jmeno"), Text(a, "Prijmeni"),
                                       Text(a, "Titul za")},
                                      " ");
    const std::string town = joined({Text(a, "PSC"), Text(a, "Mesto")}, " ");
    // Joined in two levels: blanks within the person and the town, commas between the groups. With
    // no company and street, "Petra", "Nováková", "11000" and "Praha" give "Petra Nováková, 11000
    // Praha".
    return TQXString(joined({person, Text(a, "Spolecnost"), street, town}, ", ").c_str());
}

// The order matters: classes are registered before the container is created, the lists exist
// before Load fills them, and the entry texts and the filter follow once the entries are there.
// Load may show a message, so construction can wait for the user.
TZnaleckyDenik::TZnaleckyDenik(std::string userDir, TDiaryFilter filter)
    : Filter(std::move(filter)), FUserDir(std::move(userDir))
{
    RegisterDiaryDataClasses();
    FData.reset(TQXDataClassObject::CreateDCO(&DCZnaleckyDenik()));
    for (const char *list : {kDiary, kFiltered, kClients})
        if (!FData->GetList(list))
            FData->GetList(list) = new TQXList;
    Load(GetClientsFileName(), kClientsHeader, NextClientId, Clients());
    Load(GetDiaryFileName(), kDiaryHeader, NextEntryId, Entries());
    UpdateAllEntryTexts();
    ApplyFilter();
    // Loading does not count as a change, so opening and closing a diary without an edit writes
    // nothing.
    ClientsChanged = DiaryChanged = false;
}

// The last chance to save. A failed save is only shown, and the edits are then lost with the
// object; the two files are tried independently.
TZnaleckyDenik::~TZnaleckyDenik()
{
    std::string error;
    if (DiaryChanged && !SaveDiary(&error))
        QXMessageBox(error.c_str(), "Chyba", MB_OK | MB_ICONERROR);
    if (ClientsChanged && !SaveClients(&error))
        QXMessageBox(error.c_str(), "Chyba", MB_OK | MB_ICONERROR);
    // The entries belong to Entries(), so the view lets go of them without deleting before FData
    // destroys its lists.
    Filtered().Clear(false);
}

std::string TZnaleckyDenik::GetClientsFileName() const
{
    return InFolder(FUserDir, "objednatele.dat");
}

std::string TZnaleckyDenik::GetDiaryFileName() const
{
    return InFolder(FUserDir, "denik.dat");
}

// Dereferenced without a check: the constructor makes sure that this list, the diary and the
// filtered list exist.
TQXList &TZnaleckyDenik::Clients() const
{
    return *FData->GetList(kClients);
}

TQXList &TZnaleckyDenik::Entries() const
{
    return *FData->GetList(kDiary);
}

TQXList &TZnaleckyDenik::Filtered() const
{
    return *FData->GetList(kFiltered);
}

void ReadDiaryFile(const std::string &bytes, bool clients, uint32_t &next, TQXList &list)
{
    RegisterDiaryDataClasses();
    TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    uint32_t length = 0;
    stream.ReadBuffer(&length, 4);
    // The length comes from the file, so it is checked against the bytes left before a string of
    // that size is allocated.
    CheckRemaining(stream, length, 1, "header");
    std::string text(length, '\0');
    stream.ReadBuffer(text.data(), length);
    if (text != (clients ? kClientsHeader : kDiaryHeader))
        throw EQXException(clients ? "Špatná hlavička souboru s databází objednatelů!"_cz
                                   : "Špatná hlavička souboru se znaleckým deníkem!"_cz);
    uint32_t counter = 0;
    stream.ReadBuffer(&counter, 4);
    // Handed over before the list is read: when a damaged element raises, the caller still has the
    // counter and the elements read so far.
    next = counter;
    list.Read(stream);
}

// A missing file leaves the list empty without a message. A file that cannot be read goes to
// SetAsideUnreadable, and one that reads but does not parse is copied aside. After parsing,
// complete or not, the counter is raised above the IDs found: with a counter of 5 and IDs 3 and 9
// it becomes 10. The ID 0xFFFFFFFF is passed over, since adding 1 would wrap it to 0.
void TZnaleckyDenik::Load(const std::string &path, const char *header, uint32_t &next, TQXList &list)
{
    std::string bytes, unread;
    // Compares addresses, not texts, so the caller must pass the constant itself.
    const bool clients = header == kClientsHeader;
    if (!os::ReadWholeFile(path, bytes, 1u << 30, &unread)) {
        // Stat separates a file that is there but unreadable from one that does not exist, which
        // is normal for a new user folder.
        struct stat st {};
        if (os::System().Stat(path, st, true) == 0)
            SetAsideUnreadable(path, clients, unread);
        return;
    }
    try {
        ReadDiaryFile(bytes, clients, next, list);
    } catch (const std::exception &) {
        // what was read stays, and the next save writes only that: the whole file is kept
        // aside first, and the user learns where
        const std::string aside = FreeAsideName(path);
        // Preset for the case of no free name, where the write below is not tried. When a write is
        // tried and fails, its own reason is reported.
        std::string reason = NoFreeAsideName();
        const bool kept = !aside.empty() && os::WriteFileAtomic(aside, bytes.data(), bytes.size(), &reason, 0600);
        TQXString text((clients ? "Soubor s databází objednatelů "_cz : "Soubor se znaleckým deníkem "_cz));
        text += Utf8ToQX(path);
        text += clients ? " je poškozen. Načteni jsou jen objednatelé uložení před poškozeným místem."_cz
                        : " je poškozen. Načteny jsou jen záznamy uložené před poškozeným místem."_cz;
        text += kept ? "\nPůvodní soubor je uložen jako "_cz : "\nKopii původního souboru nelze uložit: "_cz;
        text += kept ? Utf8ToQX(aside) + "." : TQXString(reason.c_str());
        // without a copy the file stays the only record of what could not be read
        if (!kept) {
            // From here on Save refuses this path for the life of the object.
            FNotRead.push_back(path);
            text += "\nZměny se do něj nezapíší."_cz;
        }
        QXMessageBox(text, "Znalecký deník"_cz, MB_OK | MB_ICONWARNING);
    }
    // a counter behind the IDs in use would give one twice
    for (uint16_t i = 0; i < list.GetSize(); ++i)
        if (auto *o = dynamic_cast<TQXDataObject *>(list.GetItem(i)); o && o->GetDword("ID") >= next &&
                                                                        o->GetDword("ID") != 0xFFFFFFFF)
            next = o->GetDword("ID") + 1;
}

// A file that is there but cannot be read (one left by a run under another user) would be
// replaced by the next save with only what was added since: it is moved out of the way, or,
// where that fails too, never written over.
void TZnaleckyDenik::SetAsideUnreadable(const std::string &path, bool clients, const std::string &reason)
{
    // an earlier copy is not replaced: each names another damage
    std::string aside;
    bool moved = false;
    for (int n = 1; n <= kMaxAsideCopies && !moved; ++n) {
        aside = NumberedAsideName(path, n);
        moved = os::System().Rename(path, aside, true) == 0;
        // Only a name already taken leads to the next number. Another error would not be cured by
        // another name, so the loop ends and the file is treated as not movable.
        if (!moved && errno != EEXIST)
            break;
    }
    if (!moved)
        FNotRead.push_back(path);
    TQXString text((clients ? "Soubor s databází objednatelů "_cz : "Soubor se znaleckým deníkem "_cz));
    text += Utf8ToQX(path);
    text += " nelze přečíst ("_cz;
    text += TQXString(reason.c_str());
    if (moved) {
        text += "). Jeho záznamy nejsou načteny, soubor je přejmenován na "_cz;
        text += Utf8ToQX(aside);
        text += ".";
    } else {
        text += ") ani přejmenovat. Jeho záznamy nejsou načteny a soubor se nepřepíše."_cz;
    }
    QXMessageBox(text, "Znalecký deník"_cz, MB_OK | MB_ICONWARNING);
}

bool TZnaleckyDenik::Save(const std::string &path, const char *header, uint32_t next, const TQXList &list,
                          std::string *error)
{
    // Refused before anything is written. The changed flag stays set, because the callers clear it
    // only on success.
    if (std::find(FNotRead.begin(), FNotRead.end(), path) != FNotRead.end()) {
        if (error)
            *error = "Soubor "_cz + Utf8ToQX(path).ToAnsiString() + " nebyl načten, změny se do něj nezapíší."_cz;
        return false;
    }
    TMemoryStream stream;
    // The fields must follow the order ReadDiaryFile reads: header length, header bytes, next ID,
    // list. For the diary the length is 22, one byte per Windows-1250 character, without a
    // terminating zero.
    const auto length = static_cast<uint32_t>(std::string(header).size());
    stream.WriteBuffer(&length, 4);
    stream.WriteBuffer(header, length);
    stream.WriteBuffer(&next, 4);
    list.Write(stream);
    std::string reason;
    // The file is built in memory and replaced in one step, so a failure does not leave a
    // half-written diary. Mode 0600 keeps the personal data readable by its owner only.
    if (os::WriteFileAtomic(path, stream.Memory(), static_cast<size_t>(stream.Size()), &reason, 0600))
        return true;
    if (error)
        *error = "Soubor "_cz + Utf8ToQX(path).ToAnsiString() + " nelze uložit: "_cz + reason;
    return false;
}

bool TZnaleckyDenik::SaveClients(std::string *error)
{
    if (!Save(GetClientsFileName(), kClientsHeader, NextClientId, Clients(), error))
        return false;
    // Cleared only after a successful write, so the destructor tries again after a failed one.
    ClientsChanged = false;
    return true;
}

bool TZnaleckyDenik::SaveDiary(std::string *error)
{
    if (!Save(GetDiaryFileName(), kDiaryHeader, NextEntryId, Entries(), error))
        return false;
    DiaryChanged = false;
    return true;
}

// Marks the list and notifies, but neither saves nor renews the entry texts or the filtered view.
// Whoever edits entries has to call UpdateEntryTexts and ApplyFilter, directly or from Refresh.
void TZnaleckyDenik::Changed(bool clients)
{
    (clients ? ClientsChanged : DiaryChanged) = true;
    // Refresh is optional, and calling an empty std::function would throw.
    if (Refresh)
        Refresh();
}

namespace {

// Gives null for an index past the end as well as for an element of another type, so one check
// covers both in the callers.
TQXDataObject *Element(const TQXList &list, uint16_t index)
{
    return index < list.GetSize() ? dynamic_cast<TQXDataObject *>(list.GetItem(index)) : nullptr;
}

}  // namespace

void TZnaleckyDenik::Add(bool clients, TQXDataObject *record)
{
    // The record takes the current counter, which then moves on: with 7 as the next ID it gets 7
    // and the counter becomes 8. An ID set by the caller is overwritten.
    record->SetDword("ID", (clients ? NextClientId : NextEntryId)++);
    (clients ? Clients() : Entries()).Insert(record);
    Changed(clients);
}

void TZnaleckyDenik::Replace(bool clients, uint16_t index, const TQXDataObject &record)
{
    if (TQXDataObject *stored = Element(clients ? Clients() : Entries(), index)) {
        // The stored object stays in place and only its content changes, so references to it in
        // the filtered list remain valid. An index without a record changes nothing and does not
        // notify.
        stored->Assign(&record);
        Changed(clients);
    }
}

void TZnaleckyDenik::AddClient(TQXDataObject *client)
{
    Add(true, client);
}

TQXDataObject *TZnaleckyDenik::GetClient(uint16_t index) const
{
    return Element(Clients(), index);
}

void TZnaleckyDenik::ReplaceClient(uint16_t index, const TQXDataObject &client)
{
    Replace(true, index, client);
}

// Diary entries carry an address object of their own, so they keep their client's data. The ID
// counter is not lowered, which keeps the deleted ID from being given again.
void TZnaleckyDenik::DeleteClient(uint16_t index)
{
    if (index < Clients().GetSize()) {
        Clients().Remove(index);
        Changed(true);
    }
}

void TZnaleckyDenik::AddEntry(TQXDataObject *entry)
{
    Add(false, entry);
}

// The index counts in the full diary, not in the filtered view; a window showing the view has to
// translate its row first.
TQXDataObject *TZnaleckyDenik::GetEntry(uint16_t index) const
{
    return Element(Entries(), index);
}

void TZnaleckyDenik::ReplaceEntry(uint16_t index, const TQXDataObject &entry)
{
    Replace(false, index, entry);
}

// The references in the view are extracted before the entry itself is removed, since the
// comparison needs the pointer while the object still exists. The view is walked from its end, so
// an extraction does not shift the positions still to be visited, and an empty view ends the loop
// at once.
void TZnaleckyDenik::DeleteEntry(uint16_t index)
{
    TQXDataObject *entry = GetEntry(index);
    if (!entry)
        return;
    // the filtered view only refers to it: it must not keep a deleted entry
    for (uint16_t i = Filtered().GetSize(); i-- > 0;)
        if (Filtered().GetItem(i) == entry)
            Filtered().Extract(i);
    Entries().Remove(index);
    Changed(false);
}

void TZnaleckyDenik::UpdateEntryTexts(TQXDataObject &entry) const
{
    const uint32_t methodology = entry.GetDword("Metodika");
    // Stays empty when the entry's number matches no registered methodology, which also clears an
    // older name.
    TQXString name("");
    for (uint32_t i = 0; i < TQXRegReviewHierarchy::GetMethodologyCount(); ++i)
        if (TQXMReview *m = TQXRegReviewHierarchy::GetMethodology(i); m && m->Type == methodology) {
            name = m->Name;
            break;
        }
    entry.SetString("Metodika string", name);
    if (TQXDataObject *client = entry.GetDataObject("Objednatel"))
        entry.SetString("Objednatel string", FormatClientLine(*client));
    if (TQXDataObject *a = entry.GetDataObject("Nemovitost")) {
        std::string line;
        // Street, number, postcode and town give a line such as "Dlouhá 12/3, 11000 Praha".
        AppendStreet(line, *a);
        line += ", ";
        if (const std::string postcode = Text(*a, "PSC"); !postcode.empty())
            line += postcode + " ";
        line += Text(*a, "Mesto");
        entry.SetString("Nemovitost string", line.c_str());
    }
    // One letter per flag in a fixed order: an entry printed and backed up shows "V Z", one with
    // all four flags "V O P Z".
    std::string state;
    if (entry.GetBool("Vytisknuto"))
        state += "V ";
    if (entry.GetBool("Odesláno"_cz))
        state += "O ";
    if (entry.GetBool("Potvrzeno"))
        state += "P ";
    if (entry.GetBool("Zálohováno"_cz))
        state += "Z";
    entry.SetString("Stav", state.c_str());
}

// Needed after loading, because the display texts are not in the file.
void TZnaleckyDenik::UpdateAllEntryTexts() const
{
    for (uint16_t i = 0; i < Entries().GetSize(); ++i)
        if (TQXDataObject *entry = GetEntry(i))
            UpdateEntryTexts(*entry);
}

void TZnaleckyDenik::ApplyFilter()
{
    // The year and the range are worked out once, before the loop, so every entry is measured
    // against the same day.
    const uint16_t year = Today().DecodeDate().Year;
    const TDateRange range(Filter.From, Filter.To);
    // Empties the view without deleting, as the entries belong to the full list.
    Filtered().Clear(false);
    for (uint16_t i = 0; i < Entries().GetSize(); ++i) {
        TQXDataObject *entry = GetEntry(i);
        if (!entry)
            continue;
        const TQXString &delivered = entry->GetString(kDelivered);
        // An entry whose date has no readable year counts as year 0 and drops out here.
        if (Filter.DateMode == 1 && DiaryEntryYear(delivered) != year)
            continue;
        if (Filter.DateMode == 2 && !range.Holds(delivered))
            continue;
        // Bit 0x80 marks a market methodology: 0x83 is one, 0x03 is not. With Methodologies at 0
        // neither condition applies and both sorts pass.
        const bool market = (entry->GetDword("Metodika") & 0x80) != 0;
        if ((Filter.Methodologies == 1 && market) || (Filter.Methodologies == 2 && !market))
            continue;
        // Inserted as a reference, so the full diary remains the sole owner.
        Filtered().InsertRef(entry);
    }
}
