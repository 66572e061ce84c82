/*
 * Looks up prices, coefficients and names of plant kinds and forest stands in the decree's value
 * tables, where kind, age and column are packed into one integer key. A missing cell travels as
 * NaN inside the helpers and becomes 0, 1 or another fallback before a caller sees it. The larger
 * forest stands go from species to group, whose number is part of the table name, and then from
 * the group's rotation ages to a price and an age factor. The small stands chain absolute bonita,
 * degree and unit price, with the caller passing each result on. Nothing is cached or changed
 * here, so calls may come in any order.
 */
#include "PorostyTables.h"

#include "AnnexValues.h"
#include "DecreeTables.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{

// Every priced kind has the row "code x 100" (its price beyond the last column, or its number
// of columns for the coefficients); its columns 1..99 follow.
constexpr uint32_t KIND_STEP = 100;
// The first code whose keys no longer fit the 16-bit range: 654 x 100 + 99 = 65499 fits, 655 x 100
// + 99 = 65599 does not.
constexpr uint32_t MAX_CODE = 655;

// An index above 65535 is answered with NaN, so callers treat it like a cell that is not listed.
double Annex(uint8_t D, const char *table, uint32_t index)
{
    return index <= 65535 ? GetAnnexValue(D, table, static_cast<int32_t>(index)) : NAN;
}

double Or0(double v)
{
    return HasValue(v) ? v : 0;
}

// The price in the column; beyond is the row's own price past its columns.
double PricedKind(uint8_t D, const char *table, uint32_t code, uint32_t column, bool coefficient)
{
    if (code >= MAX_CODE)
        return 0;
    // The row at "code x 100" decides whether the kind exists; without it the result is 0 even if
    // some column had a value.
    const double marker = Annex(D, table, code * KIND_STEP);
    if (!HasValue(marker))
        return 0;
    const uint32_t c = std::max<uint32_t>(column, 1);
    // Column 100 would already be the next kind's own row (code 3, column 100 is key 400, the
    // marker of code 4), so such columns skip the lookup.
    const double v = c < KIND_STEP ? Annex(D, table, code * KIND_STEP + c) : NAN;
    if (HasValue(v))
        return coefficient ? v * 0.01 : v;
    // For coefficients the marker is a count of columns, not a factor, so a column beyond them
    // leaves the price unchanged with 1.
    return coefficient ? 1.0 : marker;
}

const char *Name(uint8_t D, const char *list, uint32_t code)
{
    return code <= 65535 ? GetAnnexText(D, list, static_cast<int32_t>(code)) : nullptr;
}

std::string GroupTable(const char *prefix, uint32_t group)
{
    return std::string(prefix) + " " + std::to_string(group);
}

// A kind code of a conversion table, searched in one column and read from another (the
// tables hold one row per kind, "row x 4 + column").
uint32_t Convert(const char *table, uint32_t fromColumn, uint32_t toColumn, uint32_t code)
{
    // The first row with the code in the source column wins. Moving to the target column stays
    // within the same group of four: index 9 is row 2, column 1, and column 0 of that row is 9 - 1
    // + 0 = 8.
    for (const TDecreeValueRow &row : DecreeTables().Values) {
        if (row.Table != table || static_cast<uint32_t>(row.Index) % 4 != fromColumn || row.Value != code)
            continue;
        // Read in the matching row's own first edition, so both codes come from the same band of
        // the table.
        const double to = GetAnnexValue(row.From, table, row.Index - static_cast<int32_t>(fromColumn) +
                                                             static_cast<int32_t>(toColumn));
        return HasValue(to) ? static_cast<uint32_t>(to) : code;
    }
    // A code the table does not list keeps its number.
    return code;
}

