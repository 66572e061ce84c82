/*
 * Turns a decree byte, a structure kind and the user's choices into layout records,
 * price-coefficient calls, selection lists and grid cell texts, which the caller applies. No state
 * is kept between calls: the functions read constant tables and their arguments, and
 * EnterWearValue edits the triple it is given. The low seven bits of the decree byte are the index
 * that picks a case, while the submethodology test on the whole byte can replace the coefficient
 * call with (0, 0). KpPair is the index table behind OtherSubFrameModes, UpravaKpCall and
 * IngRoleKpCall. Quantity cells are built as "expression;result" texts, which
 * ExpressionCellDisplay can evaluate and fill in.
 */
#include "OtherStructures.h"

#include "Cp1250.h"
#include "QXComDef.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXFormat.h"
#include "QXRound.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

#include <cmath>
#include <string>

namespace {

// The (mode, level) pairs of the price coefficients from decree index 3 on, shared by the
// well family and by the outdoor-works catalogue.
bool KpPair(int d, int &mode, int &level)
{
    // Indexes 1 and 2 are not in this table, so callers deal with them first. On false, mode and
    // level keep the values they came in with, and callers must not use them as a pair.
    if (d == 3 || d == 4)
        mode = 1, level = 0;
    else if (d == 5)
        mode = 2, level = 0;
    else if (d == 6 || d == 7)
        mode = 2, level = 1;
    else if (d == 8 || d == 9)
        mode = 2, level = 2;
    else if (d == 10)
        mode = 2, level = 3;
    else if (d >= 11 && d <= 13)
        mode = 2, level = 4;
    else
        return false;
    return true;
}

TKPCall Call(int mode, int level, bool inflation)
{
    return TKPCall{true, mode, level, inflation};
}

// Words hold 0xFFFF as their no-value state, so a derived lifetime stops one below.
uint16_t ClampWord(int v)
{
    // The arithmetic is done in int, so a sum such as 65000 + 1000 arrives here intact and becomes
    // 65534 instead of wrapping to 464. Negative values become 0.
    return static_cast<uint16_t>(v < 0 ? 0 : (v > 0xFFFE ? 0xFFFE : v));
}

const SelItem kStudnaKinds[] = {
    {0, "Kopaná"_cz, nullptr, -1},      {1, "Vrtaná"_cz, nullptr, -1},         {2, "Narážená"_cz, nullptr, -1},
    {3, "Kombinovaná"_cz, nullptr, -1}, {SEL_TABLE_END, nullptr, nullptr, -1},
};

const char *const kStones[] = {"mramory, travertiny", "žuly"_cz, "syenity, andezity",
                               "žuly švédské labradory, gabra"_cz, "umělý kámen"_cz};
const char *const kArtificial[] = {"umělý kámen"_cz};
const char *const kAllKinds[] = {"všechny typy"_cz};

// The row position is the stored "Typ" and the position in Materials is the stored "Material", so
// reordering either changes the meaning of saved lines. A count of 4 on kStones cuts off its fifth
// entry, the artificial stone, for urns and vases.
const THrbitovType kHrbitovTypes[HRBITOV_TYPE_COUNT] = {
    {"rámy 25/25 hrobové"_cz, "= % m", "Kč/m"_cz, kStones, 5},
    {"rámy 15/15 urnové"_cz, "= % m", "Kč/m"_cz, kStones, 5},
    {"desky krycí do 0.9 m2"_cz, "= % m2", "Kč/m2"_cz, kStones, 5},
    {"desky krycí nad 0.9 m2"_cz, "= % m2", "Kč/m2"_cz, kStones, 5},
    {"urny", "= % ks", "Kč/ks"_cz, kStones, 4},
    {"vázy, mísy"_cz, "= % ks", "Kč/ks"_cz, kStones, 4},
    {"sloupky, kostky", "= % ks", "Kč/ks"_cz, kArtificial, 1},
    {"hrobky", "= % m3", "Kč/m3"_cz, kAllKinds, 1},
};

const char *const kPercentageLines[] = {
    "Venkovní úpravy na pozemcích ve funkčním celku se stavbou oceňovanou"_cz,
    "podle § 3 - Budovy typu J, K podle přílohy č. 2 a § 5 - Rodinnýdům,"_cz,
    "rekreační chalupa a rekreační domek, případně  staveb podle § 7 - Vedlejší stavba,"_cz,
    "§8 - Garáž, a tvoří-li příslušenství k těmto stavbám, s výjimkou Venkovních úprav"_cz,
    "položek č. 2.5, 2.7, 3.2, 15, 19, 21, 23  lze ocenit zjednodušeným způsobem"_cz,
    "",
    "ve výši 2,0 až 3,5 % ze zjištěné ceny staveb podle § 3 typu  J, K přílohy č. 2."_cz,
    "",
    "ve výši 3,5 až 5,0 % ze zjištěné ceny stavby podle § 5 a z ceny stavby nebo staveb"_cz,
    "tvořících k nim příslušenství"_cz,
    " ",
    " ",
    " ",
};

TQXString Fixed2(double v)
{
    // A double without a value gives an empty cell, not a formatted number.
    return HasValue(v) ? FormatFixed(v, 2) : TQXString();
}

}  // namespace

