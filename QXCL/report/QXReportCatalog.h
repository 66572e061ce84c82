// TSouborProfilu: the report catalogue of templates (šablona), their RTF variants
// (varianta) and the profiles (profil) that choose one variant per template.
//
// The catalogue has a system part (program folder) and a user part (user-data folder),
// each a profile file of records and a variant store of concatenated RTF bodies. Byte
// layouts of both forms: docs/report.md. Names are Windows-1250 bytes; lookups compare
// them byte for byte, the list order follows the Czech collation (str_cmp). Store file
// names are UTF-8 paths.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TStream;
class TMemoryStream;

struct TPredekSablonyAVarianty {
    bool jeSablona = false;
    std::string jmeno;
    int32_t id = 0;
};

struct TSablona : TPredekSablonyAVarianty {
    TSablona() { jeSablona = true; }
    bool operator<(const TSablona &other) const;
};

struct TVariantaSablony : TPredekSablonyAVarianty {
    int32_t idSablony = -1;
    uint32_t offset = 0;
    uint32_t delka = 0;
    std::optional<std::string> rtf; // the body in memory; none when loaded without bodies
    bool uzivatelska = false;
    bool operator<(const TVariantaSablony &other) const;
};

class TSeznamSablon;
class TSeznamVariantSablon;

struct TProfil {
    int32_t id = 0;
    std::string jmeno;
    bool uzivatelsky = false;
    std::map<int32_t, int32_t> varianty; // template id -> variant id; -1 = none

    bool operator<(const TProfil &other) const;
    // The chosen variant; a template not mapped gets an entry 0, which names no variant.
    int32_t &operator[](int32_t templateId) { return varianty[templateId]; }
    // Without adding an entry: -1 when the template is not mapped.
    int32_t Choice(int32_t templateId) const;

    void readFromStream(TStream &stream, uint32_t templateCount, bool user, const TSeznamSablon &sablony,
                        const TSeznamVariantSablon &varianty);
    void readFromStreamOld(TStream &stream, uint32_t templateCount, bool user, const TSeznamSablon &sablony,
                           const TSeznamVariantSablon &varianty);
    void writeToStream(TStream &stream, const TSeznamSablon &sablony, const TSeznamVariantSablon &varianty) const;

private:
    void ReadBody(TStream &stream, uint32_t templateCount, bool user, const TSeznamSablon &sablony,
                  const TSeznamVariantSablon &varianty);
};

// Templates, ordered by name; a name equal apart from letter case is refused.
class TSeznamSablon {
public:
    bool Insert(TSablona sablona);
    bool Remove(int32_t id);
    TSablona *operator[](int32_t id);
    const TSablona *operator[](int32_t id) const;
    bool Existuje(const std::string &name) const;
    int32_t getIdForName(const std::string &name) const;
    int32_t getFreeId() const;
    // Reads up to count records; stops early at the end of the stream. Returns how many stayed.
    uint32_t readFromStream(TStream &stream, uint32_t count);
    void writeToStream(TStream &stream) const;

    const std::vector<TSablona> &Items() const { return FItems; }
    size_t Size() const { return FItems.size(); }

private:
    std::vector<TSablona> FItems;
};

// System and user variants together, ordered by name and id.
class TSeznamVariantSablon {
public:
    explicit TSeznamVariantSablon(const TSeznamSablon &sablony) : FSablony(sablony) {}

    void Insert(TVariantaSablony varianta);
    bool Remove(int32_t id);
    TVariantaSablony *operator[](int32_t id);
    const TVariantaSablony *operator[](int32_t id) const;
    int32_t getIdForName(const std::string &name, int32_t templateId) const;
    bool existuje(int32_t templateId, const std::string &name) const;
    int32_t getFreeId(bool user) const;

    // store: the part's variant store; it may be null only when count is 0.
    void readDefaultFromStream(TStream &stream, TStream *store, uint32_t count, bool skipBodies);
    void readUserFromStream(TStream &stream, TStream *store, uint32_t count, bool skipBodies);
    // store receives the bodies of the part, from its current position (normally empty).
    void writeDefaultToStream(TStream &stream, TStream &store) const;
    void writeUserToStream(TStream &stream, TStream &store) const;

    const std::vector<TVariantaSablony> &Items() const { return FItems; }
    size_t Size() const { return FItems.size(); }

private:
    void Read(TStream &stream, TStream *store, uint32_t count, bool skipBodies, bool user);
    void Write(TStream &stream, TStream &store, bool user) const;

    const TSeznamSablon &FSablony;
    std::vector<TVariantaSablony> FItems;
};

// System and user profiles together, ordered by name; an equal name is refused.
class TSeznamProfilu {
public:
    TSeznamProfilu(const TSeznamSablon &sablony, const TSeznamVariantSablon &varianty)
        : FSablony(sablony), FVarianty(varianty)
    {
    }

