// Lexikon: the municipality lexicon on the shipped SQLite database (schema in
// data/lexicon/lexikon.sql, described in docs/model.md).
#pragma once

#include "ILexikon.h"

#include <memory>
#include <string>

struct sqlite3;

class Lexikon : public ILexikon {
public:
    // Opens the lexicon of the program data folder: "lexicon/lexikon.db" when present, else
    // a database built in memory from "lexicon/lexikon.sql" (once per process). Throws
    // EQXException when neither can be opened.
    Lexikon();
    // The same from a given folder (tests).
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

private:
    void Load();
    void LoadPopulation();

    std::shared_ptr<sqlite3> FDb;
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
};
