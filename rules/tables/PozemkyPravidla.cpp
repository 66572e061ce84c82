/*
 * Turns a valuation method's land data into the base price, coefficients and price limits of a
 * plot, depending on edition and kind. GetLandBase collects the inputs from the record of the
 * review or its part, and the LandPrice functions work from those values alone, apart from the
 * agricultural surcharge they look up. The Get...Price functions join the two steps for a method.
 * Separate lookups serve the kind texts, selection lists, deduction rows and the prices by SLT
 * code. Missing numbers count as 0, so an incomplete record still gives a result.
 */
#include "PozemkyPravidla.h"

#include "AnnexValues.h"
#include "Cp1250.h"
#include "DecreeTables.h"
#include "Posudek.h"
#include "QXRegReviewHierarchy.h"
#include "Round.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace
{

// Texts stored beside a minimum by SetMin. They repeat the amount in words, so a changed minimum
// needs its text changed too; T5 is the text for 7 Kč.
const char *const T5 = "7,- Kč / m{/super 2}"_cz;
const char *const T10 = "10,- Kč / m{/super 2}"_cz;
const char *const T40 = "40,- Kč / m{/super 2}"_cz;
const char *const T50 = "50,- Kč / m{/super 2}"_cz;
const char *const T1 = "1,- Kč / m{/super 2}"_cz;
const char *const T07 = "0,70 Kč / m{/super 2}"_cz;
const char *const P27 = "cena zjištěná podle § 27 odst. 2"_cz;
const char *const P262 = "cena zjištěná podle § 26 odst. 2"_cz;
const char *const P263 = "cena zjištěná podle § 26 odst. 3"_cz;
const char *const P264 = "cena zjištěná podle § 26 odst. 4"_cz;
const char *const P314 = "cena zjištěná podle § 31 odst. 4"_cz;
const char *const Swamp = "Cena pozemku vedeného jako močál je nejvýše 7,- Kč/m{\\super 2}"_cz;

// The edition a lookup reads: 0 and indexes past the last edition take the last band.
uint8_t Edition(uint8_t D)
{
    return EditionIn(D, 1, 16, 16);
}

double NoNaN(double v)
{
    return HasValue(v) ? v : 0;
}

// Sets amount and text together so that they cannot drift apart. A later call replaces both, which
// the floors below rely on.
void SetMin(TLandPrice &p, double min, const char *text)
{
    p.Min = min;
    p.MinText = text;
}

// F(a, b): a share of the full base price, the larger one near the built-up area.
void Fraction(TLandPrice &p, const TLandBase &base, double a, double b)
{
    // With B = 1000 and shares 0.03 and 0.05 the minimum is 30, or 50 when Near is set.
    SetMin(p, RoundToHundredths(base.B * (base.Near ? b : a)), P314);
}

// Fraction with the floor of 7 Kč (edition 9).
void FractionFloor7(TLandPrice &p, const TLandBase &base, double a, double b)
{
    Fraction(p, base, a, b);
    // B = 100 with share 0.05 gives 5 and is raised to 7 with the matching text; a result of
    // exactly 7 keeps the text of the calculated price.
    if (p.Min < 7)
        SetMin(p, 7, T5);
}

// Switches the price to the agricultural base. It overwrites Z and Koef, so a coefficient set
// earlier is lost, while a minimum must be set by the caller.
void Agricultural(TLandPrice &p, const TLandBase &base, uint8_t D, double koef)
{
    p.Z = base.Zem;
    p.Koef = koef;
    p.Adjust = GetZemPrirazka(D, base.PrirazkaZP);
}

const char *KindText(uint8_t D, const char *list, uint8_t kind)
{
    return GetAnnexText(Edition(D), list, kind);
}

} // namespace

// Finds the record the land prices are read from: that of the object part in a divided review,
// otherwise the review's own. The pointer is borrowed, and callers must handle null.
TQXDataObject *GetLandSourceRecord(const TQXMethod *method)
{
    if (method == nullptr || method->Review == nullptr)
        return nullptr;
    if (IsDividedReview(method))
        return ObjectPartData(method);
    // The const is cast away because the result is a mutable record pointer; the functions in this
    // group just read through it.
    return &const_cast<TQXReview *>(method->Review)->Data;
}

