/*
 * Finds the KP coefficient of a valued object: a table value picked by municipality, decree
 * edition and column, then adjusted by a percentage correction held within the edition's bounds.
 * ComputeKP takes the column from the object's own kind, unless the object is marked as an
 * accessory from edition 11 on. An accessory gets the lowest KP of its selected columns or the KP
 * of a main building searched for among the review's objects. The coefficient is returned, the KP
 * before correction and the flag go out by reference, and the applied correction or the chosen
 * object's UID is kept in the method's KP record.
 */
#include "KP.h"

#include "Ki.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "Round.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

#include <cmath>
#include <limits>

namespace
{

DataItem KpItems[] = {
    Stored("No automaticky KP", QX_BOOL),
    Stored("Is korekce KP", QX_BOOL),
    Stored("Is prislusenstvi", QX_BOOL),
    Stored("Map KP", QX_DWORD),
    Described(Stored("Korekce KP", QX_DOUBLE), "Zadaná korekce objektu"_cz),
    Described(Stored("Korekce", QX_DOUBLE), "Korekce s kterou se počítá - zadaná nebo globální"_cz),
    Stored("Sel Ki", QX_DWORD),
    Stored("Val Ki", QX_DOUBLE),
    Stored("Zduvodneni", QX_RICHTEXT),
    Stored("UID", QX_DWORD),
    Described(Temp("CZCC str", QX_STRING), "Kód CZCC"_cz),
    {},
};

// A "Map KP" of 0 selects no column, which GetMinKpOfColumns answers with column 10.
void InitKp(TQXDataObject *o)
{
    o->SetDouble("Korekce KP", 0.0);
    o->SetDouble("Korekce", 0.0);
    o->SetDword("Sel Ki", 463999000);
    o->SetDword("Map KP", 0);
}

// Built on first use; registration and GetKpClass share this one instance.
TQXDataClass &DCKp()
{
    static TQXDataClass cls("DC_KP", 0, KpItems, 0, &InitKp);
    return cls;
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The value table and the column table are both read through this edition, so a column number and
// the value it points to belong together.
uint8_t KpEdition(uint8_t D)
{
    return EditionIn(D, 3, 15, 16);
}

// The correction an object's own KP record, its part or the document gives.
double CorrectionSource(TQXMethod *method)
{
    TQXDataObject &data = method->Data;
    if (data.GetBool("KP.Is korekce KP"))
        return data.GetDouble("KP.Korekce KP");
    if (IsDividedReview(method)) {
        TQXDataObject *part = ObjectPartData(method);
        // An object of a divided document that has no part gets no correction; the document's own
        // is not used in its place.
        return part ? part->GetDouble("Korekce KP") : 0.0;
    }
    return method->Review ? method->Review->Data.GetDouble("Korekce KP") : 0.0;
}

// The document's or, in a divided document, the part's own correction (none without part).
double PartCorrection(TQXMethod *method)
{
    // The review is used without a null test: ComputeMainObjectKP has already returned when there
    // is none.
    if (!IsDividedReview(method))
        return method->Review->Data.GetDouble("Korekce KP");
    TQXDataObject *part = ObjectPartData(method);
    return part ? part->GetDouble("Korekce KP") : NaN;
}

double Corrected(double c, double kp)
{
    // A correction of 7 on a KP of 1.237 gives 1.07 x 1.237 = 1.32359, rounded to 1.3236.
    return RoundToDecimals((c * 0.01 + 1) * kp, 4);
}

// Columns that can rank below the others in ComputeMainObjectKP, where they may lose even with a
// lower KP.
bool IsFamilyColumn(uint8_t c)
{
    return c == 9 || c == 10;
}

} // namespace

void RegisterKpClass()
{
    TQXDataClass::RegisterDataClass(&DCKp());
}

TQXDataClass *GetKpClass()
{
    return &DCKp();
}

const std::vector<TKpRow> &GetKpTable(uint8_t D)
{
    return DecreeTables().Kp.For(KpEdition(D));
}

double GetKpValue(int32_t key, uint8_t D, uint8_t column)
{
    const TDecreeTables &tables = DecreeTables();
    const uint8_t e = KpEdition(D);
    const auto &groups = tables.Kp.Groups();
    for (size_t g = 0; g < groups.size(); ++g) {
        if (e < groups[g].From || e > groups[g].To)
            continue;
        // KpIndex runs parallel to the groups: entry g maps a municipality key to a row number of
        // group g, so both must be kept in the same order.
        const auto found = tables.KpIndex[g].find(key);
        // An unknown municipality or a column beyond 13 gives the neutral 1.0. The column must be
        // tested here, before it serves as a subscript.
        if (found == tables.KpIndex[g].end() || column > 13)
            return 1.0;
        // The table holds thousandths: 1250 reads as 1.25.
        return groups[g].Rows[found->second].Kp[column] * 0.001;
    }
    return 1.0;
}

int32_t GetKpMunicipalityKey(const TQXMethod *method)
{
    if (method == nullptr || method->Review == nullptr)
        return 0;
    if (!IsDividedReview(method))
        return static_cast<int32_t>(method->Review->Data.GetDword("Kód obce"_cz));
    const uint32_t index = method->Object ? method->Object->Data.GetDword("Part index") : 0xFFFFFFFFu;
    // 0xFFFFFFFF marks an object assigned to no part. Its key is -1, distinct from the 0 for a
    // missing review or a part that is not found.
    if (index == 0xFFFFFFFFu)
        return -1;
    TQXDataObject *part = ObjectPartData(method);
    return part ? static_cast<int32_t>(part->GetDword("Kód obce"_cz)) : 0;
}

double GetKpOfColumn(const TQXMethod *method, uint8_t column)
{
    return GetKpValue(GetKpMunicipalityKey(method), GetVyhlaskaOfMethod(method), column);
}

uint8_t GetKpColumn(uint8_t D, uint32_t kind, uint32_t subtype)
{
    for (const TKpColumnRow &row : DecreeTables().KpColumns.For(KpEdition(D))) {
        // The first matching row with a usable column decides, so the order of the rows matters; a
        // row with Subtype 255 matches whatever subtype is asked for.
        if (row.Kind != kind || (row.Subtype != 255 && row.Subtype != subtype))
            continue;
        if (row.Column != 100)
            return row.Column;
        // Column 100 refers the search to a base kind with the same subtype, for example 104 to
        // kind 0. The base kinds 0 to 2 are not referred again, so the recursion goes one level
        // deep.
        if (kind == 101 || kind == 104)
            return GetKpColumn(D, 0, subtype);
        if (kind == 102 || kind == 105)
            return GetKpColumn(D, 1, subtype);
        if (kind == 103 || kind == 106)
            return GetKpColumn(D, 2, subtype);
    }
    return 10;
}

double GetMinKpOfColumns(const TQXMethod *method, uint8_t D, uint32_t mask)
{
    const uint8_t count = IsVyhlaskaBetween(D, 5, 15) ? 13 : 12;
    double m = 100;
    // Bit i + 1 stands for column i and bit 0 is not read: a mask of 6 compares columns 0 and 1.
    for (uint8_t i = 0; i < count; ++i)
        if (mask & (1u << (i + 1)))
            m = std::min(m, GetKpOfColumn(method, i));
    // An m still at its starting 100 means that no column was selected; column 10 then supplies
    // the KP.
    return m > 10 ? GetKpOfColumn(method, 10) : m;
}

double ClampKpCorrection(uint8_t D, double c)
{
    // A correction without a value counts as 0, since the sources may hand over NaN when there is
    // no part.
    if (!HasValue(c))
        c = 0;
    double bound = 0;
    if (IsVyhlaskaBetween(D, 6, 7))
        bound = 10;
    else if (IsVyhlaskaBetween(D, 8, 9))
        bound = 15;
    else if (IsVyhlaskaEqual(D, 10))
        bound = 20;
    else if (IsVyhlaskaBetween(D, 11, 15))
        bound = 25;
    else if (IsVyhlaskaEqual(D, 16))
        bound = 30;
    else
        return c;
    // The bound holds in both directions: in edition 9 a correction of 18 becomes 15 and -18
    // becomes -15.
    return c < -bound ? -bound : c > bound ? bound : c;
}

// The thresholds follow the rules as written: an object's own KP takes a correction above
// 0.05 %, the KP taken from a main building one above 0.01 %. In the main-building pass the
// corrected formula is applied to every candidate (a correction of 0.01 % or less still passes
// through the four-place rounding) while the flag and the KP before correction are set only
// above 0.01 %; in the fallback without main building the formula is applied only above 0.01 %.
double ComputeKP(TQXMethod *method, uint32_t kind, uint32_t subtype, bool &corrected, double &kpBefore)
{
    corrected = false;
    const uint8_t D = GetVyhlaskaOfMethod(method);
    // Returns before the object's own column is looked up, so an accessory's own kind has no say.
    // The null for Ki also makes ComputeMainObjectKP take the plain minimum of the candidates.
    if (IsVyhlaskaAtLeast(D, 11) && method->Data.GetBool("KP.Is prislusenstvi"))
        return ComputeAccessoryKP(method, kpBefore, corrected, nullptr);
    double kp = GetKpOfColumn(method, GetKpColumn(D, kind, subtype));
    kpBefore = kp;
    if (IsVyhlaskaAtLeast(D, 6)) {
        const double c = ClampKpCorrection(D, CorrectionSource(method));
        if (std::fabs(c) > 0.05) {
            kp = Corrected(c, kp);
            method->Data.SetDouble("KP.Korekce", c);
            corrected = true;
        }
    }
    return kp;
}

double ComputeAccessoryKP(TQXMethod *method, double &kpBefore, bool &corrected, double *ki)
{
    TQXDataObject &data = method->Data;
    if (!data.GetBool("KP.No automaticky KP"))
        return ComputeMainObjectKP(method, kpBefore, corrected, ki);
    const uint8_t D = GetVyhlaskaOfMethod(method);
    double kp = GetMinKpOfColumns(method, D, data.GetDword("KP.Map KP"));
    kpBefore = kp;
    corrected = false;
    // Selected columns take a correction from edition 8 on, whereas an object's own column takes
    // it from edition 6.
    if (IsVyhlaskaAtLeast(D, 8)) {
        const double c = ClampKpCorrection(D, CorrectionSource(method));
        if (std::fabs(c) > 0.05) {
            kp = Corrected(c, kp);
            data.SetDouble("KP.Korekce", c);
            corrected = true;
        }
    }
    // No Ki is computed for selected columns; the one stored in the record is handed back.
    if (ki)
        *ki = data.GetDouble("KP.Val Ki");
    return kp;
}

double ComputeMainObjectKP(TQXMethod *method, double &kpBefore, bool &corrected, double *ki)
{
    TQXReview *review = method ? method->Review : nullptr;
    // Without a review the neutral 1.0 is returned and the output parameters keep what the caller
    // put in them.
    if (review == nullptr)
        return 1.0;
    // Rank of the best candidate so far: Weak means only columns 9 or 10 have been met, Proper
    // that another column has. When ranking applies, the first proper candidate replaces a weak
    // one even with a higher KP: weak 0.9, then proper 1.2 gives 1.2; a later weak 0.8 is skipped,
    // a later proper 1.1 wins.
    enum { None, Proper, Weak } state = None;
    const uint8_t D = GetVyhlaskaOfMethod(method);
    const bool divided = IsDividedReview(method);
    // 100 stands for nothing chosen yet, so any ordinary KP is lower; the test against 10 after
    // the loop relies on it.
    double result = 100, chosenKi = NaN;
    uint32_t chosenUid = 0xFFFFFFFFu;
    bool accessorySeen = false;
    const uint32_t P = review->Data.GetByte("Druh casti") != 0 && method->Object
                           ? method->Object->Data.GetDword("Part index")
                           : 0;
    for (uint16_t i = 0; i < review->GetObjectCount(); ++i) {
        TQXObject *object = review->GetObject(i);
        TQXMSection *section = object ? object->Section : nullptr;
        // An object not linked to its section yet is resolved by section id, otherwise it would
        // drop out of the search.
        if (section == nullptr && object && review->Methodology)
            section = review->Methodology->FindSection(object->Data.GetString("Section id").ToCharPtr());
        if (section == nullptr || !(section->GroupCode == "SG_OBJEKTY"))
            continue;
        if (divided && object->Data.GetDword("Part index") != P)
            continue;
        TQXMethod *N = nullptr;
        // Each object offers at most one candidate, the first method that passes; Variant must be
        // set because its Kind is read below.
        for (uint16_t m = 0; m < object->GetMethodCount() && N == nullptr; ++m) {
            TQXMethod *candidate = object->GetMethod(m);
            const TQXMethodDesc *desc = candidate ? candidate->Descriptor : nullptr;
            if (desc && desc->DecreeMethod && desc->DecreeMethod->ShortId == 0 &&
                IsPlainVyhlaska(desc->DecreeIndex) && candidate->Variant)
                N = candidate;
        }
        if (N == nullptr)
            continue;
        const uint16_t kind = N->Variant->Kind;
        const bool mainKind = kind <= 4 || (kind >= 7 && kind <= 12) || kind == 16;
        // An object that is itself an accessory cannot serve as the main building. This also keeps
        // the method being computed from choosing itself.
        if (mainKind && IsVyhlaskaAtLeast(D, 11) && N->Data.GetBool("KP.Is prislusenstvi")) {
            accessorySeen = true;
            continue;
        }
        uint8_t c = 0;
        uint8_t classKind = 0;
        uint32_t sub = 0, sub2 = 0;
        const uint32_t typ = N->Data.GetDword("Typ");
        switch (kind) {
        case 0:
            c = GetKpColumn(D, 0, typ);
            classKind = SKP_KIND_BUILDING;
            sub = typ;
            break;
        case 1:
            c = GetKpColumn(D, 1, typ);
            classKind = SKP_KIND_HALL;
            sub = typ;
            break;
        case 2:
            if (N->Data.GetByte("MainTyp") != 0) {
                accessorySeen = true;
                continue;
            }
            c = GetKpColumn(D, 5, 0);
            classKind = SKP_KIND_ENGINEERING;
            // The stored numbers count from 1 and the Ki lookup gets them from 0: 3 becomes 2,
            // while an unset 0 wraps to 0xFFFFFFFF.
            sub = static_cast<uint32_t>(int64_t(N->Data.GetByte("Typ")) - 1);
            sub2 = static_cast<uint32_t>(int64_t(N->Data.GetByte("Objekt")) - 1);
            break;
        case 3:
            c = GetKpColumn(D, 2, 0);
            classKind = SKP_KIND_HOUSE;
            break;
        case 4:
            c = GetKpColumn(D, 3, 0);
            classKind = SKP_KIND_COTTAGE;
            break;
        case 5:
        case 13:
        case 15:
            accessorySeen = true;
            continue;
        case 6:
            // Kind 6 competes as a main building only before edition 8; later it is passed over
            // without counting as an accessory.
            if (!IsVyhlaskaBefore(D, 8))
                continue;
            c = GetKpColumn(D, 4, 0);
            classKind = SKP_KIND_GARAGE;
            break;
        case 7:
            c = GetKpColumn(D, 101, typ);
            classKind = SKP_KIND_BUILDING;
            sub = typ;
            break;
        case 8:
            c = GetKpColumn(D, 102, typ);
            classKind = SKP_KIND_HALL;
            sub = typ;
            break;
        case 9:
            c = GetKpColumn(D, 103, 0);
            classKind = SKP_KIND_HOUSE;
            break;
        case 10:
            c = GetKpColumn(D, 104, typ);
            classKind = SKP_KIND_BUILDING;
            sub = typ;
            break;
        case 11:
            c = GetKpColumn(D, 105, typ);
            classKind = SKP_KIND_HALL;
            sub = typ;
            break;
        case 12:
            c = GetKpColumn(D, 106, 0);
            classKind = SKP_KIND_HOUSE;
            break;
        case 16:
            c = GetKpColumn(D, 6, 0);
            classKind = SKP_KIND_CEMETERY;
            break;
        default:
            continue;
        }
        bool f = false;
        double o = 0;
        if (IsVyhlaskaAtLeast(D, 6)) {
            // With no Ki wanted, starting as Proper switches the ranking off from edition 6 on:
            // columns 9 and 10 are not skipped and the lowest KP wins.
            if (ki == nullptr)
                state = Proper;
            else if (IsFamilyColumn(c) && state == Proper)
                continue;
            // The column comes from the candidate, but municipality and edition come from the
            // method being computed.
            o = GetKpOfColumn(method, c);
            TQXDataObject &n = N->Data;
            double source = NaN;
            // The correction is the candidate's own, then the document's or the part's, not the
            // one in the accessory's record.
            if (n.GetBool("KP.Is korekce KP"))
                source = n.GetDouble("KP.Korekce KP");
            else if (!divided)
                source = review->Data.GetDouble("Korekce KP");
            else if (TQXPart *part = P == 0xFFFFFFFFu ? nullptr : review->FindPart(P))
                source = part->Data.GetDouble("Korekce KP");
            const double cc = ClampKpCorrection(D, source);
            if (std::fabs(cc) > 0.01) {
                f = true;
                kpBefore = o;
            }
            o = Corrected(cc, o);
        } else {
            if (IsFamilyColumn(c) && state == Proper)
                continue;
            o = GetKpOfColumn(method, c);
        }
        const double k = ki ? ComputeKi(N, classKind, sub, sub2) : NaN;
        // The first proper candidate is taken without comparing; after it, only a lower KP
        // replaces the choice, together with its Ki, flag and UID.
        if (!IsFamilyColumn(c) && state != Proper) {
            result = o;
            chosenKi = k;
            state = Proper;
            corrected = f;
            chosenUid = object->Data.GetDword("UID");
        } else if (o < result) {
            result = o;
            chosenKi = k;
            corrected = f;
            chosenUid = object->Data.GetDword("UID");
            if (IsFamilyColumn(c))
                state = Weak;
        }
    }
    if (result > 10) {
        // No candidate was chosen. Editions 6 to 10 then use column 8 if no Ki is wanted or an
        // accessory was met, and column 10 in the remaining cases.
        const uint8_t column = IsVyhlaskaBetween(D, 6, 10) && (ki == nullptr || accessorySeen) ? 8 : 10;
        result = GetKpOfColumn(method, column);
        const double cc = ClampKpCorrection(D, PartCorrection(method));
        if (std::fabs(cc) > 0.01) {
            corrected = true;
            kpBefore = result;
            result = Corrected(cc, result);
        }
        chosenKi = GetKiForObjectKind(D, SKP_KIND_HOUSE, 0, 0);
    }
    if (ki)
        *ki = chosenKi;
    // Stays 0xFFFFFFFF when no object supplied the KP.
    method->Data.SetDword("KP.UID", chosenUid);
    return result;
}

// The newest edition is tested first, so each test needs only a lower limit: edition 12 fails the
// first, passes the second and gets 36.
uint8_t GetKpAnnex(uint8_t D)
{
    return IsVyhlaskaAtLeast(D, 13) ? 39 : IsVyhlaskaAtLeast(D, 8) ? 36 : 33;
}

// Has one step more than GetKpAnnex: editions 8 to 10 and 11 to 12 share an annex but cite
// different paragraphs.
const char *GetKpParagraph(uint8_t D)
{
    if (IsVyhlaskaAtLeast(D, 13))
        return "§ 44 odst. 11"_cz;
    if (IsVyhlaskaAtLeast(D, 11))
        return "§ 47 odst. 11"_cz;
    if (IsVyhlaskaAtLeast(D, 8))
        return "§ 47 odst. 7"_cz;
    return "§ 41a odst. 7"_cz;
}