TOtherSubFrames OtherSubFrameModes(TOtherKind kind, uint8_t D)
{
    TOtherSubFrames s;
    // Bit 7 is masked off so that the index comparisons see the same number whether or not it is
    // set; the submethodology test gets the whole byte.
    const int d = D & 0x7F;
    const bool sub = IsSubmethodologyVyhlaska(D);
    s.Known = d >= 1 && d <= 13;
    if (s.Known) {
        switch (kind) {
        case TOtherKind::Studna:
        case TOtherKind::Ing:
        case TOtherKind::Hrbitov: {
            // Index 1 gives monument mode 2, indexes 2 and 3 give mode 1, later ones 0. Radon
            // starts at 3, so index 3 is the one where both are on.
            s.Monument = d == 1 ? 2 : (d <= 3 ? 1 : 0);
            s.Radon = d >= 3 ? 1 : 0;
            int mode = 0, level = 0;
            // Wells are the one kind here that gets the first two indexes without the inflation
            // selection.
            if (d <= 2)
                s.Kp = Call(0, 0, kind != TOtherKind::Studna);
            else if (KpPair(d, mode, level))
                s.Kp = Call(mode, level, true);
            break;
        }
        case TOtherKind::Uprava:
            s.Monument = d == 1 ? 2 : (d <= 3 ? 1 : 0);
            s.Radon = d >= 3 ? 1 : 0;
            break;
        case TOtherKind::JinaStavba:
            s.Monument = d == 1 ? 2 : (d <= 3 ? 1 : 0);
            s.IncomeAddOn = d <= 2 ? 1 : (d <= 5 ? 2 : 0);
            s.Radon = d >= 3 ? 1 : 0;
            break;
        }
    }
    // This stands outside the Known block, so it also applies to an index outside 1 to 13, and it
    // must come after the switch because it replaces the call chosen there. Outdoor works get
    // their call from UpravaKpCall, as it depends on the catalogue group.
    if (sub && kind != TOtherKind::Uprava && kind != TOtherKind::JinaStavba)
        s.Kp = Call(0, 0, true);
    s.WearMode = sub ? 3 : 1;
    s.KpRow = !(kind == TOtherKind::JinaStavba && sub);
    return s;
}

TStudnaLayout StudnaKindLayout(uint8_t kind)
{
    TStudnaLayout l;
    // Kind 0 and unknown kinds fall through with the defaults: a depth row alone, and a null
    // ProfileCaption.
    if (kind == 1 || kind == 2) {
        l.Profile = true;
        l.ProfileCaption = "Profil studny:";
    } else if (kind == 3) {
        // A combined well swaps the single depth row for the total and dug depths, so Depth has to
        // be cleared when TotalAndDug is set.
        l.Depth = false;
        l.TotalAndDug = true;
        l.Profile = true;
        l.ProfileCaption = "Profil vrtané části:"_cz;
        l.DrilledWearPanel = true;
    }
    return l;
}

const SelItem *StudnaKindSelItems()
{
    return kStudnaKinds;
}

