// Lexikon: the municipality lexicon on the SQLite database the build makes from the
// register's CSV files (schema in data/lexicon/lexikon.sql, described in docs/model.md).
//
// The database file, opened read-only:
//   user_version   the layout version, kLexikonSchemaVersion (2); any other is refused
//                  (version 1 was the script with hand-written rows, never a file)
//   meta           data_version: the text DataVersion() gives
//   tables         region, district, municipality, population, territory, place,
//                  place_postcode as lexikon.sql declares them; texts are UTF-8 and become
//                  Windows-1250 as they are read
// A file that is no SQLite database, or lacks a table, is refused when opened: its header
// is read first (ReadLexikonHeader), so that SQLite only ever opens a file that claims to
// be a database of a sound shape.
#pragma once

#include "ILexikon.h"

#include <cstdint>
#include <memory>
#include <string>

// The open database with its prepared statements (Lexikon.cpp).
struct LexikonConnection;

// What the first 100 bytes of an SQLite database file state (all numbers big-endian):
//   0  16  "SQLite format 3" and a NUL
//   16  2  page size: a power of two from 512 to 32768, or 1 for 65536
//   18  1  write version, 19 1 read version: 1 (rollback journal) or 2 (WAL)
//   20  1  bytes reserved at the end of each page (the usable rest at least 480)
//   21  3  payload fractions: 64, 32, 32
//   28  4  pages in the file (trusted by SQLite when the number at 92 equals the one at 24)
//   56  4  text encoding: 1 (UTF-8), the only one the lexicon's texts are read in
//   60  4  user version: the layout version of the lexicon
// A file shorter than its page size, not a whole number of pages, or shorter than the pages
// the header counts is refused too.
struct TLexikonHeader {
    uint32_t PageSize = 0;
    uint32_t PageCount = 0;
    uint32_t UserVersion = 0;
};
// Throws EQXException "Databáze lexikonu <path> je poškozena: <reason> (bajt <n>)." for a
// header that is no such database's; head holds the file's first bytes (100 are looked at).
TLexikonHeader ReadLexikonHeader(const std::string &head, uint64_t fileSize, const std::string &path);

class Lexikon : public ILexikon {
public:
    // Opens the lexicon of the program data folder: "lexicon/lexikon.db" there when present,
    // else, for the source tree's data folder, the database its build made. Throws
    // EQXException when there is none or it cannot be read.
    Lexikon();
    // The same from a given folder.
    explicit Lexikon(const std::string &folder);
    ~Lexikon() override;
    Lexikon(const Lexikon &) = delete;
    Lexikon &operator=(const Lexikon &) = delete;

    int32_t Datum() const override { return FDatum; }
    void SetDatum(int32_t day) override;
    uint32_t KodKU() const override { return FKodKU; }
    void SetKodKU(uint32_t code) override;
    int8_t ValidData() const override { return FValid ? 1 : 0; }
    TQXString ErrorMessage() const override { return FError; }

    uint8_t KodKraje() const override { return FKodKraje; }
    uint8_t KodOkresu() const override { return FKodOkresu; }
    uint32_t KodObce() const override { return FKodObce; }
    int8_t Statut() const override { return FStatut; }
    int8_t KodCenySP() const override { return FKodCenySP; }
    uint32_t PocetObyvatel() const override { return FPocetObyvatel; }
    uint32_t PSC() const override { return FPSC; }
    uint8_t TridaK5() const override { return FTridaK5; }
    TQXString NazevKraje() const override { return FNazevKraje; }
    TQXString NazevOkresu() const override { return FNazevOkresu; }
    TQXString NazevObce() const override { return FNazevObce; }
    TQXString NazevKU() const override { return FNazevKU; }

    std::vector<TLexikonItem> GetKraje() const override;
    std::vector<TLexikonItem> GetOkresy(uint8_t region) const override;
    std::vector<TLexikonItem> GetObce(uint8_t region, uint8_t district) const override;
    std::vector<TLexikonItem> GetKUForObec(uint32_t municipality) const override;
    std::vector<TLexikonItem> GetCastiObce(uint32_t municipality) const override;
    std::vector<TLexikonPlace> FindObec(const TQXString &text) const override;
    uint32_t GetKUForCastObce(int32_t placeId) const override;
    // Shares this lexicon's open database (one thread at a time, as the lexicon itself).
    std::unique_ptr<ILexikon> NewSession() const override;

    TQXString StatutText() const override { return FStatutText; }
    TQXString ComVersion() const override;
    TQXString DataVersion() const override;
    std::vector<TLexikonItem> GetSeznamObci() const override;
    std::vector<TLexikonItem> GetKUForOkres(uint8_t region, uint8_t district) const override;

    // The database file a lexicon of this data folder opens (see the constructor).
    static std::string DatabasePath(const std::string &folder);

private:
    explicit Lexikon(std::shared_ptr<LexikonConnection> db);
    void Load();
    void LoadPopulation();

    std::shared_ptr<LexikonConnection> FDb;
    int32_t FDatum;
    uint32_t FKodKU = 0;
    bool FValid = false;
    TQXString FError;
    uint8_t FKodKraje = 0;
    uint8_t FKodOkresu = 0;
    uint32_t FKodObce = 0;
    int8_t FStatut = 0;
    int8_t FKodCenySP = 0;
    uint32_t FPocetObyvatel = 0;
    uint32_t FPSC = 0;
    uint8_t FTridaK5 = 0;
    TQXString FNazevKraje;
    TQXString FNazevOkresu;
    TQXString FNazevObce;
    TQXString FNazevKU;
    TQXString FStatutText;
};