// Numbers above 1 share one numbering, so a code changes only between 1 and a higher number; 0 on
// either side leaves it as it is.
uint32_t ConvertPair(const char *table, uint8_t from, uint8_t to, uint32_t code)
{
    if (from == 1 && to > 1)
        return Convert(table, 0, 1, code);
    if (from > 1 && to == 1)
        return Convert(table, 1, 0, code);
    return code;
}

} // namespace

double GetOvocneOldPrice(uint32_t code, uint32_t column)
{
    // These prices, like the names and the selection list of the same table, are always read in
    // edition 4.
    return PricedKind(4, "Ovocne old", code, column, false);
}

double GetOvocneExtPrice(uint32_t code, uint32_t column, uint8_t D)
{
    return PricedKind(D, "Ovocne ext", code, column, false);
}

double GetVinicePrice(uint32_t code, uint32_t column, uint8_t D)
{
    return PricedKind(D, "Vinice", code, column, false);
}

double GetOvocneCoefficient(uint32_t code, uint32_t column, uint8_t D)
{
    return PricedKind(D, "Ovocne int", code, column, true);
}

const char *GetOvocneOldName(uint32_t code)
{
    return Name(4, "Ovocne old", code);
}

const char *GetOvocneExtName(uint32_t code, uint8_t D)
{
    return Name(D, "Ovocne ext", code);
}

const char *GetOvocneName(uint32_t code, uint8_t D)
{
    return Name(D, "Ovocne int", code);
}

const char *GetViniceName(uint32_t code, uint8_t D)
{
    return Name(D, "Vinice", code);
}

const char *GetChmelniceName(uint32_t code, uint8_t D)
{
    return Name(D, "Chmelnice", code);
}

TSelItems GetOvocneOldSelItems()
{
    return GetAnnexSelItems(4, "Ovocne old");
}

TSelItems GetOvocneExtSelItems(uint8_t D)
{
    return GetAnnexSelItems(D, "Ovocne ext");
}

TSelItems GetOvocneSelItems(uint8_t D)
{
    return GetAnnexSelItems(D, "Ovocne int");
}

TSelItems GetChmelniceNames(uint8_t D)
{
    return GetAnnexSelItems(D, "Chmelnice");
}

uint32_t GetChmelniceColumns(uint8_t D)
{
    if (IsVyhlaskaAtLeast(D, 11))
        return 20;
    return IsVyhlaskaAtLeast(D, 5) ? 14 : 1;
}

double GetChmelniceValue(uint8_t D, uint32_t kind, uint32_t age)
{
    if (kind >= MAX_CODE)
        return 0;
    // The clamp makes age 0 read the first column and, with 20 columns, age 35 read the twentieth.
    const uint32_t a = std::clamp<uint32_t>(age, 1, GetChmelniceColumns(D));
    return Or0(Annex(D, "Chmelnice", kind * KIND_STEP + a)) * 0.01;
}

// Columns count from 0. From edition 11 the first five years have a column each and later ages
// share wider bands; earlier editions have six bands, the last for ages above 30.
uint32_t GetOkrasneColumn(uint32_t age, uint8_t D)
{
    if (IsVyhlaskaAtLeast(D, 11)) {
        // Age 0 needs its own answer because age - 1 would wrap around in unsigned arithmetic.
        if (age == 0)
            return 0;
        if (age <= 5)
            return age - 1;
        if (age <= 10)
            return 5;
        if (age <= 20)
            return 6;
        // Bands of twenty years: age 21 gives 20 / 20 + 6 = 7, age 40 still 7, age 41 gives 8 and
        // age 140 gives 12; older plants take 13.
        return age <= 140 ? (age - 1) / 20 + 6 : 13;
    }
    if (age <= 5)
        return 0;
    if (age <= 10)
        return 1;
    if (age <= 15)
        return 2;
    if (age <= 20)
        return 3;
    return age <= 30 ? 4 : 5;
}