    bool Insert(TProfil profil);
    bool Remove(int32_t id);
    TProfil *operator[](int32_t id);
    const TProfil *operator[](int32_t id) const;
    TProfil *getProfilByName(const std::string &name);
    int32_t getFreeId(bool user) const;
    // Keeps the name order after a profile's name was changed in place.
    void Resort();

    // Return how many profiles stayed.
    uint32_t readDefaultFromStream(TStream &stream, uint32_t count, uint32_t templateCount);
    uint32_t readDefaultFromStreamOld(TStream &stream, uint32_t count, uint32_t templateCount);
    uint32_t readUserFromStream(TStream &stream, uint32_t count, uint32_t templateCount);
    uint32_t readUserFromStreamOld(TStream &stream, uint32_t count, uint32_t templateCount);
    void writeDefaultToStream(TStream &stream) const;
    void writeUserToStream(TStream &stream) const;

    std::vector<TProfil> &Items() { return FItems; }
    const std::vector<TProfil> &Items() const { return FItems; }
    size_t Size() const { return FItems.size(); }

private:
    uint32_t Read(TStream &stream, uint32_t count, uint32_t templateCount, bool user, bool old);
    void Write(TStream &stream, bool user) const;

    const TSeznamSablon &FSablony;
    const TSeznamVariantSablon &FVarianty;
    std::vector<TProfil> FItems;
};

// Catalogue files begin with this tag in the new form.
inline constexpr uint32_t CatalogFormatTag = 0x01000000;

class TSouborProfilu {
public:
    TSouborProfilu();
    TSouborProfilu(const TSouborProfilu &) = delete;
    TSouborProfilu &operator=(const TSouborProfilu &) = delete;

    uint32_t pocetSablon = 0;
    // Template entries per profile in the system file read: its own count, duplicate
    // template names (kept once in the list) included.
    uint32_t StoredTemplateEntries = 0;
    uint32_t pocetSysVariant = 0;
    uint32_t pocetUzivVariant = 0;
    uint32_t pocetSysProfilu = 0;
    uint32_t pocetUzivProfilu = 0;
    TSeznamSablon sablony;
    TSeznamVariantSablon varianty;
    TSeznamProfilu profily;

    // The body every new variant starts with; empty means the program folder's "emptyvar.rtf".
    std::string EmptyVariantFile;

    // Readers work on a stream positioned after the format tag (new form) or at its
    // start (old form). The store file is opened only when the part has variants.
    void readDefaultFromStream(TStream &stream, const std::string &storeFile, bool skipBodies);
    void readDefaultFromStreamOld(TStream &stream, const std::string &storeFile, bool skipBodies);
    void readUserFromStream(TStream &stream, const std::string &storeFile, bool skipBodies);
    void readUserFromStreamOld(TStream &stream, const std::string &storeFile, bool skipBodies);
    // The same with the store as a stream (null allowed when the part has no variants).
    void readDefault(TStream &stream, TStream *store, bool skipBodies, bool old);
    void readUser(TStream &stream, TStream *store, bool skipBodies, bool old);

    // Writers: the records to the stream (without the tag) and the part's bodies to the
    // store stream; TQXReporter::SaveProfiles replaces the two files together.
    void writeDefault(TStream &stream, TStream &store) const;
    void writeUser(TStream &stream, TStream &store) const;

    bool SablonaExistuje(const std::string &name) const { return sablony.Existuje(name); }
    uint32_t pocetProfilu() const { return pocetSysProfilu + pocetUzivProfilu; }
    uint32_t pocetVariant() const { return pocetSysVariant + pocetUzivVariant; }

    // Editing (nothing is saved).
    int32_t pridejSablonu(const std::string &name);
    int32_t pridejVariantu(const std::string &name, int32_t templateId, bool user);
    bool jeVariantaPouzita(int32_t variantId) const;
    bool odeberVariantu(int32_t variantId);
    bool odeberSablonu(int32_t templateId);
    bool pridejProfil(const std::string &name, bool user);
    bool smazProfil(int32_t id);
    bool prejmenujProfil(int32_t id, const std::string &name);
    bool kopirujProfil(int32_t id, const std::string &name, bool user);
};

// The shipped catalogue file of that name ("sysprof.dat", "sysvar.rtf", "emptyvar.rtf") in the
// program data folder; a program run from its build tree gets the one the build packed.
std::string ShippedCatalogueFile(const char *name);

// Reads a catalogue string (u32 length, bytes), checking the length against what remains.
std::string ReadCatalogString(TStream &stream);
void WriteCatalogString(TStream &stream, const std::string &text);
uint32_t ReadCatalogU32(TStream &stream);
void WriteCatalogU32(TStream &stream, uint32_t value);