double GetStavPozemekBasePrice(const TQXMethod *method)
{
    TQXDataObject *source = GetLandSourceRecord(method);
    if (source == nullptr)
        return 0;
    const double price = NoNaN(source->GetDouble("Cena SPoz"));
    // The reduction to 65 % happens here, so every rule using TLandBase::B already works with it:
    // 1000 becomes 650. The agricultural price is not reduced.
    return source->GetBool("Is satelit") ? RoundToHundredths(price * 0.65) : price;
}

double GetZemPozemekBasePrice(const TQXMethod *method)
{
    TQXDataObject *source = GetLandSourceRecord(method);
    return source ? NoNaN(source->GetDouble("Cena ZPoz")) : 0;
}

bool IsPartSatelit(const TQXMethod *method)
{
    TQXDataObject *source = GetLandSourceRecord(method);
    return source && source->GetBool("Is satelit");
}

uint8_t GetPartPrirazkaZP(const TQXMethod *method)
{
    TQXDataObject *source = GetLandSourceRecord(method);
    if (source == nullptr)
        return 0;
    const uint8_t index = source->GetByte("Prirazka ZP");
    // 0xFF is taken as no choice and mapped to 0, for which GetZemPrirazka gives no surcharge.
    return index == 0xFF ? 0 : index;
}

// Builds the selection list of a group of kinds, turning the reserved code ranges of the stored
// list into the markers that open and close a heading.
TSelItems GetLandKindSelItems(uint8_t D, const char *group)
{
    const std::string list = std::string("Pozemky ") + group + " vyber";
    const TSelItems stored = GetAnnexSelItems(D, list.c_str());
    TSelItems items;
    for (const SelItem *i = stored.Data(); i && i->id != SEL_TABLE_END; ++i) {
        // Codes from 2000 must be tested first, because they would also pass the test for 1000,
        // which opens a group with its heading.
        if (i->id >= 2000)
            items.Add(static_cast<int32_t>(SKP_GROUP_END), nullptr);
        else if (i->id >= 1000)
            items.Add(static_cast<int32_t>(SKP_GROUP_BEGIN), i->text);
        else
            items.Add(i->id, i->text);
    }
    // Added even when nothing is stored, so the list is always terminated.
    items.AddEnd();
    return items;
}

const char *GetStav1TypText(uint8_t D, uint8_t kind)
{
    return KindText(D, "Pozemky Stav1", kind);
}
const char *GetStav2TypText(uint8_t D, uint8_t kind)
{
    return KindText(D, "Pozemky Stav2", kind);
}
const char *GetStav3TypText(uint8_t D, uint8_t kind)
{
    return KindText(D, "Pozemky Stav3", kind);
}
const char *GetJineTypText(uint8_t D, uint8_t kind)
{
    return KindText(D, "Pozemky Jine", kind);
}
const char *GetVodniTypText(uint8_t D, uint8_t kind)
{
    return KindText(D, "Pozemky Vodni", kind);
}

// Returns the rows in stored order as pointers into the decree tables; the caller does not own
// them.
std::vector<const TLandDeductionRow *> GetLandDeductionRows(uint8_t D, const char *table)
{
    const uint8_t e = Edition(D);
    std::vector<const TLandDeductionRow *> rows;
    for (const TLandDeductionRow &row : DecreeTables().LandDeductions)
        if (e >= row.From && e <= row.To && row.Table == table)
            rows.push_back(&row);
    return rows;
}

// The first row that fits table, index and edition is returned, so overlapping edition bands are
// decided by their order. Null means there is none.
const TLandDeductionRow *FindLandDeductionRow(uint8_t D, const char *table, int index)
{
    const uint8_t e = Edition(D);
    for (const TLandDeductionRow &row : DecreeTables().LandDeductions)
        if (row.Index == index && e >= row.From && e <= row.To && row.Table == table)
            return &row;
    return nullptr;
}

double GetVykupniCena(uint8_t D, uint8_t kind)
{
    return NoNaN(GetAnnexValue(Edition(D), "Vykupni cena pozemku", kind));
}

// Index 0 means no surcharge and is not looked up. Editions 1 to 4 are raised to 5 so that they
// find the newer table, and an index without a row gives 0.
int16_t GetZemPrirazka(uint8_t D, uint8_t index)
{
    // The newer table, in force from edition 5.
    const TLandDeductionRow *row = index ? FindLandDeductionRow(std::max<uint8_t>(Edition(D), 5), "Zem prirazky", index)
                                         : nullptr;
    return row ? static_cast<int16_t>(row->Max) : 0;
}

