/*
 * Works out how worn a building is, in per cent, and keeps the figures behind that percent
 * consistent. The decree and the building category decide which method a wear record may carry.
 * After an edit, UpdateOpotrebeniLifetime completes age, remaining and total lifetime where the
 * method needs it, then calls ComputeOpotrebeni, which writes the percent back into the record.
 * For the analytic method ComputeOpotrebeni hands over to Analytic, which calls it again for the
 * single construction rows and sums their weighted wear. CheckOpotrebeni and MakeOpotrebeniOutput
 * work from the values left in the record, so these must be in place first.
 */
#include "Opotrebeni.h"

#include "Konstrukce.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXClassCast.h"
#include "QXFormat.h"
#include "QXItemRef.h"
#include "QXList.h"
#include "Round.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

#include <cmath>
#include <vector>

namespace
{

// Marks a Word item without a value. Zero can't serve for this, because an age or a remaining
// lifetime of 0 is a valid figure.
constexpr uint16_t NONE = 0xFFFF;

// One construction row of the analytic method. Analytic refills K, P, PP, UP and "Item opot" on a
// computation, while OP, "Podil" and the lifetimes are its inputs. "Typ konstrukce" is filled by
// CheckOpotrebeni.
DataItem AnalytikaItems[] = {
    Stored("Konstrukce", QX_BYTE),
    Stored("Nazev konstrukce", QX_STRING),
    Described(Stored("OP", QX_DOUBLE), "Objemový podíl konstrukce pro výpočet AMO"_cz),
    Stored("Typ", QX_BYTE),
    Temp("Image idx", QX_INT8),
    Stored("Index", QX_BYTE),
    Described(Stored("Podil", QX_DOUBLE), "Podíl pro rozdělené konstrukce"_cz),
    Stored("Stari", QX_WORD),
    Stored("Ziv", QX_WORD),
    Stored("Celk ziv", QX_WORD),
    Stored("Opot", QX_DOUBLE),
    Temp("Opotrebeni met", QX_BYTE),
    Temp("Typ konstrukce", QX_STRING),
    Temp("UP", QX_DOUBLE),
    Temp("PP", QX_DOUBLE),
    Temp("P", QX_DOUBLE),
    Temp("K", QX_DOUBLE),
    Temp("R", QX_DOUBLE),
    Temp("M", QX_DOUBLE),
    Temp("D", QX_DOUBLE),
    Temp("P1", QX_DOUBLE),
    Temp("P2", QX_DOUBLE),
    Temp("P3", QX_DOUBLE),
    Temp("Item opot", QX_DOUBLE),
    Temp("Is item opot", QX_BOOL),
    {},
};

// A new row stands for an undivided construction of type 1 (standard): its share of 100 already
// meets the rule of CheckOpotrebeni that the parts of a construction sum to 100.
void InitAnalytika(TQXDataObject *o)
{
    o->SetByte("Opotrebeni met", OPOT_ELEMENT);
    o->SetByte("Konstrukce", 0);
    o->SetByte("Index", 0);
    o->SetByte("Typ", 1);
    o->SetDouble("Podil", 100.0);
    o->SetDouble("Opot", 0.0);
}

// The class object is built on the first call, so DCAnalyt can refer to it whatever the order in
// which the static objects of the program are set up.
TQXDataClass &DCAnalytika()
{
    static TQXDataClass cls("DC_ANALYTIKA_ITEM", 0, AnalytikaItems, 0, &InitAnalytika);
    return cls;
}

// The items shared by the plain and the analytic record. Complete, ComputeOpotrebeni and the
// wearRecord references find them by name in either class, so a rename here must be repeated
// there.
#define OPOT_COMMON                                                                                                    \
    Stored("Opotrebeni typ", QX_BYTE), Stored("Opotrebeni met", QX_BYTE), Stored("Stari", QX_WORD),                    \
        Stored("Rok", QX_STRING), Stored("Rok v", QX_WORD), Stored("Dalsi zivotnost", QX_WORD),                        \
        Stored("Celkova zivotnost", QX_WORD), Stored("Konstr dlouhe ziv", QX_DOUBLE), Stored("Opotrebeni", QX_DOUBLE)

DataItem BaseItems[] = {
    OPOT_COMMON,
    Temp("Vychozi cena", QX_DOUBLE),
    Temp("Priloha opot", QX_BYTE),
    {},
};

void InitBase(TQXDataObject *o)
{
    o->SetByte("Opotrebeni typ", 0);
    o->SetByte("Opotrebeni met", OPOT_LINEAR_85);
}

// Adds the flag of its own class, then takes the same defaults as the plain record: type 0 with
// the linear method capped at 85 %.
void InitAnalyt(TQXDataObject *o)
{
    o->SetBool("Is AMO rozest", false);
    InitBase(o);
}

DataItem OutputItems[] = {
    Temp("Max OP", QX_BYTE),
    Temp("Is linearni", QX_BOOL),
    Temp("Is odhad", QX_BOOL),
    Temp("Is kvadraticka", QX_BOOL),
    Temp("Is semikvadraticka", QX_BOOL),
    Temp("Is kubicka", QX_BOOL),
    Temp("Is analyticka", QX_BOOL),
    Temp("Is vetsi", QX_BOOL),
    Temp("Is omezeno", QX_BOOL),
    Temp("Is zakladni", QX_BOOL),
    Temp("VC", QX_DOUBLE),
    Temp("OBP", QX_DOUBLE),
    Temp("OBP celkem", QX_DOUBLE),
    Temp("Zaklad ceny", QX_DOUBLE),
    Temp("Uprava ceny", QX_DOUBLE),
    {},
};

TQXDataClass &DCBase()
{
    static TQXDataClass cls("DC_OPOTREBENI_BASE", 0, BaseItems, 0, &InitBase);
    return cls;
}
TQXDataClass &DCAnalyt()
{
    // The table sits inside the function because it needs the address of the row class, which is
    // thereby built just before this class on the first call.
    static DataItem AnalytItems[] = {
        OPOT_COMMON,
        Stored("Items", QX_LIST, &DCAnalytika()),
        Temp("Priloha opot", QX_BYTE),
        Described(Temp("SP", QX_DOUBLE), "Součet upravených obj. podílů"_cz),
        Temp("Z opotrebeni", QX_DOUBLE),
        Temp("Is AMO rozest", QX_BOOL),
        Temp("Vychozi cena", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_OPOTREBENI_ANALYT", 0, AnalytItems, 0, &InitAnalyt);
    return cls;
}
#undef OPOT_COMMON
TQXDataClass &DCOutput()
{
    static TQXDataClass cls("DC_OPOTREBENI_ITEM_V", 0, OutputItems);
    return cls;
}

// Rounding of the percent in the whole-building formulas, e.g. 100 * 1 / 3 gives 33.333. Single
// constructions are rounded to two decimals instead.
double R3(double x)
{
    return RoundToDecimals(x, 3);
}

// Allowed (method, type) pairs; the first pair is the list's default.
struct TPair {
    uint8_t Method, Type;
};
// The first pair of each list has type 0, so falling back to the default also means falling back
// to type 0. Apart from that first place the order doesn't matter, as the search goes by type.
const TPair ListA[] = {{1, 0}, {4, 2}, {8, 1}};
const TPair ListB[] = {{2, 0}, {4, 2}, {8, 1}};
const TPair ListC[] = {{1, 0}, {8, 1}};
const TPair ListD[] = {{2, 0}, {8, 1}};
const TPair ListE[] = {{0, 0}, {5, 3}, {6, 4}, {7, 5}, {8, 1}, {4, 2}};
// A view of one of the constant arrays above, which differ in length. It owns nothing.
struct TList {
    const TPair *Pairs;
    size_t Count;
};
// Takes the count from the array type, so a pair added to a list is counted without a second edit.
template <size_t N> constexpr TList L(const TPair (&p)[N])
{
    return {p, N};
}

// Gives null for a missing list. The loops that use it skip a null element and go on with the next
// one.
TQXDataObject *Element(TQXList *list, uint16_t i)
{
    return list ? ClassCast<TQXDataObject, TQXDataClassObject>(list->GetItem(i)) : nullptr;
}

// The equipment rows by construction and part, read once for all the wear items.
struct TEquipmentKey {
    // Both numbers must match: Index tells apart several parts of the same construction. Row is a
    // borrowed pointer into the equipment list, so the keys are meant for one pass during which
    // that list stays unchanged.
    uint8_t Construction, Index;
    TQXDataObject *Row;
};

const TQXItemRef kConstruction("Konstrukce"), kIndex("Index");

std::vector<TEquipmentKey> EquipmentKeys(TQXList *rows)
{
    std::vector<TEquipmentKey> keys;
    // The test of rows inside the condition makes a missing equipment list give an empty vector.
    // MatchingRow then finds nothing and the analytic rows keep their own volume shares.
    for (uint16_t i = 0; rows && i < rows->GetSize(); ++i)
        if (TQXDataObject *row = Element(rows, i))
            keys.push_back({kConstruction.Byte(*row), kIndex.Byte(*row), row});
    return keys;
}

// The first equipment row of the same construction and part.
TQXDataObject *MatchingRow(const std::vector<TEquipmentKey> &rows, TQXDataObject *element)
{
    // The keys are plain bytes, so the search compares numbers and reads no item by name for each
    // pair of rows. With duplicate keys the earlier equipment row wins.
    const uint8_t k = kConstruction.Byte(*element), index = kIndex.Byte(*element);
    for (const TEquipmentKey &row : rows)
        if (row.Construction == k && row.Index == index)
            return row.Row;
    return nullptr;
}

// The items of a wear record read on every computation, each found by name once per class; the
// construction rows of the analytic method are of another class and have references of their
// own.
namespace wearRecord {
const TQXItemRef Method("Opotrebeni met"), Annex("Priloha opot"), Age("Stari"), Remaining("Dalsi zivotnost"),
    Lifetime("Celkova zivotnost"), LongLived("Konstr dlouhe ziv"), Percent("Opotrebeni");
} // namespace wearRecord
namespace wearRow {
const TQXItemRef Age("Stari"), Remaining("Ziv"), Lifetime("Celk ziv"), Volume("OP"), Percent("Opot");
} // namespace wearRow

const char *const StandardNames[] = {"podstandard", "standard", "nadstandard", "chybějící"_cz};

// Works in two passes. The first gives each construction row its adjusted share in PP and UP; the
// second weights the wear of the rows with PP. They can't be merged, since PP is rescaled over the
// whole list in between.
double Analytic(TQXDataObject *object, TQXDataObject *record)
{
    TQXList *items = record->GetList("Items");
    const std::vector<TEquipmentKey> rows = EquipmentKeys(object ? object->GetList("Vybaveni") : nullptr);
    // In manual mode the volume share in OP is overwritten from the matching equipment row on each
    // computation; otherwise the share held by the construction row stands.
    const bool manual = object && object->GetByte("Manual") == 1;
    const bool unfinished = object && object->GetBool("Is nedostavba");
    record->SetBool("Is AMO rozest", unfinished);
    for (uint16_t i = 0; items && i < items->GetSize(); ++i) {
        TQXDataObject *e = Element(items, i);
        if (e == nullptr)
            continue;
        TQXDataObject *row = MatchingRow(rows, e);
        // An unfinished building takes its share from the completion figure when in manual mode,
        // and skips the coefficients and the equipment share. With OP 12 and Podil 50 the result
        // is 12 * 50 * 0.01 = 6. K and P of the row are left as they were.
        if (unfinished) {
            if (manual && row)
                e->SetDouble("OP", row->GetDouble("Dokončenost"_cz));
            const double pp = RoundToHundredths(e->GetDouble("OP") * e->GetDouble("Podil") * 0.01);
            e->SetDouble("UP", pp);
            e->SetDouble("PP", pp);
            continue;
        }
        if (manual && row)
            e->SetDouble("OP", row->GetDouble("ZP"));
        // u is the adjusted volume share, k the coefficient shown beside it, p the part of the
        // construction in per cent. Example: OP 20, Podil 50 and S3 give u = 10 * 1.54 = 15.4; an
        // equipment share of 50 then halves it to 7.7 and p to 25.
        double u = 0.01 * e->GetDouble("Podil") * e->GetDouble("OP"), k = 1, p = e->GetDouble("Podil");
        if (row) {
            e->SetString("Nazev konstrukce", row->GetString("Název konstrukce"_cz));
            if (row->GetBool("S1")) {
                k = 0.46;
                u *= 0.46;
            }
            if (row->GetBool("S3")) {
                k = 1.54;
                u *= 1.54;
            }
            // The construction gets no weight: with u at 0 its wear adds nothing to the total,
            // whatever its age.
            if (row->GetBool("S4")) {
                k = 0;
                u = 0;
            }
            // 0xFF means that the equipment row holds no share. Without this test it would be
            // taken as 255 % and inflate the weight.
            if (const uint8_t share = row->GetByte("Podil"); share != 0xFF) {
                u = 0.01 * share * u;
                p = 0.01 * share * p;
            }
        }
        e->SetDouble("K", k);
        e->SetDouble("P", RoundToHundredths(p));
        // PP and UP start out equal. Only PP is rescaled below, so UP keeps the share as it was
        // before the rescaling.
        e->SetDouble("PP", RoundToHundredths(u));
        e->SetDouble("UP", RoundToHundredths(u));
    }
    // After this the weights sum to 100 and the total below is a weighted average. Two rows of 60
    // become 50 and 50; without the step, rows worn 40 % each would give 48 % instead of 40 %.
    NormalizeShares(items, "PP", 2);
    double sp = 0, total = 0;
    for (uint16_t i = 0; items && i < items->GetSize(); ++i) {
        TQXDataObject *e = Element(items, i);
        if (e == nullptr)
            continue;
        sp += e->GetDouble("UP");
        // The element method reads the row's own age and lifetime, or its typed percent when one
        // of them is missing. It doesn't come back into Analytic, so the recursion ends here.
        const double w = RoundToHundredths(ComputeOpotrebeni(nullptr, e, OPOT_ELEMENT));
        e->SetDouble("Opot", w);
        // Percent points this row adds to the building: wear 40 with weight 12.5 gives 5. Four
        // decimals keep the rounding error of many small rows out of the sum.
        const double c = RoundToDecimals(w * e->GetDouble("PP") * 0.01, 4);
        e->SetDouble("Item opot", c);
        total += c;
    }
    // The sum of the shares before rescaling, so it may differ from 100, e.g. 120 when many
    // constructions are above standard.
    record->SetDouble("SP", sp);
    record->SetDouble("Opotrebeni", total);
    return total;
}

// The lifetime completion rules; false when an item they need has no value.
bool Complete(TQXDataObject *r, uint8_t field, const char *age, const char *rest, const char *total,
              bool yearRules, int32_t year, bool keepRemaining)
{
    uint16_t a = r->GetWord(age), rem = r->GetWord(rest), t = r->GetWord(total);
    switch (field) {
    case 6: {
        if (!yearRules)
            return true;
        const uint16_t built = r->GetWord("Rok v");
        if (built == NONE)
            return false;
        // A building year after the valuation year gives age 0; a plain subtraction would wrap
        // round to a huge Word.
        a = built < year ? static_cast<uint16_t>(year - built) : 0;
        r->SetWord(age, a);
        [[fallthrough]];
    }
    case 0:
        if (a == NONE)
            return false;
        // The year follows an edited age: age 30 in year 2020 gives 1990. After an edited year
        // (field 6) this is skipped, since the year was the input.
        if (yearRules && field == 0)
            r->SetWord("Rok v", static_cast<uint16_t>(year - a));
        // A known total normally wins and the remaining lifetime is derived: age 30 of 80 leaves
        // 50. An age of 90 raises the total to 90 and leaves 0, which keeps the subtraction from
        // wrapping. With keepRemaining and a known remaining lifetime, the total is recomputed
        // instead.
        if (t != NONE && !(keepRemaining && rem != NONE)) {
            if (a > t)
                r->SetWord(total, t = a);
            r->SetWord(rest, static_cast<uint16_t>(t - a));
        } else if (rem == NONE) {
            return false;
        } else {
            r->SetWord(total, static_cast<uint16_t>(a + rem));
        }
        return true;
    case 1:
        if (rem == NONE)
            return false;
        // A known age is kept and the total follows: 30 + 50 = 80. Without an age the total is
        // used, raised first if the remaining lifetime exceeds it, so that the age can't fall
        // below 0.
        if (a != NONE) {
            r->SetWord(total, static_cast<uint16_t>(a + rem));
        } else if (t == NONE) {
            return false;
        } else {
            if (rem > t)
                r->SetWord(total, t = rem);
            r->SetWord(age, static_cast<uint16_t>(t - rem));
        }
        return true;
    case 2:
        if (t == NONE)
            return false;
        // Here the total was edited, so it stands and the other values are cut to fit: total 60
        // with age 70 gives age 60 and remaining 0. Age takes precedence over the remaining
        // lifetime when both are known.
        if (a != NONE) {
            if (a > t)
                r->SetWord(age, a = t);
            r->SetWord(rest, static_cast<uint16_t>(t - a));
        } else if (rem != NONE) {
            if (rem > t)
                r->SetWord(rest, rem = t);
            r->SetWord(age, static_cast<uint16_t>(t - rem));
        } else {
            return false;
        }
        return true;
    default:
        return true;
    }
}

} // namespace

void RegisterOpotrebeniClasses()
{
    for (TQXDataClass *cls : {&DCAnalytika(), &DCBase(), &DCAnalyt(), &DCOutput()})
        TQXDataClass::RegisterDataClass(cls);
}

TQXDataClass *GetOpotrebeniBaseClass()
{
    return &DCBase();
}
TQXDataClass *GetOpotrebeniAnalytClass()
{
    return &DCAnalyt();
}
TQXDataClass *GetAnalytikaItemClass()
{
    return &DCAnalytika();
}

uint8_t SelectOpotrebeniMethod(uint8_t D, uint8_t type, uint8_t category, TQXDataObject *record)
{
    // Set before the list is chosen, so the record gets its annex number also for a category that
    // ends in the default branch.
    if (record)
        wearRecord::Annex.SetByte(*record, IsVyhlaskaAtLeast(D, 13) ? 15 : 14);
    TList list{nullptr, 0};
    if (IsSubmethodologyVyhlaska(D) || IsVyhlaska32To36(D)) {
        list = L(ListE);
    } else {
        // Column 0 holds the decrees before 4, column 1 those up to 5, column 2 the later ones.
        // Only categories 4 and 9 tell columns 1 and 2 apart.
        const int column = IsVyhlaskaBefore(D, 4) ? 0 : IsVyhlaskaAtMost(D, 5) ? 1 : 2;
        switch (category) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 101:
        case 102:
        case 103:
        case 104:
        case 105:
        case 106:
            list = column == 0 ? L(ListA) : L(ListB);
            break;
        case 4:
        case 9:
            list = column == 0 ? L(ListC) : column == 1 ? L(ListD) : L(ListB);
            break;
        case 5:
        case 11:
            list = L(ListD);
            break;
        case 6:
        case 7:
        case 8:
        case 10:
        case 12:
        case 13:
            list = column == 0 ? L(ListC) : L(ListD);
            break;
        default:
            return OPOT_LINEAR;
        }
    }
    // A type that the list lacks is replaced by the default, and the record is corrected to match.
    // Type 2 for category 4 in column 0 isn't in ListC, so method 1 is returned and the type
    // becomes 0.
    for (size_t i = 0; i < list.Count; ++i)
        if (list.Pairs[i].Type == type)
            return list.Pairs[i].Method;
    if (record)
        record->SetByte("Opotrebeni typ", list.Pairs[0].Type);
    return list.Pairs[0].Method;
}

uint8_t LinearMethodCode(uint8_t decreeByte)
{
    if (IsVyhlaska32To36(decreeByte))
        return OPOT_LINEAR;
    return IsVyhlaskaAtMost(decreeByte, 3) ? OPOT_LINEAR_80 : OPOT_LINEAR_85;
}

// Maps a position in the offered choice to a method, with -1 for a position not offered. Mode 1
// has the linear method and the estimate, 2 adds the analytic one, 3 adds the three curves
// instead, 4 has both. Mode 5 gives a linear method whatever the variant.
int OpotrebeniVariantMethod(int offerMode, uint8_t decreeByte, int variant)
{
    if (offerMode == 5)
        return IsVyhlaska32To36(decreeByte) ? OPOT_LINEAR : OPOT_LINEAR_85;
    if (offerMode < 1 || offerMode > 4)
        return -1;
    const bool analytic = offerMode == 2 || offerMode == 4, shapes = offerMode >= 3;
    switch (variant) {
    case 0:
        return LinearMethodCode(decreeByte);
    case 1:
        return OPOT_ESTIMATE;
    case 2:
        return analytic ? OPOT_ANALYTIC : -1;
    case 3:
        return shapes ? OPOT_SEMIQUADRATIC : -1;
    case 4:
        return shapes ? OPOT_QUADRATIC : -1;
    case 5:
        return shapes ? OPOT_CUBIC : -1;
    default:
        return -1;
    }
}

// Returns false when the method isn't handled here or a needed lifetime is missing; percent is
// then untouched. For an estimate it returns true, also without touching percent, because the
// lifetimes don't determine the estimated value.
bool UpdateOpotrebeniLifetime(TQXDataObject *record, uint8_t method, uint8_t field, double &percent,
                              int32_t year, bool keepRemaining)
{
    if (method == OPOT_NONE || method == OPOT_ANALYTIC || method > OPOT_ELEMENT)
        return false;
    if (method == OPOT_ELEMENT) {
        // The percent itself was typed. The lifetimes are cleared because ComputeOpotrebeni would
        // otherwise recompute "Opot" from them and overwrite the typed figure.
        if (field == 5) {
            record->SetWord("Ziv", NONE);
            record->SetWord("Celk ziv", NONE);
            const double w = record->GetDouble("Opot");
            percent = w;
            return true;
        }
        if (!Complete(record, field, "Stari", "Ziv", "Celk ziv", false, year, keepRemaining))
            return false;
    } else if (method != OPOT_CUBIC) {
        const char *pos = nullptr, *message = nullptr;
        double built = Evaluate(record->GetString("Rok").ToCharPtr(), pos, message);
        if (!HasValue(built))
            built = 0;
        built = std::trunc(built);
        // a year the Word item cannot hold (a negative or huge number typed) is no year
        const bool isYear = message == nullptr && built >= 0 && built < NONE;
        // With NONE stored here, an edit of the year makes Complete return false. An edit of the
        // age replaces this year by the one derived from the age.
        record->SetWord("Rok v", isYear ? static_cast<uint16_t>(built) : NONE);
        if (!Complete(record, field, "Stari", "Dalsi zivotnost", "Celkova zivotnost", true, year, keepRemaining))
            return false;
        if (method == OPOT_ESTIMATE)
            return true;
    }
    percent = ComputeOpotrebeni(nullptr, record, method);
    return true;
}

// Findings go into the list; the return value is 0 in every case. For the analytic method the
// check also writes the type letter into the rows it passes.
int CheckOpotrebeni(TQXDataObject *record, TQXConsistList &list, uint8_t D)
{
    const TQXItemView r(*record);
    const uint8_t method = r.Byte(wearRecord::Method);
    const auto common = [&] {
        if (r.Word(wearRecord::Remaining) == NONE)
            list.AddError("Chybí uvedena další předpokládaná životnost objektu"_cz, "Dalsi zivotnost");
        if (r.Word(wearRecord::Age) == NONE)
            list.AddError("Chybí uvedeno stáří objektu"_cz, "Stari");
    };
    // A construction with a volume share under 0.005 carries no weight, so a missing wear percent
    // is accepted there.
    const auto element = [&](TQXDataObject *e) {
        if (wearRow::Volume.Double(*e) >= 0.005 && !HasValue(wearRow::Percent.Double(*e)))
            list.AddError("Není uvedeno opotřebení konstrukce"_cz, "Opot");
    };
    switch (method) {
    case OPOT_LINEAR:
    case OPOT_LINEAR_80:
    case OPOT_LINEAR_85:
    case OPOT_SEMIQUADRATIC:
    case OPOT_QUADRATIC:
        if (r.Word(wearRecord::Lifetime) == NONE)
            list.AddError("Chybí uvedena celková předpokládaná životnost objektu"_cz, "Celkova zivotnost");
        common();
        break;
    case OPOT_CUBIC:
        if (!HasValue(r.Double(wearRecord::LongLived)))
            list.AddError("Chybí uvedeno opotřebení prvků s dlouhodobou životností"_cz, "Konstr dlouhe ziv");
        common();
        break;
    case OPOT_ESTIMATE:
        if (!HasValue(r.Double(wearRecord::Percent)))
            list.AddError("Chybí uvedeno opotřebení objektu"_cz, "Opotrebeni");
        if (IsPlainVyhlaska(D))
            list.AddWarning("V administrativním ocenění nelze určovat opotřebení odborným odhadem"_cz,
                            "Opotrebeni met");
        break;
    case OPOT_ELEMENT:
        element(record);
        break;
    case OPOT_ANALYTIC: {
        // Indexed by "Typ"; the range test before its use keeps a larger type from reading past
        // the four letters.
        static const char *const letters[] = {"P", "S", "N", "C"};
        TQXList *items = record->GetList("Items");
        bool open = false;
        uint8_t k = 0, typ = 0, index = 0;
        double sum = 0;
        for (uint16_t i = 0; items && i < items->GetSize(); ++i) {
            TQXDataObject *e = Element(items, i);
            if (e == nullptr)
                continue;
            const uint8_t t = e->GetByte("Typ");
            if (t < 4)
                e->SetString("Typ konstrukce", letters[t]);
            // Missing constructions and those without volume are passed over before the grouping,
            // so they neither need shares nor split a group that they stand in.
            if (t == 3)
                continue;
            if (std::fabs(e->GetDouble("OP")) < 0.005) {
                e->SetString("Typ konstrukce", "X");
                continue;
            }
            element(e);
            const uint8_t ek = e->GetByte("Konstrukce"), ei = e->GetByte("Index");
            // Rows count as parts of one construction while number, type and index repeat in
            // consecutive rows. Parts of 60 and 40 pass; 60 and 30 give 90 and an error. Parts
            // separated by another counted construction are summed as separate groups, so the row
            // order matters.
            if (open && ek == k && t == typ && ei == index) {
                sum += e->GetDouble("Podil");
                continue;
            }
            if (open && std::fabs(sum - 100) > 0.005) {
                const TQXString text =
                    Utf8ToQX("Součet objemových podílů konstrukce č. " + std::to_string(k + 1) + " ") +
                    (typ < 4 ? StandardNames[typ] : "") + Utf8ToQX(" je ") + FormatFloat(sum, 2, false) +
                    Utf8ToQX(" % a musí být 100.00 %");
                list.AddError(text, "Items");
            }
            open = true;
            k = ek;
            typ = t;
            index = ei;
            sum = e->GetDouble("Podil");
        }
        // The loop checks a group when the next one starts, so the last group has to be checked
        // here. A list with no counted row ends up here too and gives an error.
        if (std::fabs(sum - 100) > 0.005 || !open) {
            const TQXString text =
                Utf8ToQX("Součet objemových podílů konstrukce č. " + std::to_string(k + 1) + " je ") +
                FormatFloat(sum, 2, false) + Utf8ToQX(" % a musí být 100.00 %");
            list.AddError(text, "Items");
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

// The method argument decides the formula, not the method item of the record; MakeOpotrebeniOutput
// relies on this to get an uncapped figure. Without a record, the one of the object is used, and 0
// is returned if there is none.
double ComputeOpotrebeni(TQXDataObject *object, TQXDataObject *record, uint8_t method)
{
    if (record == nullptr)
        record = object ? object->GetDataObject("Opotrebeni") : nullptr;
    if (record == nullptr)
        return 0;
    const bool element = method == OPOT_ELEMENT;
    const TQXItemView held(*record);
    const uint16_t aw = held.Word(element ? wearRow::Age : wearRecord::Age);
    const uint16_t tw = held.Word(element ? wearRow::Lifetime : wearRecord::Lifetime);
    const uint16_t rw = held.Word(element ? wearRow::Remaining : wearRecord::Remaining);
    const double a = aw, T = tw, r = rw;
    // Guards the divisions by T: a total lifetime of 0 counts as fully worn, 100 %.
    const bool small = T <= 0.005;
    double p = 0;
    switch (method) {
    case OPOT_LINEAR:
    case OPOT_LINEAR_80:
    case OPOT_LINEAR_85:
        p = small ? 100 : R3(100 * a / T);
        // The record gets the uncapped percent, the caller the capped one: age 90 of 100 stores 90
        // and returns 85 for OPOT_LINEAR_85.
        held.SetDouble(wearRecord::Percent, p);
        if (method == OPOT_LINEAR_80)
            return std::min(p, 80.0);
        return method == OPOT_LINEAR_85 ? std::min(p, 85.0) : p;
    case OPOT_SEMIQUADRATIC:
        // The mean of the linear and the quadratic wear: age 40 of 80 gives 50 * (0.5 + 0.25) =
        // 37.5, where the quadratic formula below gives 25.
        p = small ? 100 : R3(50 * (a / T + a * a / (T * T)));
        break;
    case OPOT_QUADRATIC:
        p = small ? 100 : R3(100 * a * a / (T * T));
        break;
    case OPOT_CUBIC: {
        const double K = held.Double(wearRecord::LongLived);
        double t2 = 0;
        // t2 is the lifetime that the age is divided by, and K the percent of long-lived parts.
        // Age 60, remaining 40, K 20: 0.2 * 30 + 60 = 66, so 90.909 %. The other branch, with age
        // 40, remaining 60, K 50: 64000 / 7200 is cut to 8, 60 + 8 - 40 = 28, 0.5 * 28 + 40 = 54,
        // so 74.074 %.
        if (r < a) {
            t2 = std::trunc(K * 0.01 * (a * 0.5) + a);
        } else if (r <= 0.005) {
            p = 100;
            break;
        } else {
            t2 = std::trunc(a * a * a / (2 * r * r));
            t2 = r + t2 - a;
            t2 = std::trunc(K * 0.01 * t2 + a);
        }
        p = t2 <= 0.005 ? 100 : R3(100 * a / t2);
        break;
    }
    case OPOT_ESTIMATE:
        return held.Double(wearRecord::Percent);
    case OPOT_ELEMENT: {
        // Without an age or a total there is nothing to divide, so the percent already in the row
        // is used, or 0 if it has no value. NONE must be caught here, or 65535 would enter the
        // formula as years.
        if (tw == NONE || aw == NONE) {
            const double w = held.Double(wearRow::Percent);
            return HasValue(w) ? w : 0;
        }
        p = tw == 0 ? 100 : RoundToHundredths(100 * a / T);
        held.SetDouble(wearRow::Percent, p);
        return p;
    }
    case OPOT_NONE:
        return NaNValue;
    case OPOT_ANALYTIC:
        // Returns at once, since Analytic stores the total in the record itself.
        return Analytic(object, record);
    default:
        return 0;
    }
    held.SetDouble(wearRecord::Percent, p);
    return p;
}

// Turns the record into the flags and the price deduction for the reports. An object without a
// wear record still gets an output object, with nothing set in it.
TQXDataObject *MakeOpotrebeniOutput(TQXDataObject *object)
{
    auto *out = TQXDataClassObject::CreateDCO(&DCOutput());
    TQXDataObject *record = object->GetDataObject("Opotrebeni");
    if (record == nullptr)
        return out;
    const uint8_t m = record->GetByte("Opotrebeni met");
    double c = 0;
    switch (m) {
    case OPOT_LINEAR:
        out->SetBool("Is linearni", true);
        c = record->GetDouble("Opotrebeni");
        break;
    case OPOT_LINEAR_80:
    case OPOT_LINEAR_85: {
        const double cap = m == OPOT_LINEAR_80 ? 80 : 85;
        out->SetBool("Is linearni", true);
        out->SetByte("Max OP", static_cast<uint8_t>(cap));
        // Read before the call below, which overwrites "Opotrebeni" with the uncapped linear
        // percent. With age 90 of 100 and a cap of 85 the call gives 90, so the output is marked
        // as limited and 85 is used.
        const double v = record->GetDouble("Opotrebeni");
        if (ComputeOpotrebeni(nullptr, record, OPOT_LINEAR) > cap) {
            out->SetBool("Is omezeno", true);
            c = cap;
        } else {
            c = v;
        }
        break;
    }
    case OPOT_NONE:
    case OPOT_ANALYTIC:
        out->SetBool("Is analyticka", true);
        c = record->GetDouble("Opotrebeni");
        break;
    case OPOT_SEMIQUADRATIC:
        out->SetBool("Is semikvadraticka", true);
        c = record->GetDouble("Opotrebeni");
        break;
    case OPOT_QUADRATIC:
        out->SetBool("Is kvadraticka", true);
        c = record->GetDouble("Opotrebeni");
        break;
    case OPOT_ESTIMATE:
        out->SetBool("Is odhad", true);
        c = record->GetDouble("Opotrebeni");
        break;
    case OPOT_CUBIC:
        out->SetBool("Is kubicka", true);
        // The same comparison by which ComputeOpotrebeni picks its cubic branch, so the report can
        // show the formula that was applied.
        out->SetBool("Is vetsi", record->GetWord("Dalsi zivotnost") < record->GetWord("Stari"));
        c = record->GetDouble("Opotrebeni");
        break;
    default:
        break;
    }
    // The amount taken for wear: a base price of 1000000 at 37.5 % gives 375000. A method without
    // a case above leaves c at 0 and so gives no deduction.
    out->SetDouble("Uprava ceny", RoundToCents(record->GetDouble("Vychozi cena") * c * 0.01));
    return out;
}