std::optional<double> EnterWearValue(TWearTriple &t, TWearField field, std::optional<uint16_t> entered)
{
    // An empty entry leaves the whole triple as it was; the field is not cleared.
    if (!entered)
        return std::nullopt;
    const int v = *entered;
    // These are references into the caller's triple. The early returns below still leave the
    // entered field stored, although no wear is reported.
    auto &A = t.Age, &R = t.Remaining, &T = t.Total;
    switch (field) {
    case TWearField::Age:
        A = entered;
        // With no total, age and remaining are added. With a total, the total stays and remaining
        // gives way: age 20 of total 80 leaves 60 and a wear of 25.
        if (!T) {
            if (!R)
                return std::nullopt;
            T = ClampWord(v + *R);
        } else {
            // The total is raised before the subtraction so that remaining cannot go negative: age
            // 30 against total 20 makes the total 30, remaining 0 and the wear 100.
            if (*T < v)
                T = entered;
            R = ClampWord(*T - v);
        }
        break;
    case TWearField::Remaining:
        R = entered;
        if (!A) {
            if (!T)
                return std::nullopt;
            // Age is derived here, so a total smaller than the entered remaining lifetime is
            // raised to it and the age becomes 0.
            if (*T < v)
                T = entered;
            A = ClampWord(*T - v);
        } else {
            // A known age is kept and the total moves, even if a total was already there: age 20
            // with 40 remaining gives total 60 and a wear of 33.333.
            T = ClampWord(*A + v);
        }
        break;
    case TWearField::Total:
        T = entered;
        if (!A) {
            if (!R)
                return std::nullopt;
            // A total below the remaining lifetime pulls the latter down to it, which makes the
            // age 0. In the other branch a known age is cut the same way and remaining becomes 0.
            if (v < *R)
                R = entered;
            A = ClampWord(v - *R);
        } else {
            if (v < *A)
                A = entered;
            R = ClampWord(v - *A);
        }
        break;
    }
    if (!A || !T)  // not reached: every branch that gets here has set both
        return std::nullopt;
    // A total of 0 would divide by zero, so it counts as fully worn.
    return *T != 0 ? RoundToDecimals(*A * 100.0 / *T, 3) : 100.0;
}

TQXString WearLabelText(double wear)
{
    return TQXString("Opotrebeni: ") + FormatFixed(wear, 2) + TQXString(" %");
}

TKPCall UpravaKpCall(uint8_t D, uint8_t group)
{
    const int d = D & 0x7F;
    const bool sub = IsSubmethodologyVyhlaska(D);
    int mode = 0, level = 0;
    // The "other" group follows the same index table as the rest but never shows the inflation
    // selection. Both paths test the submethodology before the index, so it wins: index 5 gives
    // (2, 0) without it and (0, 0) with it.
    if (group == UPRAVA_GROUP_OTHER) {
        if (sub || d == 1 || d == 2)
            return Call(0, 0, false);
        return KpPair(d, mode, level) ? Call(mode, level, false) : TKPCall{};
    }
    if (sub)
        return Call(0, 0, true);
    if (d == 1 || d == 2)
        return Call(0, 0, false);
    return KpPair(d, mode, level) ? Call(mode, level, true) : TKPCall{};
}

TUpravaLayout UpravaTypeLayout(uint8_t group, uint8_t unit)
{
    TUpravaLayout l;
    // The unit code is ignored for this group: UnitKnown stays false and the three texts stay
    // null, so check Percentage first.
    if (group == UPRAVA_GROUP_PERCENTAGE) {
        l.Percentage = true;
        return l;
    }
    struct Row {
        const char *Caption, *Result, *Price;
    };
    static const Row rows[] = {
        {"Délka:"_cz, "= % m", "Kč/m"_cz},
        {"Výměra:"_cz, "= % m3 obestavěného prostoru"_cz, "Kč/m3"_cz},
        {"Výměra:"_cz, "= % ks", "Kč/kus"_cz},
        {"Výměra:"_cz, "= % m2", "Kč/m2"_cz},
        {"Plocha:", "= % m2 zastavěné plochy"_cz, "Kč/m2"_cz},
        {"Plocha:", "= % m2 pohledové plochy"_cz, "Kč/m2"_cz},
        {"Výměra:"_cz, "= % m3 obestavěného prostoru nadzemní části"_cz, "Kč/m3"_cz},
        {"Počet:"_cz, "= % jednotek", "Kč/jedn."_cz},
        {"Výměra:"_cz, "= % jednotek", "Kč/jedn."_cz},
    };
    if (unit >= 1 && unit <= 9) {
        // Unit codes start at 1 and rows at 0. A new row needs the range test above widened as
        // well, and its place decides whether OwnUnitRow applies, now units 8 and 9.
        const Row &r = rows[unit - 1];
        l.UnitKnown = true;
        l.Caption = r.Caption;
        l.ResultText = r.Result;
        l.PriceLabel = r.Price;
        l.OwnUnitRow = unit >= 8;
    }
    return l;
}