double GetOkrasneUnitPrice(uint32_t kind, uint32_t age, uint8_t D)
{
    if (kind >= MAX_CODE)
        return 0;
    // Column 0 is a real price here, so the key "kind x 100" is the first age band and not a
    // marker as in PricedKind.
    return Or0(Annex(D, "Okrasne", kind * KIND_STEP + GetOkrasneColumn(age, D)));
}

uint32_t GetLesniGroup(uint32_t species)
{
    const double g = Annex(16, "Lesni skupiny", species);
    return HasValue(g) ? static_cast<uint32_t>(g) & 0xFF : 255;
}

// Table "Lesni <group>": 0..2 the rotation ages of the points, 10 the number of site-class
// columns, 100 x (point + 1) + column the price at the point (hundredths), 400 + class the cost
// coefficients (hundredths), 1000 x (point + 1) + 10 x age class + column - 1 the age
// coefficients (thousandths).
uint32_t GetLesniColumns(uint8_t D, uint32_t group)
{
    return static_cast<uint32_t>(Or0(Annex(D, GroupTable("Lesni", group).c_str(), 10)));
}

// Integer division puts the tenth year into the lower class: ages 11 to 20 give 2, age 21 gives 3.
uint32_t GetLesniAgeClass(uint32_t age)
{
    if (age <= 5)
        return 0;
    return age <= 10 ? 1 : (age - 1) / 10 + 1;
}

namespace
{

// The rotation ages for which a group has prices. Just the first Count entries of Age are filled;
// the rest stay 0 and must not be used as points.
struct TForestPoints {
    std::string Table;
    uint32_t Count = 0;
    double Age[3] = {0, 0, 0};
};

TForestPoints Points(uint8_t D, uint32_t group)
{
    TForestPoints p;
    p.Table = GroupTable("Lesni", group);
    for (uint32_t k = 0; k < 3; ++k) {
        const double a = Annex(D, p.Table.c_str(), k);
        // Stopping at the first gap keeps the points contiguous, so index k also names the point
        // in the table keys.
        if (!HasValue(a))
            break;
        p.Age[p.Count++] = a;
    }
    return p;
}

} // namespace

// A rotation age equal to a point takes that point's price, one between two points is interpolated
// linearly, and one outside them depends on the edition.
double GetLesniRotationPrice(uint8_t D, uint32_t group, uint32_t rotation, uint32_t column)
{
    const TForestPoints p = Points(D, group);
    if (p.Count == 0)
        return 0;
    // The inner maximum keeps the upper bound at 1 or more, since std::clamp needs a lower bound
    // not above the upper one.
    const uint32_t c = std::clamp<uint32_t>(column, 1, std::max<uint32_t>(GetLesniColumns(D, group), 1));
    auto value = [&](uint32_t k) { return Or0(Annex(D, p.Table.c_str(), 100 * (k + 1) + c)); };
    const double u = rotation;
    // The straight line through two points. With ages 80 and 100 and stored prices 1000 and 1400
    // the slope is 0.2, so age 90 gives 18 + 10 - 16 = 12.
    auto line = [&](uint32_t lo, uint32_t hi) {
        // Points that do not ascend give the lower point's price rather than a division by 0.
        if (!(p.Age[hi] > p.Age[lo]))
            return value(lo) * 0.01;
        const double s = 0.01 * (value(hi) - value(lo)) / (p.Age[hi] - p.Age[lo]);
        return u * s + 0.01 * value(lo) - p.Age[lo] * s;
    };
    for (uint32_t k = 0; k < p.Count; ++k)
        if (u == p.Age[k])
            return value(k) * 0.01;
    if (u < p.Age[0] || u > p.Age[p.Count - 1]) {
        const bool below = u < p.Age[0];
        // From edition 2 the price stays at the nearest end point. Before that the line of the two
        // outermost points is extended, which needs at least two points.
        if (IsVyhlaskaAtLeast(D, 2) || p.Count < 2)
            return value(below ? 0 : p.Count - 1) * 0.01;
        return below ? line(0, 1) : line(p.Count - 2, p.Count - 1);
    }
    for (uint32_t k = 1; k < p.Count; ++k)
        if (u < p.Age[k])
            return line(k - 1, k);
    return 0;
}