TLandBase GetLandBase(const TQXMethod *method)
{
    TLandBase base;
    base.B = GetStavPozemekBasePrice(method);
    base.Zem = GetZemPozemekBasePrice(method);
    base.PrirazkaZP = GetPartPrirazkaZP(method);
    // Without a method the plot counts as near, though both base prices are then 0. Any nonzero
    // byte means near.
    base.Near = method == nullptr || const_cast<TQXMethod *>(method)->Data.GetByte("Near pozemek") != 0;
    return base;
}

TLandPrice LandPriceStav1(uint8_t D, uint8_t kind, const TLandBase &base)
{
    TLandPrice p;
    // The cap of 75 for kinds 6 and 7 goes into a copy, so the fractions below use it too: B =
    // 1000, kind 6, edition 8, near gives 75 x 0.05 = 3.75 instead of 50.
    TLandBase b = base;
    if (kind == 6 || kind == 7)
        b.B = std::min(b.B, 75.0);
    p.Z = b.B;
    static const double koef[] = {1, 0.4, 0.5, 0.4, 0.3, 0.4, 0.5, 0.3, 0.2, 1, 0.3};
    // Kinds past the table keep the default coefficient of TLandPrice.
    if (kind < std::size(koef))
        p.Koef = koef[kind];
    if (kind == 1)
        p.Koef2 = 0.8;
    else if (kind == 7)
        p.Koef2 = 0.5;
    // The top bit is masked off before the edition is compared. An edition that matches no branch
    // below gets no minimum.
    const uint8_t e = D & 0x7F;
    if (e == 2 || e == 3) {
        if (kind == 3)
            SetMin(p, 5, P27);
    } else if (e == 4) {
        if (kind == 3 || kind == 4)
            SetMin(p, 7, P263);
    } else if (e >= 5 && e <= 7) {
        if (kind >= 3 && kind <= 5)
            SetMin(p, 7, P264);
    } else if (e == 8) {
        Fraction(p, b, 0.03, 0.05);
    } else if (e == 9) {
        // Kinds up to 3 have the flat 7 Kč, the others the larger of 7 Kč and their share. For
        // kind 6 the capped base gives at most 75 x 0.07 = 5.25, so 7 applies.
        if (kind <= 3)
            SetMin(p, 7, T5);
        else
            FractionFloor7(p, b, 0.05, 0.07);
    } else if (e >= 10 && e <= 12) {
        SetMin(p, 7, T5);
    } else if (e == 13) {
        SetMin(p, 10, T10);
    }
    return p;
}

TLandPrice LandPriceStav2(uint8_t D, uint8_t kind, const TLandBase &base)
{
    TLandPrice p;
    const uint8_t e = D & 0x7F;
    // Three quarters of the base price with a ceiling: B = 1000 gives 750, cut to 500 from edition
    // 3 and to 100 before it.
    p.Z = std::min(0.75 * base.B, e >= 3 ? 500.0 : 100.0);
    if (kind == 1) {
        // From edition 8 kind 1 has two coefficients, 0.4 and 0.8; before that 0.8 is the single
        // one.
        p.Koef = e >= 8 ? 0.4 : 0.8;
        if (e >= 8)
            p.Koef2 = 0.8;
    } else if (kind == 2 || kind == 4) {
        p.Koef = 0.4;
    } else if (kind == 3) {
        p.Koef = 0.3;
    }
    if (e == 2) {
        if (kind == 2)
            SetMin(p, 5, P27);
    } else if (e == 3) {
        if (kind == 2)
            SetMin(p, 5, P262);
    } else if (e == 4) {
        if (kind == 2)
            SetMin(p, 7, P263);
    } else if (e >= 5 && e <= 7) {
        if (kind == 2 || kind == 4)
            SetMin(p, 7, P264);
    } else if (e == 8) {
        // The share is taken from the full base price and not from the reduced Z: B = 1000 away
        // from the built-up area gives 30, although Z is 500.
        Fraction(p, base, 0.03, 0.05);
    } else if (e == 9) {
        if (kind <= 2)
            SetMin(p, 7, T5);
        else
            FractionFloor7(p, base, 0.05, 0.07);
    } else if (e >= 10 && e <= 12) {
        SetMin(p, 7, T5);
    } else if (e == 13) {
        SetMin(p, 10, T10);
    }
    return p;
}

