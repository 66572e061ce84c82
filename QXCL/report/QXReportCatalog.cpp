// Report catalogue: in-memory lists, readers and writers of the profile files and variant
// stores, and the editing operations of the profile editor.
#include "QXReportCatalog.h"

#include "KnownFolders.h"
#include "QXException.h"
#include "QXString.h"
#include "Streams.h"
#include "System.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace {

// The position reported is the current one, past whatever was already consumed: for a text that is
// too long it lies just behind the length field.
[[noreturn]] void Damaged(TStream &stream, const char *reason)
{
    TQXString message("Katalog výstupních šablon je poškozen: "_cz);
    message += reason;
    message.PrintF(message.Length(), " (pozice %lld).", static_cast<long long>(stream.Position()));
    throw EQXException(message);
}

bool AtEnd(TStream &stream)
{
    return stream.Position() >= stream.Size();
}

// Decides both the order of the lists and what counts as a repeated template or profile name.
// Lookups by name compare the exact bytes instead, so the two can disagree where str_cmp treats
// different texts as equal.
int Collate(const std::string &a, const std::string &b)
{
    return str_cmp(a.c_str(), b.c_str());
}

// A new id of a variant or profile: one more than the greatest of the whole list, but at
// least 1 for the system part and 1000001 for the user part.
template <class T> int32_t FreeId(const std::vector<T> &items, bool user)
{
    // With system ids 1 to 5 and no user items the next system id is 6 and the next user id
    // 1000001. Once 1000001 is taken, either part gets 1000002, so an id handed out here never
    // repeats one in the list.
    int32_t best = user ? 1000000 : 0;
    for (const T &t : items)
        best = std::max(best, t.id);
    return best + 1;
}

template <class T> auto FindId(std::vector<T> &items, int32_t id)
{
    return std::find_if(items.begin(), items.end(), [id](const T &t) { return t.id == id; });
}

template <class T> auto FindIdConst(const std::vector<T> &items, int32_t id)
{
    return std::find_if(items.begin(), items.end(), [id](const T &t) { return t.id == id; });
}

// The store whose bodies are read is read whole: a body at a time, each a seek and a read,
// cost thousands of system calls at every start.
std::unique_ptr<TStream> OpenStore(const std::string &storeFile, uint32_t count, bool skipBodies)
{
    // With no variants the store is not opened, so its file need not exist. The null result is
    // accepted by TSeznamVariantSablon::Read, which returns on a zero count before it looks at the
    // store.
    if (count == 0)
        return nullptr;
    // When bodies are skipped only the size of the store is asked for, to check offsets, so the
    // file is opened but not loaded.
    if (skipBodies)
        return std::make_unique<TFileStream>(storeFile, fmOpenRead);
    auto store = std::make_unique<TMemoryStream>();
    store->LoadFromFile(storeFile);
    return store;
}

} // namespace

// The length is checked against the rest of the stream before the text is allocated, so a damaged
// length cannot ask for up to 4 GB.
std::string ReadCatalogString(TStream &stream)
{
    const uint32_t n = ReadCatalogU32(stream);
    if (n > stream.Remaining())
        Damaged(stream, "délka textu přesahuje konec souboru"_cz);
    std::string text(n, '\0');
    stream.ReadBuffer(text.data(), n);
    return text;
}

