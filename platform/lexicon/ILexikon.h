// ILexikon: what the program asks of the municipality lexicon. Every appraisal document
// holds one; the valuation rules, report functions and editors read the municipality and
// cadastral territory on which it stands. Lexikon (Lexikon.h) answers from the shipped
// database; tests give their own answers through this interface.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <vector>

// One entry of a region, district, municipality, territory or place list.
struct TLexikonItem {
    TQXString Text;
    int32_t Code = 0;
};

// One place (part of a municipality) found by name.
struct TLexikonPlace {
    TQXString CastObce;  // the part's own name
    TQXString Obec;
    TQXString Okres;
    int32_t Id = 0;      // for GetKUForCastObce
    TQXString Kraj;
    uint32_t PSC = 0;
};

class ILexikon {
public:
    virtual ~ILexikon() = default;

    // Reference date as a toolkit day number (days since 30 December 1899); the population
    // is the one in force on that day.
    virtual int32_t Datum() const = 0;
    virtual void SetDatum(int32_t day) = 0;

    // Writing moves the lexicon to that cadastral territory and its municipality.
    virtual uint32_t KodKU() const = 0;
    virtual void SetKodKU(uint32_t code) = 0;
    // Non-zero when the lexicon stands on a territory it knows.
    virtual int8_t ValidData() const = 0;
    // Why there is no data; empty while ValidData is set.
    virtual TQXString ErrorMessage() const = 0;

    virtual uint8_t KodKraje() const = 0;
    virtual uint8_t KodOkresu() const = 0;
    virtual uint32_t KodObce() const = 0;
    virtual int8_t Statut() const = 0;
    virtual int8_t KodCenySP() const = 0;
    virtual uint32_t PocetObyvatel() const = 0;
    virtual uint32_t PSC() const = 0;
    virtual uint8_t TridaK5() const = 0;
    virtual TQXString NazevKraje() const = 0;
    virtual TQXString NazevOkresu() const = 0;
    virtual TQXString NazevObce() const = 0;
    virtual TQXString NazevKU() const = 0;

    // Lists in the Czech order of their texts; regions in the order of their codes.
    virtual std::vector<TLexikonItem> GetKraje() const = 0;
    virtual std::vector<TLexikonItem> GetOkresy(uint8_t region) const = 0;
    virtual std::vector<TLexikonItem> GetObce(uint8_t region, uint8_t district) const = 0;
    virtual std::vector<TLexikonItem> GetKUForObec(uint32_t municipality) const = 0;
    virtual std::vector<TLexikonItem> GetCastiObce(uint32_t municipality) const = 0;
    // Places whose own name or whose municipality's name equals the text, case ignored;
    // sorted by the place name.
    virtual std::vector<TLexikonPlace> FindObec(const TQXString &text) const = 0;
    // The cadastral territory of a place found by FindObec; 0 for an unknown id.
    virtual uint32_t GetKUForCastObce(int32_t placeId) const = 0;
};