TLandPrice LandPriceStav3(uint8_t D, uint8_t kind, const TLandBase &base)
{
    TLandPrice p;
    const uint8_t e = D & 0x7F;
    const double B = base.B;
    p.Z = B;
    switch (kind) {
    case 0:
        // 0.7 up to edition 7, 0.6 in editions 8 to 12, and 1 afterwards.
        p.Koef = e < 8 ? 0.7 : e <= 12 ? 0.6 : 1;
        break;
    case 1:
        p.Koef = e < 13 ? 0.5 : 0.75;
        break;
    case 2:
        p.Koef = 0.3;
        if (e <= 12)
            p.Koef2 = 0.6;
        break;
    case 5:
        p.Koef = 0.3;
        break;
    default:
        break;
    }
    if (e >= 1 && e <= 7) {
        if (kind == 0)
            SetMin(p, 40, T40);
    } else if (e == 8) {
        // Kind 3 is left without a minimum here, and again in edition 9.
        if (kind != 3)
            Fraction(p, base, 0.03, 0.05);
    } else if (e == 9) {
        if (kind == 0)
            SetMin(p, 50, T50);
        else if (kind == 1)
            SetMin(p, 7, T5);
        else if (kind == 2 || kind == 4 || kind == 5)
            Fraction(p, base, 0.05, 0.07);
    } else if (e == 10 || e == 11) {
        SetMin(p, 7, T5);
    } else if (e == 12) {
        if (kind == 0) {
            SetMin(p, RoundToHundredths(B * 0.6), "cena zjištěná podle § 28 odst. 1 * 0,6"_cz);
        } else if (kind == 2) {
            // The product is 0.18 of the base price: B = 100 gives 18, while B = 30 gives 5.40 and
            // falls back to the flat 7 Kč.
            const double m = RoundToHundredths(B * 0.6 * 0.3);
            if (m < 7)
                SetMin(p, 7, T5);
            else
                SetMin(p, m, "cena zjištěná podle § 28 odst. 1 * 0,6 * 0,3"_cz);
        } else {
            SetMin(p, 7, T5);
        }
    } else if (e == 13) {
        if (kind == 0) {
            // With B = 200 the minimum is 120 and the maximum below, three times the same product,
            // is 360. Kinds 0 and 2 of this edition are the ones given a maximum.
            const double m = RoundToHundredths(B * 0.6);
            if (m < 10)
                SetMin(p, 10, T10);
            else
                SetMin(p, m, "cena zjištěná podle § 28 odst. 1 * 0,6"_cz);
            p.Max = RoundToHundredths(B * 0.6 * 3);
            p.MaxText = "cena zjištěná podle § 28 odst. 1 * 0,6 * 3.0"_cz;
        } else if (kind == 2) {
            const double m = RoundToHundredths(B * 0.6 * 0.3);
            if (m < 10)
                SetMin(p, 10, T10);
            else
                SetMin(p, m, "cena zjištěná podle § 28 odst. 1 * 0,6 * 0,3"_cz);
            p.Max = RoundToHundredths(B * 0.6 * 0.3 * 3);
            p.MaxText = "cena zjištěná podle § 28 odst. 1 * 0,6 * 0.3 * 3.0"_cz;
        } else {
            SetMin(p, 10, T10);
        }
    }
    return p;
}

TLandPrice LandPriceJine(uint8_t D, uint8_t kind, const TLandBase &base)
{
    TLandPrice p;
    const uint8_t e = D & 0x7F;
    // Kinds above 3 count as 3, which also keeps the index into the coefficient table in range.
    const uint8_t k = std::min<uint8_t>(kind, 3);
    if (e >= 1 && e <= 3) {
        // Up to edition 7 the price is a fixed amount that ignores the base price; kind 0 has the
        // low one.
        p.Z = k == 0 ? 0.5 : 5;
    } else if (e >= 4 && e <= 7) {
        p.Z = k == 0 ? 0.7 : 7;
    } else if (e >= 8 && e <= 13) {
        if (k == 0) {
            Agricultural(p, base, D, e <= 10 ? 0.3 : 0.25);
            if (e == 13)
                SetMin(p, 1, T1);
            else
                SetMin(p, 0.7, T07);
            // Kind 0 must leave here, since the table lookup below uses k - 1.
            return p;
        }
        p.Z = base.B;
        // The coefficient of kinds 1, 2 and 3 ("3 and above" as kind 2 except in 11-12).
        static const double koef[6][3] = {
            {0.05, 0.03, 0.03}, {0.07, 0.05, 0.05}, {0.07, 0.05, 0.05},
            {0.09, 0.07, 0.05}, {0.09, 0.07, 0.05}, {0.09, 0.06, 0.06},
        };
        // Rows start at edition 8 and columns at kind 1: edition 11, kind 3 reads koef[3][2] =
        // 0.05, so B = 1000 comes to 50.
        p.Koef = koef[e - 8][k - 1];
        if (e == 13)
            SetMin(p, 10, T10);
        else
            SetMin(p, 7, T5);
    } else {
        p.Z = 0;
    }
    return p;
}