bool UpravaTakesCatalogPrice(bool fromLoad, double stored)
{
    // The negated comparison also accepts NaN, for which stored < 1 would be false. On load 0.5 is
    // replaced and 1 is kept.
    return !fromLoad || !(stored >= 1);
}

TQXString UpravaLifetimeText(uint8_t minimum, uint8_t maximum)
{
    return FormatInt(minimum) + TQXString(" až "_cz) + FormatInt(maximum) + TQXString(" let");
}

const char *const *UpravaPercentageLines(int &count)
{
    count = static_cast<int>(std::size(kPercentageLines));
    return kPercentageLines;
}

TKPCall IngRoleKpCall(uint8_t D, uint8_t role)
{
    const int d = D & 0x7F;
    TKPCall c;
    // Roles 0 and 1 differ in two ranges. At index 4 role 0 gives (0, 0) and role 1 gives (1, 0);
    // at index 12 they give (100, 4) and (2, 4). Higher roles make no call here.
    if (role <= 1) {
        int mode = 0, level = 0;
        if (d == 1 || d == 2 || (role == 0 && d >= 3 && d <= 5))
            c = Call(0, 0, true);
        else if (role == 0 && d >= 11 && d <= 13)
            c = Call(100, 4, true);
        else if (KpPair(d, mode, level))
            c = Call(mode, level, true);
    }
    // This comes last so that it overrides every role, including those above 1 that had no call.
    if (IsSubmethodologyVyhlaska(D))
        c = Call(0, 0, true);
    return c;
}

bool IngDepthRow(uint32_t kind)
{
    return kind == 11 || kind == 12;
}

TQXString IngObjectCaption(const char *label)
{
    return TQXString(label ? label : "") + TQXString(":");
}

TQXString IngConstructionCaption(const char *label)
{
    TQXString caption("Konstrukční charakteristika"_cz);
    if (label && *label)
        return caption + TQXString(" (") + TQXString(label) + TQXString("):");
    return caption + TQXString(":");
}

const THrbitovType *HrbitovType(uint8_t type)
{
    return type < HRBITOV_TYPE_COUNT ? &kHrbitovTypes[type] : nullptr;
}

TSelItems HrbitovMaterialSelItems(std::optional<uint8_t> type)
{
    // An absent type and one outside the table both give null and share the stone list fallback.
    const THrbitovType *t = type ? HrbitovType(*type) : nullptr;
    TSelItems items;
    const char *const *names = t ? t->Materials : kStones;
    const uint8_t count = t ? t->MaterialCount : 5;
    for (uint8_t i = 0; i < count; ++i)
        items.Add(i, names[i]);
    items.AddEnd();
    return items;
}

TSelItems HrbitovTypeSelItems()
{
    TSelItems items;
    for (uint8_t i = 0; i < HRBITOV_TYPE_COUNT; ++i)
        items.Add(i, kHrbitovTypes[i].Text);
    items.AddEnd();
    return items;
}

uint8_t HrbitovMaterialAfterType(uint8_t type, uint8_t material)
{
    const THrbitovType *t = HrbitovType(type);
    // A material that the new type does not offer falls back to the first one: material 4 becomes
    // 0 for type 5, which has four, and stays for type 0, which has five. For an unknown type it
    // is left alone.
    return t && material >= t->MaterialCount ? 0 : material;
}

