// The decree's price rules of land: per edition and land kind the base price, coefficients,
// minimum (and for the third group of building land maximum) price with the text the report
// prints for it; the kind texts, the deduction and surcharge rows and the price of a forest
// type group. The texts and rows are decree data ("volby.csv", "pozemky_srazky.csv",
// "slt_ceny.csv", "hodnoty.csv"); which coefficient and minimum applies is the decree's rule
// and lives here. Every rule is a pure function of the decree index D (low seven bits), the
// kind and a few items of the document.
#pragma once

#include "SelItems.h"

#include <cstdint>
#include <vector>

class TQXDataObject;
class TQXMethod;
struct TLandDeductionRow;

// The record the land rules read the document's base prices from: the data of the object's
// part in a divided document, else the document data. Null for a divided document whose
// object names no part, and for a method without document.
TQXDataObject *GetLandSourceRecord(const TQXMethod *method);

// "Cena SPoz" of the source record, R2(x 0.65) for a satellite municipality; 0 without
// record or value.
double GetStavPozemekBasePrice(const TQXMethod *method);
// "Cena ZPoz" of the source record; 0 without record or value.
double GetZemPozemekBasePrice(const TQXMethod *method);
bool IsPartSatelit(const TQXMethod *method);
uint8_t GetPartPrirazkaZP(const TQXMethod *method);

// The selection list of the kinds of a land group ("Stav1", "Stav2", "Stav3", "Jine", "Vodni")
// with their long texts, in the order a selection control shows them; a group of kinds opens
// with id 0xFFFF0000 and its caption and closes with 0xFFFF0001. An edition outside 1..16
// takes the last one.
TSelItems GetLandKindSelItems(uint8_t D, const char *group);

// Short paragraph texts of the land kinds (Windows-1250), null for a kind the edition does
// not list.
const char *GetStav1TypText(uint8_t D, uint8_t kind);
const char *GetStav2TypText(uint8_t D, uint8_t kind);
const char *GetStav3TypText(uint8_t D, uint8_t kind);
const char *GetJineTypText(uint8_t D, uint8_t kind);
const char *GetVodniTypText(uint8_t D, uint8_t kind);

// The rows of a deduction table in force for D, in the decree's order: "Stav1", "Stav2",
// "Stav3", "Les", "Zem prirazky", "Zem vzdalenost", "Zem srazky". The rows live as long as
// the decree tables.
std::vector<const TLandDeductionRow *> GetLandDeductionRows(uint8_t D, const char *table);
// The row of a table with the input index in force for D; null when none.
const TLandDeductionRow *FindLandDeductionRow(uint8_t D, const char *table, int index);
// The state purchase price (Kč per m2) of "Druh min cena", 0 for an unknown kind.
double GetVykupniCena(uint8_t D, uint8_t kind);

// The price rule of one land kind. The caller's defaults are: Koef 1, Koef2 none (NaN),
// Min 0, MinText null, Adjust 0, Max 0, MaxText null.
struct TLandPrice {
    double Z = 0;         // base price per m2
    double Koef = 1;
    double Koef2 = 0.0 / 0.0;
    double Min = 0;
    const char *MinText = nullptr;
    int16_t Adjust = 0;   // percent (the agricultural surcharge)
    double Max = 0;
    const char *MaxText = nullptr;
};
TLandPrice GetStav1Price(const TQXMethod *method, uint8_t kind);
TLandPrice GetStav2Price(const TQXMethod *method, uint8_t kind);
TLandPrice GetStav3Price(const TQXMethod *method, uint8_t kind);
TLandPrice GetJinePrice(const TQXMethod *method, uint8_t kind);
TLandPrice GetVodniPrice(const TQXMethod *method, uint8_t kind);
// Per-edition forms of the above for a method whose base prices and "Near pozemek" are given
// (the land computation and the tests).
struct TLandBase {
    double B = 0;         // building-land base price after the satellite rule
    double Zem = 0;       // agricultural base price
    uint8_t PrirazkaZP = 0;
    bool Near = true;
};
TLandPrice LandPriceStav1(uint8_t D, uint8_t kind, const TLandBase &base);
TLandPrice LandPriceStav2(uint8_t D, uint8_t kind, const TLandBase &base);
TLandPrice LandPriceStav3(uint8_t D, uint8_t kind, const TLandBase &base);
TLandPrice LandPriceJine(uint8_t D, uint8_t kind, const TLandBase &base);
TLandPrice LandPriceVodni(uint8_t D, uint8_t kind, const TLandBase &base);
TLandBase GetLandBase(const TQXMethod *method);

// The newer agricultural surcharge percent of a "Prirazka ZP" index (0 for none or unknown).
int16_t GetZemPrirazka(uint8_t D, uint8_t index);

// Writes the price per m2 of a forest type group (the first two characters of the code) and
// returns null; an empty code or one without row returns "kód SLT nenalezen" (Windows-1250).
const char *GetSltPrice(const char *code, double &price, uint8_t D);
