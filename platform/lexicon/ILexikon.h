// ILexikon: what the program asks of the municipality lexicon. Every appraisal document
// holds one; the valuation rules, report functions and editors read the municipality and
// cadastral territory on which it stands. Lexikon (Lexikon.h) answers from the shipped
// database; tests give their own answers through this interface.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <memory>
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
    // Another lexicon on the same register with a position of its own (no territory, today's
    // date): a caller that moves through the register (report data, an import) takes one, so
    // the document's position never moves under its other users.
    virtual std::unique_ptr<ILexikon> NewSession() const = 0;

    // What the lexicon window shows beside the above. The defaults are the answers for data
    // a register does not hold (texts empty, numbers 0, no change records), so a test double
    // answers only what its test needs.
    virtual TQXString StatutText() const { return TQXString(); }
    virtual uint32_t Vymera() const { return 0; }  // hectares
    virtual uint32_t PocetPracujicich() const { return 0; }
    virtual int8_t KodPrirazkyZP() const { return 0; }
    virtual TQXString TextPrirazkyZP() const { return TQXString(); }
    virtual int8_t IsSatelit() const { return 0; }
    // Bit set: 0 post office, 1 primary school (first grade), 2 primary school, 3 health
    // care, 4 police, 5 sewerage, 6 water mains, 7 gas.
    virtual uint8_t Vybaveni() const { return 0; }
    virtual double PrumCenaZem() const { return 0; }  // Kč per m² of agricultural land
    // The building-land price map in force; empty name = none.
    virtual TQXString CMNazev() const { return TQXString(); }
    virtual TQXString CMVyhlaska() const { return TQXString(); }
    virtual TQXString CMVestnik() const { return TQXString(); }
    // Day numbers of the price map's validity: 0 none, 72051 open end.
    virtual int32_t CMPlatnostOd() const { return 0; }
    virtual int32_t CMPlatnostDo() const { return 0; }
    // The cadastral office of the territory.
    virtual TQXString KPNazev() const { return TQXString(); }
    virtual TQXString KPAdresa() const { return TQXString(); }
    virtual TQXString KPTelefon() const { return TQXString(); }
    virtual TQXString KPFax() const { return TQXString(); }
    virtual TQXString KPEmail() const { return TQXString(); }
    virtual TQXString ComVersion() const { return TQXString(); }
    virtual TQXString DataVersion() const { return TQXString(); }

    // The register's collation: negative, 0 or positive (Czech order).
    virtual int Compare(const TQXString &left, const TQXString &right) const
    {
        return str_cmp(left.ToCharPtr(), right.ToCharPtr());
    }
    // Every municipality and part of a municipality by name (code = municipality code),
    // in the order of Compare, for a search by halving (LexikonSearch.h).
    virtual std::vector<TLexikonItem> GetSeznamObci() const { return {}; }
    virtual std::vector<TLexikonItem> GetKUForOkres(uint8_t region, uint8_t district) const
    {
        (void)region;
        (void)district;
        return {};
    }
    // Day numbers on which the municipality's record changed, ascending.
    virtual std::vector<int32_t> GetZmeny(uint32_t municipality) const
    {
        (void)municipality;
        return {};
    }
};