TQXString HrbitovCell(int column, TQXDataObject *line)
{
    // A null entry marks a value column. Column 10 is null too, since its unit text depends on the
    // line's type, yet HrbitovLabelColumn counts it as a label the cursor skips.
    static const char *const labels[] = {"konstrukce:",  nullptr, "materiál:"_cz, nullptr, "popis:", nullptr,
                                         "množství:"_cz, nullptr, "j. cena:",     nullptr, nullptr};
    if (column < 0 || column > 10)
        return {};
    // Labels are answered before the line is looked at, so they also appear on the adding line.
    if (labels[column])
        return TQXString(labels[column]);
    if (!line) {
        // The text starts with the semicolon because the expression part in front of it is empty.
        if (column == 7)
            return TQXString(";= ??? m");
        return column == 10 ? TQXString("Kč/m"_cz) : TQXString();
    }
    const uint8_t type = line->GetByte("Typ");
    const THrbitovType *t = HrbitovType(type);
    switch (column) {
    case 1: return t ? TQXString(t->Text) : TQXString();
    case 3: {
        const uint8_t m = line->GetByte("Material");
        // The stored material is checked against the count of its own type, so a number left over
        // from a type with more materials shows as empty.
        return t && m < t->MaterialCount ? TQXString(t->Materials[m]) : TQXString();
    }
    case 5: return line->GetString("Nazev");
    // The "%" in the result text is a placeholder for the computed number, not a percent sign.
    case 7: return TQXString(line->GetExpression("Mnozstvi")) + TQXString(";") + TQXString(t ? t->ResultText : "");
    case 9: return Fixed2(line->GetDouble("Jed cena"));
    case 10: return t ? TQXString(t->UnitLabel) : TQXString();
    default: return {};
    }
}

TQXString ExpressionCellDisplay(const TQXString &cell, int decimals)
{
    const std::string text = cell.ToCharPtr();
    const std::size_t semicolon = text.find(';');
    // Without a semicolon the position is npos, so substr takes the whole cell as the expression
    // and the result part stays empty.
    const std::string expression = text.substr(0, semicolon);
    std::string result = semicolon == std::string::npos ? std::string() : text.substr(semicolon + 1);
    const double value = expression.empty() ? std::nan("") : TQXExpression(expression.c_str()).Evaluate();
    const std::string number = std::isfinite(value) ? FormatFloat(value, decimals).ToCharPtr() : "???";
    // Only the first "%" is replaced; a further one would be shown as it stands.
    if (const std::size_t percent = result.find('%'); percent != std::string::npos)
        result.replace(percent, 1, number);
    return TQXString((expression.empty() ? result : expression + " " + result).c_str());
}

bool HrbitovLabelColumn(int column)
{
    return column % 2 == 0;
}

bool GridLabelCell(const char *const *labels, int count, int column, TQXDataObject *line, TQXString &text)
{
    // Clearing first means that the caller's text is defined on every path, including the false
    // return.
    text = TQXString();
    if (column < 0 || column >= count)
        return true;
    if (labels[column]) {
        text = TQXString(labels[column]);
        return true;
    }
    return line == nullptr;
}

TQXString NedostavbaCell(int column, TQXDataObject *line)
{
    static const char *const labels[] = {"Název:"_cz,         nullptr, "Podíl:"_cz, nullptr, "%",
                                         "Rozestavěnost:"_cz, nullptr, "%"};
    // Past this point the line is not null and the column is 1, 3 or 6, because labels, columns
    // out of range and the adding line have all returned. The reads below rely on that.
    if (TQXString text; GridLabelCell(labels, 8, column, line, text))
        return text;
    if (column == 1)
        return line->GetString("Jmeno konstrukce");
    return Fixed2(line->GetDouble(column == 3 ? "Obj podil konstrukce" : "Rozestavenost konstrukce"));
}

bool NedostavbaLabelColumn(int column)
{
    return column == 0 || column == 2 || column == 4 || column == 5 || column == 7;
}

TVynosAdminLayout VynosAdminLayout(int mode, bool isVynos)
{
    TVynosAdminLayout l;
    // Mode 0 hides the frame but leaves the two row flags true, so test Frame first. Mode 1 drops
    // the purpose row and mode 2 the capitalisation row.
    l.Frame = mode != 0;
    l.Capitalisation = mode != 2;
    l.Purpose = mode != 1;
    l.Values = isVynos;
    return l;
}