// The length counts bytes and no NUL follows: "Ab" is written as 02 00 00 00 41 62.
void WriteCatalogString(TStream &stream, const std::string &text)
{
    WriteCatalogU32(stream, static_cast<uint32_t>(text.size()));
    stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

// Little-endian on every machine. A stream that ends within the number raises the error for a
// damaged catalogue.
uint32_t ReadCatalogU32(TStream &stream)
{
    if (stream.Remaining() < 4)
        Damaged(stream, "soubor končí uprostřed záznamu"_cz);
    unsigned char b[4];
    stream.ReadBuffer(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void WriteCatalogU32(TStream &stream, uint32_t value)
{
    const unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    stream.WriteBuffer(b, 4);
}

// ---- orderings

bool TSablona::operator<(const TSablona &other) const
{
    return Collate(jmeno, other.jmeno) < 0;
}

// Variants of different templates may share a name, so the id settles the order between equal
// names.
bool TVariantaSablony::operator<(const TVariantaSablony &other) const
{
    const int c = Collate(jmeno, other.jmeno);
    return c != 0 ? c < 0 : id < other.id;
}

bool TProfil::operator<(const TProfil &other) const
{
    return Collate(jmeno, other.jmeno) < 0;
}

// ---- templates

bool TSeznamSablon::Insert(TSablona sablona)
{
    // The first item not less than the new one is the only place an equal name can stand, so one
    // comparison finds a duplicate. This relies on the list being sorted at all times. A refused
    // template is dropped.
    auto it = std::lower_bound(FItems.begin(), FItems.end(), sablona);
    if (it != FItems.end() && Collate(it->jmeno, sablona.jmeno) == 0)
        return false;
    FItems.insert(it, std::move(sablona));
    return true;
}

bool TSeznamSablon::Remove(int32_t id)
{
    auto it = FindId(FItems, id);
    if (it == FItems.end())
        return false;
    FItems.erase(it);
    return true;
}

// Searches one by one, since the list is sorted by name and not by id. The pointer leads into the
// vector, so inserting or removing templates makes it invalid.
TSablona *TSeznamSablon::operator[](int32_t id)
{
    auto it = FindId(FItems, id);
    return it == FItems.end() ? nullptr : &*it;
}

const TSablona *TSeznamSablon::operator[](int32_t id) const
{
    auto it = FindIdConst(FItems, id);
    return it == FItems.end() ? nullptr : &*it;
}

bool TSeznamSablon::Existuje(const std::string &name) const
{
    return getIdForName(name) != -1;
}

// The name must match byte for byte. Ids given by getFreeId start at 1, which leaves -1 free to
// mean that there is no such template.
int32_t TSeznamSablon::getIdForName(const std::string &name) const
{
    for (const TSablona &s : FItems)
        if (s.jmeno == name)
            return s.id;
    return -1;
}

int32_t TSeznamSablon::getFreeId() const
{
    int32_t best = 0;
    for (const TSablona &s : FItems)
        best = std::max(best, s.id);
    return best + 1;
}

// The file holds names without ids; ids follow the order of reading. Starting from an empty list,
// the names A, B, A, C give A=1, B=2 and C=3, the second A is dropped and the result is 3. Reading
// also ends quietly when the stream runs out before count names were read.
uint32_t TSeznamSablon::readFromStream(TStream &stream, uint32_t count)
{
    uint32_t stayed = 0;
    for (uint32_t i = 0; i < count; ++i) {
        TSablona s;
        s.jmeno = ReadCatalogString(stream);
        s.id = getFreeId();
        if (Insert(std::move(s)))
            ++stayed;
        if (AtEnd(stream))
            break;
    }
    return stayed;
}

// Names go out in list order, so after the next reading a template may have another id. Nothing
// stored may therefore refer to a template by its id; variants and profiles are written with
// template names.
void TSeznamSablon::writeToStream(TStream &stream) const
{
    for (const TSablona &s : FItems)
        WriteCatalogString(stream, s.jmeno);
}

// ---- variants

void TSeznamVariantSablon::Insert(TVariantaSablony varianta)
{
    // Equal names are accepted here, unlike for templates and profiles, so inserting cannot fail
    // and every variant read is kept.
    auto it = std::upper_bound(FItems.begin(), FItems.end(), varianta);
    FItems.insert(it, std::move(varianta));
}

bool TSeznamVariantSablon::Remove(int32_t id)
{
    auto it = FindId(FItems, id);
    if (it == FItems.end())
        return false;
    FItems.erase(it);
    return true;
}

TVariantaSablony *TSeznamVariantSablon::operator[](int32_t id)
{
    auto it = FindId(FItems, id);
    return it == FItems.end() ? nullptr : &*it;
}

const TVariantaSablony *TSeznamVariantSablon::operator[](int32_t id) const
{
    auto it = FindIdConst(FItems, id);
    return it == FItems.end() ? nullptr : &*it;
}

// A variant name has meaning within its template, so both must match. If several do, the first in
// list order is taken.
int32_t TSeznamVariantSablon::getIdForName(const std::string &name, int32_t templateId) const
{
    for (const TVariantaSablony &v : FItems)
        if (v.idSablony == templateId && v.jmeno == name)
            return v.id;
    return -1;
}

bool TSeznamVariantSablon::existuje(int32_t templateId, const std::string &name) const
{
    return getIdForName(name, templateId) != -1;
}

int32_t TSeznamVariantSablon::getFreeId(bool user) const
{
    return FreeId(FItems, user);
}

void TSeznamVariantSablon::readDefaultFromStream(TStream &stream, TStream *store, uint32_t count, bool skipBodies)
{
    Read(stream, store, count, skipBodies, false);
}

void TSeznamVariantSablon::readUserFromStream(TStream &stream, TStream *store, uint32_t count, bool skipBodies)
{
    Read(stream, store, count, skipBodies, true);
}

// Gives each variant a new id and finds its template by name, so the templates must be in place
// before. A variant whose template is unknown is kept with the template id -1.
void TSeznamVariantSablon::Read(TStream &stream, TStream *store, uint32_t count, bool skipBodies, bool user)
{
    if (count == 0)
        return;
    if (!store)
        throw EQXException("Chybí soubor variant výstupních šablon."_cz);
    const int64_t storeSize = store->Size();
    for (uint32_t i = 0; i < count; ++i) {
        TVariantaSablony v;
        v.id = getFreeId(user);
        v.jmeno = ReadCatalogString(stream);
        v.idSablony = FSablony.getIdForName(ReadCatalogString(stream));
        // Offset and length are 32-bit, and the check below adds them in 64 bits: in 32 bits
        // 4294967290 + 10 would wrap to 4 and pass.
        v.offset = ReadCatalogU32(stream);
        v.delka = ReadCatalogU32(stream);
        // A body outside the store would read another variant's bytes or past the end.
        if (int64_t(v.offset) + int64_t(v.delka) > storeSize)
            Damaged(stream, "tělo varianty leží mimo soubor variant"_cz);
        // When bodies are skipped, rtf stays without a value, which is different from an empty
        // body. Write relies on that difference to refuse a catalogue read this way.
        if (!skipBodies) {
            std::string body(v.delka, '\0');
            store->SetPosition(v.offset);
            store->ReadBuffer(body.data(), v.delka);
            v.rtf = std::move(body);
        }
        v.uzivatelska = user;
        Insert(std::move(v));
    }
}

void TSeznamVariantSablon::writeDefaultToStream(TStream &stream, TStream &store) const
{
    Write(stream, store, false);
}

void TSeznamVariantSablon::writeUserToStream(TStream &stream, TStream &store) const
{
    Write(stream, store, true);
}

// Writes one part of the list, system or user, with descriptions into stream and bodies into
// store. The exception for a body not in memory can come after earlier variants have been written,
// so output from a failed call is incomplete.
void TSeznamVariantSablon::Write(TStream &stream, TStream &store, bool user) const
{
    for (const TVariantaSablony &v : FItems) {
        if (v.uzivatelska != user)
            continue;
        // Writing an empty body in place of one that is not in memory would lose the variant.
        if (!v.rtf)
            throw EQXException("Katalog načtený bez těl variant nelze zapsat."_cz);
        // A variant whose template is not in the list is written with an empty template name.
        const TSablona *s = FSablony[v.idSablony];
        WriteCatalogString(stream, v.jmeno);
        WriteCatalogString(stream, s ? s->jmeno : std::string());
        // The offset is the size of the store before this body is appended, so it has to be
        // written first. Bodies of 10 and 5 bytes put into an empty store get the offsets 0 and
        // 10.
        WriteCatalogU32(stream, static_cast<uint32_t>(store.Size()));
        WriteCatalogU32(stream, static_cast<uint32_t>(v.rtf->size()));
        store.Seek(0, TSeekOrigin::soEnd);
        store.WriteBuffer(v.rtf->data(), static_cast<int64_t>(v.rtf->size()));
    }
}

// ---- profiles

int32_t TProfil::Choice(int32_t templateId) const
{
    // The result is -1 both when the profile has no entry for the template and when the entry says
    // that no variant is chosen.
    auto it = varianty.find(templateId);
    return it == varianty.end() ? -1 : it->second;
}

void TProfil::readFromStream(TStream &stream, uint32_t templateCount, bool user, const TSeznamSablon &sablony,
                             const TSeznamVariantSablon &seznam)
{
    // In this layout the id leads the record and is kept as stored. The old layout begins with the
    // name, and TSeznamProfilu::Read gives the id afterwards.
    id = static_cast<int32_t>(ReadCatalogU32(stream));
    ReadBody(stream, templateCount, user, sablony, seznam);
}

void TProfil::readFromStreamOld(TStream &stream, uint32_t templateCount, bool user, const TSeznamSablon &sablony,
                                const TSeznamVariantSablon &seznam)
{
    ReadBody(stream, templateCount, user, sablony, seznam);
}

// Turns stored names into ids, so templates and variants must be read before profiles.
// templateCount has to be the number of entries really stored, because nothing in the record marks
// its end.
void TProfil::ReadBody(TStream &stream, uint32_t templateCount, bool user, const TSeznamSablon &sablony,
                       const TSeznamVariantSablon &seznam)
{
    jmeno = ReadCatalogString(stream);
    uzivatelsky = user;
    varianty.clear();
    for (uint32_t i = 0; i < templateCount && !AtEnd(stream); ++i) {
        const std::string templateName = ReadCatalogString(stream);
        const std::string variantName = ReadCatalogString(stream);
        const int32_t templateId = sablony.getIdForName(templateName);
        // Both names have been read by now, so skipping an unknown template leaves the stream at
        // the next entry.
        if (templateId == -1)
            continue;
        // A variant name that is not found for this template gives -1, the same as no choice.
        varianty[templateId] = variantName.empty() ? -1 : seznam.getIdForName(variantName, templateId);
    }
}

// Writes an entry for every template, chosen or not, so that each profile has the same number of
// entries, which is what ReadBody counts on.
void TProfil::writeToStream(TStream &stream, const TSeznamSablon &sablony, const TSeznamVariantSablon &seznam) const
{
    WriteCatalogU32(stream, static_cast<uint32_t>(id));
    WriteCatalogString(stream, jmeno);
    std::vector<const TSablona *> byId;
    for (const TSablona &s : sablony.Items())
        byId.push_back(&s);
    // The list itself is sorted by name, so pointers are sorted by id instead and the list stays
    // untouched.
    std::sort(byId.begin(), byId.end(), [](const TSablona *a, const TSablona *b) { return a->id < b->id; });
    for (const TSablona *s : byId) {
        WriteCatalogString(stream, s->jmeno);
        // A choice of -1, a variant that no longer exists and one that belongs to another template
        // are all written as an empty name.
        const TVariantaSablony *v = seznam[Choice(s->id)];
        WriteCatalogString(stream, v && v->idSablony == s->id ? v->jmeno : std::string());
    }
}

bool TSeznamProfilu::Insert(TProfil profil)
{
    // System and user profiles share one list, so a user profile cannot take a name that a system
    // profile has.
    auto it = std::lower_bound(FItems.begin(), FItems.end(), profil);
    if (it != FItems.end() && Collate(it->jmeno, profil.jmeno) == 0)
        return false;
    FItems.insert(it, std::move(profil));
    return true;
}

bool TSeznamProfilu::Remove(int32_t id)
{
    auto it = FindId(FItems, id);
    if (it == FItems.end())
        return false;
    FItems.erase(it);
    return true;
}

TProfil *TSeznamProfilu::operator[](int32_t id)
{
    auto it = FindId(FItems, id);
    return it == FItems.end() ? nullptr : &*it;
}

const TProfil *TSeznamProfilu::operator[](int32_t id) const
{
    auto it = FindIdConst(FItems, id);
    return it == FItems.end() ? nullptr : &*it;
}

TProfil *TSeznamProfilu::getProfilByName(const std::string &name)
{
    for (TProfil &p : FItems)
        if (p.jmeno == name)
            return &p;
    return nullptr;
}

int32_t TSeznamProfilu::getFreeId(bool user) const
{
    return FreeId(FItems, user);
}

// Insert searches by halving and needs the list in order, so this must follow any change of a
// name.
void TSeznamProfilu::Resort()
{
    std::stable_sort(FItems.begin(), FItems.end());
}

uint32_t TSeznamProfilu::readDefaultFromStream(TStream &stream, uint32_t count, uint32_t templateCount)
{
    return Read(stream, count, templateCount, false, false);
}
uint32_t TSeznamProfilu::readDefaultFromStreamOld(TStream &stream, uint32_t count, uint32_t templateCount)
{
    return Read(stream, count, templateCount, false, true);
}
uint32_t TSeznamProfilu::readUserFromStream(TStream &stream, uint32_t count, uint32_t templateCount)
{
    return Read(stream, count, templateCount, true, false);
}
uint32_t TSeznamProfilu::readUserFromStreamOld(TStream &stream, uint32_t count, uint32_t templateCount)
{
    return Read(stream, count, templateCount, true, true);
}

// Returns the number of profiles kept, which is less than count when names repeat. A refused
// profile has still been read to its end, so the next one starts in the right place.
uint32_t TSeznamProfilu::Read(TStream &stream, uint32_t count, uint32_t templateCount, bool user, bool old)
{
    uint32_t stayed = 0;
    for (uint32_t i = 0; i < count; ++i) {
        TProfil p;
        if (old) {
            p.readFromStreamOld(stream, templateCount, user, FSablony, FVarianty);
            // The old layout stores no id. It is taken before inserting and sees the profiles
            // inserted so far, so each gets a different one.
            p.id = getFreeId(user);
        } else {
            p.readFromStream(stream, templateCount, user, FSablony, FVarianty);
        }
        if (Insert(std::move(p)))
            ++stayed;
    }
    return stayed;
}

void TSeznamProfilu::writeDefaultToStream(TStream &stream) const
{
    Write(stream, false);
}

void TSeznamProfilu::writeUserToStream(TStream &stream) const
{
    Write(stream, true);
}

void TSeznamProfilu::Write(TStream &stream, bool user) const
{
    for (const TProfil &p : FItems)
        if (p.uzivatelsky == user)
            p.writeToStream(stream, FSablony, FVarianty);
}

// ---- catalogue

TSouborProfilu::TSouborProfilu() : varianty(sablony), profily(sablony, varianty) {}

// The order is fixed: variants find their templates by name, and profiles find both. The three
// counts stand together at the start. For templates and profiles the number kept is remembered,
// which may be less than the number stored; variants are all kept.
void TSouborProfilu::readDefault(TStream &stream, TStream *store, bool skipBodies, bool old)
{
    const uint32_t t = ReadCatalogU32(stream);
    const uint32_t v = ReadCatalogU32(stream);
    const uint32_t p = ReadCatalogU32(stream);
    pocetSablon = sablony.readFromStream(stream, t);
    // A profile has an entry for every stored template, a repeated name too: reading
    // fewer would take the rest of its entries for the next profile.
    StoredTemplateEntries = t;
    varianty.readDefaultFromStream(stream, store, v, skipBodies);
    pocetSysVariant = v;
    pocetSysProfilu = old ? profily.readDefaultFromStreamOld(stream, p, t) : profily.readDefaultFromStream(stream, p, t);
}

// The user part brings no templates of its own and uses those of the system part, so readDefault
// has to come first. Otherwise no template name is found, variants stay without a template and
// profile entries are dropped.
void TSouborProfilu::readUser(TStream &stream, TStream *store, bool skipBodies, bool old)
{
    const uint32_t v = ReadCatalogU32(stream);
    const uint32_t p = ReadCatalogU32(stream);
    varianty.readUserFromStream(stream, store, v, skipBodies);
    pocetUzivVariant = v;
    // Of four stored template names with one repeated, pocetSablon is 3 and StoredTemplateEntries
    // 4, and 4 entries are read for each profile. Templates added later can raise pocetSablon
    // above the stored number.
    const uint32_t entries = std::max(StoredTemplateEntries, pocetSablon);
    pocetUzivProfilu = old ? profily.readUserFromStreamOld(stream, p, entries)
                           : profily.readUserFromStream(stream, p, entries);
}

namespace {
// The variant count is the second (system) or first (user) number of the records.
uint32_t PeekVariantCount(TStream &stream, bool system)
{
    // Whether a store is needed has to be known before the records are read, so the count is read
    // ahead and the position put back. The stream must allow seeking.
    const int64_t at = stream.Position();
    if (system)
        ReadCatalogU32(stream);
    const uint32_t v = ReadCatalogU32(stream);
    stream.SetPosition(at);
    return v;
}
} // namespace

void TSouborProfilu::readDefaultFromStream(TStream &stream, const std::string &storeFile, bool skipBodies)
{
    // The store is opened before the catalogue is read and is closed when this call ends; bodies
    // that were read are held in the variants.
    auto store = OpenStore(storeFile, PeekVariantCount(stream, true), skipBodies);
    readDefault(stream, store.get(), skipBodies, false);
}

void TSouborProfilu::readDefaultFromStreamOld(TStream &stream, const std::string &storeFile, bool skipBodies)
{
    auto store = OpenStore(storeFile, PeekVariantCount(stream, true), skipBodies);
    readDefault(stream, store.get(), skipBodies, true);
}

void TSouborProfilu::readUserFromStream(TStream &stream, const std::string &storeFile, bool skipBodies)
{
    auto store = OpenStore(storeFile, PeekVariantCount(stream, false), skipBodies);
    readUser(stream, store.get(), skipBodies, false);
}

void TSouborProfilu::readUserFromStreamOld(TStream &stream, const std::string &storeFile, bool skipBodies)
{
    auto store = OpenStore(storeFile, PeekVariantCount(stream, false), skipBodies);
    readUser(stream, store.get(), skipBodies, true);
}

// The counts come from the members, not from the lists, so every operation that adds or removes an
// item must adjust its count too. A wrong count would make the reader take the rest of the stream
// for something else.
void TSouborProfilu::writeDefault(TStream &stream, TStream &store) const
{
    WriteCatalogU32(stream, pocetSablon);
    WriteCatalogU32(stream, pocetSysVariant);
    WriteCatalogU32(stream, pocetSysProfilu);
    sablony.writeToStream(stream);
    varianty.writeDefaultToStream(stream, store);
    profily.writeDefaultToStream(stream);
}

// Holds no template count, as PeekVariantCount and readUser expect: the first number is that of
// the variants.
void TSouborProfilu::writeUser(TStream &stream, TStream &store) const
{
    WriteCatalogU32(stream, pocetUzivVariant);
    WriteCatalogU32(stream, pocetUzivProfilu);
    varianty.writeUserToStream(stream, store);
    profily.writeUserToStream(stream);
}

// ---- editing

int32_t TSouborProfilu::pridejSablonu(const std::string &name)
{
    TSablona s;
    s.jmeno = name;
    s.id = sablony.getFreeId();
    const int32_t id = s.id;
    // An id that names no template would let the editor hang variants on nothing.
    if (!sablony.Insert(std::move(s)))
        return -1;
    // The count rises only after the insertion succeeded. Every profile then gets an entry for the
    // new template with no variant chosen.
    ++pocetSablon;
    for (TProfil &p : profily.Items())
        p.varianty[id] = -1;
    return id;
}

// A new variant starts with the contents of the empty variant file, so it has a body in memory and
// can be written straight away. The file is loaded before the list and the count change. The
// template id is taken as given, and the name is not compared with existing ones.
int32_t TSouborProfilu::pridejVariantu(const std::string &name, int32_t templateId, bool user)
{
    TMemoryStream body;
    body.LoadFromFile(EmptyVariantFile.empty() ? ShippedCatalogueFile("emptyvar.rtf") : EmptyVariantFile);
    TVariantaSablony v;
    v.id = varianty.getFreeId(user);
    v.jmeno = name;
    v.idSablony = templateId;
    v.uzivatelska = user;
    v.rtf = std::string(body.Memory(), static_cast<size_t>(body.Size()));
    const int32_t id = v.id;
    varianty.Insert(std::move(v));
    ++(user ? pocetUzivVariant : pocetSysVariant);
    return id;
}

// A profile can choose a variant only under the variant's own template, so a single entry of each
// profile is checked. An unknown id counts as not used.
bool TSouborProfilu::jeVariantaPouzita(int32_t variantId) const
{
    const TVariantaSablony *v = varianty[variantId];
    if (!v)
        return false;
    for (const TProfil &p : profily.Items())
        if (p.Choice(v->idSablony) == variantId)
            return true;
    return false;
}

// A variant that some profile has chosen is not removed, so no profile is left pointing to a
// missing one.
bool TSouborProfilu::odeberVariantu(int32_t variantId)
{
    const TVariantaSablony *v = varianty[variantId];
    if (!v || jeVariantaPouzita(variantId))
        return false;
    // Read before the removal, because v points into the list and is not valid after it.
    const bool user = v->uzivatelska;
    varianty.Remove(variantId);
    --(user ? pocetUzivVariant : pocetSysVariant);
    return true;
}

// Removes the template with everything that hangs on it: the choices in all profiles and the
// template's variants, even chosen ones, which odeberVariantu would refuse. The result is true for
// an unknown id as well.
bool TSouborProfilu::odeberSablonu(int32_t templateId)
{
    if (sablony.Remove(templateId))
        --pocetSablon;
    for (TProfil &p : profily.Items())
        p.varianty.erase(templateId);
    // Removing while walking the list would invalidate the loop, so the ids are collected first.
    std::vector<int32_t> doomed;
    for (const TVariantaSablony &v : varianty.Items())
        if (v.idSablony == templateId)
            doomed.push_back(v.id);
    for (int32_t id : doomed) {
        // The count is adjusted while the variant still exists, since its flag tells which of the
        // two counts it belongs to.
        --(varianty[id]->uzivatelska ? pocetUzivVariant : pocetSysVariant);
        varianty.Remove(id);
    }
    return true;
}

// The choices of the new profile are copied from the first system profile in list order. Entries
// are made just for templates that have a variant.
bool TSouborProfilu::pridejProfil(const std::string &name, bool user)
{
    if (profily.getProfilByName(name))
        return false;
    TProfil p;
    p.id = profily.getFreeId(user);
    p.jmeno = name;
    p.uzivatelsky = user;
    const TProfil *base = nullptr;
    for (const TProfil &q : profily.Items())
        if (!q.uzivatelsky) {
            base = &q;
            break;
        }
    for (const TVariantaSablony &v : varianty.Items()) {
        // The first variant met for a template settles its entry. Without a system profile that
        // variant becomes the choice, so for variants A and B of one template A is chosen.
        if (p.varianty.count(v.idSablony))
            continue;
        if (!base)
            p.varianty[v.idSablony] = v.id;
        else if (base->varianty.count(v.idSablony))
            p.varianty[v.idSablony] = base->Choice(v.idSablony);
        else
            p.varianty[v.idSablony] = -1;
    }
    // The check at the start compares exact names; Insert can still refuse one that sorts as
    // equal. The count therefore changes after it.
    if (!profily.Insert(std::move(p)))
        return false;
    ++(user ? pocetUzivProfilu : pocetSysProfilu);
    return true;
}

bool TSouborProfilu::smazProfil(int32_t id)
{
    const TProfil *p = profily[id];
    if (!p)
        return false;
    // Taken before the removal, after which p no longer points to this profile.
    const bool user = p->uzivatelsky;
    profily.Remove(id);
    --(user ? pocetUzivProfilu : pocetSysProfilu);
    return true;
}

bool TSouborProfilu::prejmenujProfil(int32_t id, const std::string &name)
{
    TProfil *p = profily[id];
    if (!p)
        return false;
    p->jmeno = name;
    // The new name may belong elsewhere in the order. Sorting moves whole profiles, so p may point
    // to a different one afterwards.
    profily.Resort();
    return true;
}

// The choices are copied by value, so later changes to one profile do not reach the other. The
// copy belongs to the part given by user, whatever part the source is in, and a name already in
// the list is refused.
bool TSouborProfilu::kopirujProfil(int32_t id, const std::string &name, bool user)
{
    const TProfil *source = profily[id];
    if (!source)
        return false;
    TProfil p;
    p.id = profily.getFreeId(user);
    p.jmeno = name;
    p.uzivatelsky = user;
    // Copied before Insert, which may move the list in memory and leave source invalid.
    p.varianty = source->varianty;
    if (!profily.Insert(std::move(p)))
        return false;
    ++(user ? pocetUzivProfilu : pocetSysProfilu);
    return true;
}

#ifndef VALMERO_SOURCE_DATA_DIR
#define VALMERO_SOURCE_DATA_DIR ""
#endif
#ifndef VALMERO_BUILT_CATALOGUE_DIR
// When the build names no such folder, ShippedCatalogueFile answers with the path in the data
// folder.
#define VALMERO_BUILT_CATALOGUE_DIR ""
#endif

// Always returns a path, even when no file is there; opening it is up to the caller. A file in the
// data folder wins over one in the build tree.
std::string ShippedCatalogueFile(const char *name)
{
    const std::string folder = os::ProgramDataDir();
    const std::string shipped = folder + "/" + name;
    if (os::IsRegularFile(shipped) || std::string(VALMERO_BUILT_CATALOGUE_DIR).empty())
        return shipped;
    // A program run from its build tree reads the source tree's data folder, which holds the
    // catalogue's sources; the files packed from them live in the build tree.
    struct stat a {}, b {};
    // Folders are compared by device and inode, because the same folder can be reached under
    // different paths, for example through a symbolic link. If either cannot be examined, the
    // build tree is not used.
    const bool sourceTree = os::System().Stat(folder, a, true) == 0 &&
                            os::System().Stat(VALMERO_SOURCE_DATA_DIR, b, true) == 0 && a.st_dev == b.st_dev &&
                            a.st_ino == b.st_ino;
    const std::string built = std::string(VALMERO_BUILT_CATALOGUE_DIR) + "/" + name;
    return sourceTree && os::IsRegularFile(built) ? built : shipped;
}