double GetLesniCosts(uint8_t D, uint32_t group, uint32_t age)
{
    // Class 5 starts at age 41, so older stands all read key 405.
    const uint32_t cls = std::min<uint32_t>(GetLesniAgeClass(age), 5);
    return Or0(Annex(D, GroupTable("Lesni", group).c_str(), 400 + cls)) * 0.01;
}

double GetLesniAgeCoefficient(uint8_t D, uint32_t group, uint32_t age, uint32_t column, uint32_t rotation,
                              double &fs)
{
    fs = 1;
    const TForestPoints p = Points(D, group);
    if (p.Count == 0)
        return 0;
    uint32_t k = 0;
    // Chooses the first point whose age reaches the rotation age, or the last point if none does.
    while (k + 1 < p.Count && p.Age[k] < rotation)
        ++k;
    const uint32_t u = std::min<uint32_t>(rotation, static_cast<uint32_t>(p.Age[k]));
    // The column fills the last digit of the key as 0 to 8, so a larger one would run into the
    // next age class.
    const uint32_t c = std::clamp<uint32_t>(column, 1, 9);
    auto cell = [&](uint32_t a) {
        return Or0(Annex(D, p.Table.c_str(), 1000 * (k + 1) + 10 * GetLesniAgeClass(a) + c - 1)) * 0.001;
    };
    // Between two points the factor at the rotation age scales the table; a missing one
    // must not divide the value by zero.
    if (u < p.Age[k] && k > 0) {
        const double f = cell(u);
        fs = f > 0 ? f : 1;
    }
    // A stand that has reached the rotation age, or the point's age if that is lower, has the full
    // factor 1.
    return age < u ? cell(age) : 1;
}

int GetLesniDamageLimit(uint32_t deduction, uint32_t siteClass)
{
    // The range check must precede the unsigned subtraction below. Deduction 17 with class 3 then
    // reads key 13.
    if (deduction < 16 || deduction > 21)
        return -1;
    const uint32_t cls = std::clamp<uint32_t>(siteClass, 1, 9);
    const double v = Annex(16, "Lesni limity", (deduction - 16) * 10 + cls);
    return HasValue(v) ? static_cast<int>(v) : -1;
}

std::vector<TForestDeductionRow> GetLesniDeductionTable(uint8_t D)
{
    const uint8_t e = EditionIn(D, 1, 16, 16);
    std::vector<TForestDeductionRow> rows;
    for (const TLandDeductionRow &r : DecreeTables().LandDeductions) {
        if (e < r.From || e > r.To || r.Table != "Porost les")
            continue;
        TForestDeductionRow row;
        row.Kind = r.Kind;
        row.Text = r.Text.ToCharPtr();
        row.Upper = r.Max;
        // Indexes 40 to 99 are the location rows and are renumbered from 0, so index 45 becomes
        // element 5 of the other array.
        row.Location = r.Index >= 40 && r.Index < 100;
        row.Number = static_cast<uint16_t>(row.Location ? r.Index - 40 : r.Index);
        rows.push_back(row);
    }
    return rows;
}

