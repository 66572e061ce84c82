// What the lexicon window shows and writes, as plain functions over the lexicon (ILexikon):
// the validity period of a municipality's record, the labels of the detail pane and the two
// export files. Day numbers count from 30 December 1899 (day 0), as the lexicon's do.
#pragma once

#include "ILexikon.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Change days at or above this are the lexicon's "open end", not a change.
constexpr int32_t kLexikonOpenEnd = 72051;

int32_t LexikonDay(int year, int month, int day);
// "d.m.yyyy"; empty for day 0.
TQXString LexikonDayText(int32_t day);
// The day number of a "d.m.yyyy" text; 0 when it is none.
int32_t LexikonDayFromText(const TQXString &text);

// The latest change day not after day; 0 when there is none.
int32_t LexikonValidFrom(const std::vector<int32_t> &changes, int32_t day);
// The day before the earliest change day after day (change days below kLexikonOpenEnd
// only); 0 when there is none.
int32_t LexikonValidTo(const std::vector<int32_t> &changes, int32_t day);
// The label of a validity day: empty for 0 and 1.
TQXString LexikonValidityText(int32_t day);

// The period shown and the reference day after "<<" or ">>" (from, to: the days the labels
// show, 0 = empty). False when the step does nothing.
struct TLexikonPeriod {
    int32_t From = 0;
    int32_t To = 0;
    int32_t Datum = 0;
};
bool LexikonStepBack(const std::vector<int32_t> &changes, TLexikonPeriod &period);
bool LexikonStepForward(const std::vector<int32_t> &changes, TLexikonPeriod &period);

// The label of the average land price by the decree in force on the reference day.
TQXString LexikonPriceLabel(int32_t day);
// "§28 odst1. …" of the building-land price code, the surcharge text of the land position code.
TQXString StavebniPozemekText(int8_t kodCenySP);
TQXString PrirazkaText(int8_t kodPrirazkyZP);
// Postal code as text: five digits with a blank after the third ("123 45"), others as digits.
TQXString PostalCodeText(uint32_t psc);
// "1 234,60 Kč": money of the export, to five significant digits.
TQXString LexikonCurrency(double value);
// The equipment check boxes in order and whether each is checked for the bit set.
struct TEquipment {
    const char *Caption;  // Windows-1250
    bool Checked;
};
std::vector<TEquipment> LexikonEquipment(uint8_t vybaveni);

// One line of "Lexikon.txt": the nine fields joined by "@", ended by CR LF.
struct TLexikonLine {
    int Typ = 0;
    int64_t Kod = 0;
    TQXString Nazev;
    double Cena = 0;
    int64_t Obyvatel = 0;
    bool Satelit = false;
    TQXString Prirazka;
    int Statut = 0;
    TQXString StpText;
};
std::string WriteLexikonLine(const TLexikonLine &line);
extern const char *const kLexikonExportHeader;

// The price export: header and lines for every region, district, municipality and area.
// The lexicon's reference date is set to 2 February 2008 and its selection moves. basePrice
// gives the building-land base price at the lexicon's current place.
std::string ExportLexikonPrices(ILexikon &lexicon, const std::function<double(const ILexikon &)> &basePrice);
// Every area code of every district, one "<code> 0" line each; reference date 2 February 2006.
std::string ExportAllAreas(ILexikon &lexicon);