TLandPrice LandPriceVodni(uint8_t D, uint8_t kind, const TLandBase &base)
{
    TLandPrice p;
    // Gives an empty text instead of the default where no branch below sets a minimum.
    p.MinText = "";
    const uint8_t e = D & 0x7F;
    const uint8_t k = std::min<uint8_t>(kind, 3);
    if (e >= 1 && e <= 3) {
        p.Z = k <= 1 ? 2 : 0.5;
    } else if (e == 4 || e == 5) {
        p.Z = k <= 1 ? 3 : 0.7;
    } else if (e >= 6 && e <= 13) {
        p.Z = base.B;
        static const double koef[8][4] = {
            {0.05, 0.03, 0.02, 0.02}, {0.05, 0.03, 0.02, 0.02}, {0.06, 0.04, 0.03, 0.03},
            {0.06, 0.04, 0.03, 0.03}, {0.06, 0.04, 0.03, 0.03}, {0.07, 0.05, 0.04, 0.04},
            {0.07, 0.05, 0.04, 0.04}, {0.12, 0.1, 0.07, 0},
        };
        // Rows start at edition 6 and columns at kind 0. The 0 for edition 13, kind 3 is a
        // placeholder that the agricultural coefficient replaces below.
        p.Koef = koef[e - 6][k];
        if (e <= 7 && k >= 2)
            SetMin(p, 7, Swamp);
        if (e == 13) {
            if (k <= 1)
                SetMin(p, 10, T10);
            else if (k == 3) {
                // Must follow the assignment of Z and Koef above, because it replaces both with
                // the agricultural price and 0.25.
                Agricultural(p, base, D, 0.25);
                SetMin(p, 1, T1);
            }
        }
    } else {
        p.Z = 0;
    }
    return p;
}

// This and the four functions after it read the method's edition and record anew on each call, so
// a changed record shows in the next result.
TLandPrice GetStav1Price(const TQXMethod *method, uint8_t kind)
{
    return LandPriceStav1(GetVyhlaskaOfMethod(method), kind, GetLandBase(method));
}
TLandPrice GetStav2Price(const TQXMethod *method, uint8_t kind)
{
    return LandPriceStav2(GetVyhlaskaOfMethod(method), kind, GetLandBase(method));
}
TLandPrice GetStav3Price(const TQXMethod *method, uint8_t kind)
{
    return LandPriceStav3(GetVyhlaskaOfMethod(method), kind, GetLandBase(method));
}
TLandPrice GetJinePrice(const TQXMethod *method, uint8_t kind)
{
    return LandPriceJine(GetVyhlaskaOfMethod(method), kind, GetLandBase(method));
}
TLandPrice GetVodniPrice(const TQXMethod *method, uint8_t kind)
{
    return LandPriceVodni(GetVyhlaskaOfMethod(method), kind, GetLandBase(method));
}

// Returns null on success, with the price filled in, and otherwise a message with the price left
// untouched. The caller must therefore test the result before using the price.
const char *GetSltPrice(const char *code, double &price, uint8_t D)
{
    static const char *const notFound = "kód SLT nenalezen"_cz;
    // Null and codes shorter than two characters are refused before the comparison, which looks at
    // the first two characters and ignores the rest.
    if (code == nullptr || code[0] == 0 || code[1] == 0)
        return notFound;
    // Editions without a table of their own read the newest.
    const uint8_t e = EditionIn(D, 1, 16, 16);
    for (const TSltRow &row : DecreeTables().Slt.For(e))
        if (row.Code[0] == code[0] && row.Code[1] == code[1]) {
            // Prices are stored in hundredths: 1250 becomes 12.50.
            price = row.Price * 0.01;
            return nullptr;
        }
    return notFound;
}