uint8_t GetAbsoluteBonita(uint8_t D, uint32_t relative, uint32_t age, uint32_t species)
{
    const uint32_t group = species == 25 ? 13 : GetLesniGroup(species);
    const std::string table = GroupTable("Male lesni bonity", group);
    // Steps of two starting at 10: relative 24 gives column 7, and 40 or more gives 15. Below 10
    // the column is negative and matches no key of the form described below.
    const int32_t column = static_cast<int32_t>(std::min<uint32_t>(relative, 40) / 2) - 5;
    const uint8_t e = EditionIn(D, 1, 16, 16);
    // Rows by their age limit ("limit x 100 + column"); the lowest limit above the age, or
    // 255, gives the bonita.
    int32_t best = -1;
    double value = 0;
    for (const TDecreeValueRow &row : DecreeTables().Values) {
        if (row.Index % 100 != column || e < row.From || e > row.To || row.Table != table)
            continue;
        const int32_t limit = row.Index / 100;
        // The limit is exclusive: at age 20, with limits 20 and 30, the row for 30 is taken. Limit
        // 255 accepts any age but loses to a lower limit that fits.
        if ((limit > static_cast<int64_t>(age) || limit == 255) && (best < 0 || limit < best)) {
            best = limit;
            value = row.Value;
        }
    }
    return best < 0 ? 0 : static_cast<uint8_t>(std::min(value, 255.0));
}

uint8_t GetBonitaDegree(uint8_t D, uint32_t group, uint32_t bonita)
{
    // A bonita above 99 would spill into the keys of the next group.
    if (group > 255 || bonita > 99)
        return 0;
    return static_cast<uint8_t>(std::min(Or0(Annex(D, "Male lesni stupne", group * 100 + bonita)), 255.0));
}

double GetSsbCoefficient(uint8_t D, uint32_t group)
{
    return Or0(Annex(D, "Male lesni SSB", group)) * 0.01;
}

double GetMaleLesniUnitPrice(uint8_t D, uint32_t group, uint32_t age, uint32_t degree)
{
    if (degree == 0)
        return 0;
    const uint32_t d = std::min<uint32_t>(degree, 9);
    // Ten-year classes from 0, unlike GetLesniAgeClass: ages 1 to 10 give 0 and 11 to 20 give 1.
    // The last class is 11 for groups below 5 and 15 for the others.
    const uint32_t cls = std::min<uint32_t>(age == 0 ? 0 : (age - 1) / 10, group < 5 ? 11 : 15);
    // Nine degrees per class: age 25 and degree 3 read key 2 x 9 + 2 = 20. Degree 0 has left
    // above, as d - 1 would wrap.
    return Or0(Annex(D, GroupTable("Male lesni ceny", group).c_str(), cls * 9 + d - 1)) * 0.01;
}

double GetPorostySimplePrice(uint32_t kind, uint32_t age, uint32_t column)
{
    const uint32_t k = std::min<uint32_t>(kind, 77);
    const std::string table = GroupTable("Lesni simple", k);
    // Cell 0 holds the highest age the table covers; older stands are priced at that age.
    const double largest = Annex(16, table.c_str(), 0);
    if (!HasValue(largest) || largest < 1 || column == 0)
        return 0;
    const uint32_t a = std::clamp<uint32_t>(age, 1, static_cast<uint32_t>(largest));
    // Bands of twenty years with nine columns follow from cell 1: age 45, column 2 reads 1 + 2 x 9
    // + 1 = 20.
    return Or0(Annex(16, table.c_str(), 1 + ((a - 1) / 20) * 9 + column - 1)) * 0.01;
}

uint32_t ConvertOvocneKind(uint8_t from, uint8_t to, uint32_t code)
{
    return ConvertPair("Prevod ovocne", from, to, code);
}

uint32_t ConvertOvocne2Kind(uint8_t from, uint8_t to, uint32_t code)
{
    return ConvertPair("Prevod ovocne2", from, to, code);
}

uint32_t ConvertOkrasneKind(uint8_t from, uint8_t to, uint32_t code)
{
    // Three numberings exist: 1 uses column 0, numbers from 4 use column 2, and 0, 2 and 3 use
    // column 1. Variants on the same column need no conversion.
    auto column = [](uint8_t number) -> uint32_t { return number == 1 ? 0 : number >= 4 ? 2 : 1; };
    if (column(from) == column(to))
        return code;
    return Convert("Prevod okrasne", column(from), column(to), code);
}
