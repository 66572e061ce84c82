// The wear lines of the analytic wear method.
#include "AnalytWear.h"

#include "BudovyHalyTables.h"
#include "Cp1250.h"
#include "DomkyTables.h"
#include "KVAElements.h"
#include "Opotrebeni.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFormat.h"
#include "QXList.h"

#include <cmath>
#include <vector>

namespace {

// Marks an age that is not set. ApplyInitialAge therefore accepts 65534 at most.
constexpr uint16_t kNoWord = 0xFFFF;

TQXList *Equipment(TQXDataObject &data)
{
    return data.GetList("Vybaveni");
}

TQXList *Wear(TQXDataObject &data)
{
    return data.GetList("Opotrebeni.Items");
}

// Construction and index together identify an equipment part. Several wear lines may carry the
// same pair, for example after SplitWearLine.
bool SamePart(TQXDataObject &a, TQXDataObject &b)
{
    return a.GetByte("Konstrukce") == b.GetByte("Konstrukce") && a.GetByte("Index") == b.GetByte("Index");
}

// Type of an equipment part: 4 extra, 3 missing, 2 above standard, 1 standard or no flag,
// 0 substandard alone.
uint8_t PartType(TQXDataObject &line, bool withExtra)
{
    // The flags are tested from the highest down, so a part with both S2 and S3 is type 2. Without
    // withExtra S5 is ignored, and a part with S5 alone becomes type 1.
    if (withExtra && line.GetBool("S5"))
        return 4;
    if (line.GetBool("S4"))
        return 3;
    if (line.GetBool("S3"))
        return 2;
    if (line.GetBool("S2"))
        return 1;
    return line.GetBool("S1") ? 0 : 1;
}

// Sum of "Podil" over the construction's parts that are not missing (S4).
double PresentShare(TQXDataObject &data, uint8_t k)
{
    double sum = 0;
    TQXList *eq = Equipment(data);
    for (uint16_t i = 0; eq && i < eq->GetSize(); ++i)
        if (TQXDataObject *e = ListElement(eq, i); e && e->GetByte("Konstrukce") == k && !e->GetBool("S4"))
            sum += e->GetByte("Podil");
    return sum;
}

TQXDataObject *EquipmentPart(TQXDataObject &data, uint8_t k, uint8_t x)
{
    TQXList *eq = Equipment(data);
    for (uint16_t i = 0; eq && i < eq->GetSize(); ++i)
        if (TQXDataObject *e = ListElement(eq, i); e && e->GetByte("Konstrukce") == k && e->GetByte("Index") == x)
            return e;
    return nullptr;
}

bool HasEquipment(TQXDataObject &data, uint8_t k)
{
    TQXList *eq = Equipment(data);
    for (uint16_t i = 0; eq && i < eq->GetSize(); ++i)
        if (TQXDataObject *e = ListElement(eq, i); e && e->GetByte("Konstrukce") == k)
            return true;
    return false;
}

// A plain sum over the parts, not an average: parts at 100 and 50 give 150. The callers only test
// whether it is practically zero.
double ConstructionCompletion(TQXDataObject &data, uint8_t k)
{
    double sum = 0;
    TQXList *eq = Equipment(data);
    for (uint16_t i = 0; eq && i < eq->GetSize(); ++i)
        if (TQXDataObject *e = ListElement(eq, i); e && e->GetByte("Konstrukce") == k)
            sum += e->GetDouble("Dokončenost"_cz);
    return sum;
}

// The copy belongs to no list yet; the caller has to insert it into one.
TQXDataObject *CopyWearLine(TQXDataObject &line)
{
    return new TQXDataClassObject(dynamic_cast<TQXDataClassObject *>(&line));
}

}  // namespace

void WearLifetimeRange(uint8_t kind, uint32_t e, uint16_t &minimum, uint16_t &maximum)
{
    // These limits hold for kinds the switch does not know. Flats use the table of the building
    // type they lie in.
    minimum = 10;
    maximum = 100;
    switch (kind) {
    case KIND_BUDOVA:
    case KIND_HALA:
    case KIND_BYT_BUDOVA:
    case KIND_BYT_HALA:
        GetBuildingElementLifetime(e, minimum, maximum);
        break;
    case KIND_DOMEK:
    case KIND_BYT_DOMEK:
        GetHouseElementLifetime(e, minimum, maximum);
        break;
    case KIND_CHATA:
        GetCottageElementLifetime(e, minimum, maximum);
        break;
    case KIND_GARAZ:
        GetGarageElementLifetime(e, minimum, maximum);
        break;
    case KIND_VEDLEJSI:
        GetMinorBuildingElementLifetime(e, minimum, maximum);
        break;
    default:
        break;
    }
}

TQXString FormatLifetimeRange(uint16_t minimum, uint16_t maximum)
{
    TQXString text;
    // Numbers below 100 are padded to width 4 and others to 3, so 50 and 100 give "  50 - 100
    // let".
    text.PrintF("%*d - %*d let", minimum < 100 ? 4 : 3, minimum, maximum < 100 ? 4 : 3, maximum);
    return text;
}

// With share mode 1 the image shows the part's type, 0 to 4, and -1 stands for a type out of
// range. In the other modes the lines have no part type to show and share image 5.
int8_t WearImageIndex(TQXDataObject &line, uint8_t wearShareMode)
{
    if (wearShareMode != 1)
        return 5;
    const uint8_t type = line.GetByte("Typ");
    return type > 4 ? -1 : static_cast<int8_t>(type);
}

// State 1 is the locked one. A line is locked as a whole when its part is missing or nothing of it
// is built; otherwise the column and the share mode decide. In a locked line, clear is set for the
// columns whose values then mean nothing, while columns 0, 1, 3, 5, 10 and 11 keep theirs.
uint8_t WearCellState(TQXDataObject &data, TQXDataObject &line, int column, uint8_t wearShareMode,
                      bool firstOfConstruction, bool &clear)
{
    clear = false;
    const bool linked = wearShareMode == 1;
    const auto locked = [&] {
        clear = !(column == 0 || column == 1 || column == 3 || column == 5 || column == 10 || column == 11);
        return uint8_t(1);
    };
    const uint8_t type = line.GetByte("Typ");
    // Extra parts, type 4, stay open here; missing ones and unknown types are locked at once.
    if (linked && (type == 3 || type > 4))
        return locked();
    const uint8_t k = line.GetByte("Konstrukce"), x = line.GetByte("Index");
    // In linked mode the line's own part counts, otherwise the whole construction, because a
    // manual line is not tied to a single part.
    double completion = 0;
    if (linked) {
        if (TQXDataObject *part = EquipmentPart(data, k, x))
            completion = part->GetDouble("Dokončenost"_cz);
    } else {
        completion = ConstructionCompletion(data, k);
    }
    // r sums "Rozestavenost" over the parts with the line's index, t over the whole construction.
    double r = 0, t = 0;
    bool any = false;
    TQXList *eq = Equipment(data);
    for (uint16_t i = 0; eq && i < eq->GetSize(); ++i) {
        TQXDataObject *e = ListElement(eq, i);
        if (!e || e->GetByte("Konstrukce") != k)
            continue;
        any = true;
        t += e->GetDouble("Rozestavenost");
        if (e->GetByte("Index") == x)
            r += e->GetDouble("Rozestavenost");
    }
    if (!any)
        r = t = 100;
    // In manual mode with "Is nedostavba" any unfinished share in the construction keeps its lines
    // open, so r becomes a mere yes or no taken from t.
    if (!linked && data.GetBool("Is nedostavba"))
        r = std::fabs(t) >= 0.005 ? 1 : 0;
    // Values under 0.005 count as zero. A construction without equipment has completion 0 and is
    // locked here even though r was set to 100.
    if (std::fabs(r) < 0.005 || std::fabs(completion) < 0.005)
        return locked();
    switch (column) {
    case 0:
    case 1:
    case 5:
    case 10:
    case 11:
        return 1;
    case 2:
        if (linked)
            return 2;
        // In manual mode only the first line of a construction differs from state 1 in this
        // column.
        return firstOfConstruction ? 0 : 1;
    case 3:
        return linked ? 2 : 1;
    default:
        return 0;
    }
}

// Translates the editable sheet columns into the field codes of UpdateWearLine; 0 names no
// particular field.
uint8_t WearFieldOfColumn(int column)
{
    switch (column) {
    case 7:
        return 1;
    case 8:
        return 2;
    case 9:
        return 5;
    default:
        return 0;
    }
}

bool UpdateWearLine(TQXDataObject &line, uint8_t field)
{
    double percent = 0;
    // On failure the line's "Opot" is left as it was.
    if (!UpdateOpotrebeniLifetime(&line, OPOT_ELEMENT, field, percent, 0))
        return false;
    // the sheet shows a line's wear in whole percent, rounded down
    const uint16_t age = line.GetWord("Stari"), total = line.GetWord("Celk ziv");
    // Age and total are read after the update above, which works on the same line. Age 33 of 80
    // gives 41.25 and is stored as 41; a total of 0 counts as fully worn. For field 5, or with an
    // unset age or total, the percentage from the update is kept unrounded.
    if (field != 5 && age != 0xFFFF && total != 0xFFFF)
        percent = total == 0 ? 100.0 : std::floor(100.0 * age / total);
    line.SetDouble("Opot", percent);
    return true;
}

// Lines of the same part share one "OP", so a change in one row is carried to the others.
void CopyWearShare(TQXDataObject &data, uint16_t row)
{
    TQXList *wear = Wear(data);
    TQXDataObject *line = ListElement(wear, row);
    if (!line)
        return;
    for (uint16_t i = 0; i < wear->GetSize(); ++i)
        if (TQXDataObject *other = ListElement(wear, i); other && i != row && SamePart(*other, *line))
            other->SetDouble("OP", line->GetDouble("OP"));
}

// Sets the total life from the range of the construction: 0 takes the minimum, 1 the middle and
// other values the maximum. The middle is cut to whole years, so 50 to 85 gives 67.
void ApplyLifetimeButton(TQXDataObject &data, uint8_t kind, int which)
{
    TQXList *wear = Wear(data);
    for (uint16_t i = 0; wear && i < wear->GetSize(); ++i) {
        TQXDataObject *line = ListElement(wear, i);
        if (!line)
            continue;
        uint16_t lo = 0, hi = 0;
        WearLifetimeRange(kind, line->GetByte("Konstrukce"), lo, hi);
        uint16_t candidate = which == 0 ? lo : which == 1 ? static_cast<uint16_t>((lo + hi) / 2) : hi;
        const uint16_t age = line->GetWord("Stari");
        // The total life is not set below a known age: with a range of 40 to 60, the middle button
        // and an age of 70, the total becomes 70 instead of 50.
        if (age != kNoWord && age >= candidate)
            candidate = age;
        line->SetWord("Celk ziv", candidate);
        UpdateWearLine(*line, 2);
    }
}

// Text that is not a number, a negative age or one from 65535 up returns false before a line is
// touched. Success does not mean that there were lines to change.
bool ApplyInitialAge(TQXDataObject &data, const char *text)
{
    int32_t age = 0;
    if (!text || !TryStrToInt(text, age) || age < 0 || age >= kNoWord)
        return false;
    TQXList *wear = Wear(data);
    for (uint16_t i = 0; wear && i < wear->GetSize(); ++i)
        if (TQXDataObject *line = ListElement(wear, i)) {
            line->SetWord("Stari", static_cast<uint16_t>(age));
            UpdateWearLine(*line, 0);
        }
    return true;
}

bool SplitWearLine(TQXDataObject &data, uint16_t row)
{
    TQXList *wear = Wear(data);
    TQXDataObject *line = ListElement(wear, row);
    // Written as a negated comparison so that a share that is not a number is refused as well.
    if (!line || !(line->GetDouble("Podil") >= 0.1))
        return false;
    TQXDataObject *copy = TQXDataClassObject::CreateDCO(GetAnalytikaItemClass());
    for (const char *item : {"Konstrukce", "Index", "Typ"})
        copy->SetByte(item, line->GetByte(item));
    copy->SetInt8("Image idx", line->GetInt8("Image idx"));
    for (const char *item : {"Stari", "Ziv", "Celk ziv"})
        copy->SetWord(item, line->GetWord(item));
    copy->SetDouble("Opot", line->GetDouble("Opot"));
    copy->SetDouble("OP", line->GetDouble("OP"));
    const double podil = line->GetDouble("Podil");
    copy->SetDouble("Podil", podil / 2);
    // The line keeps the remainder rather than a second computed half, so the two shares still add
    // up to the old one.
    line->SetDouble("Podil", podil - podil / 2);
    wear->InsertAfter(copy, line);
    return true;
}

// An empty text allows the deletion. One line must remain for the construction, or in linked mode
// for the same part, because WearLineDeleted needs it to take over the removed share. A row
// without a line also gives an empty text.
TQXString WearLineDeleteRefusal(TQXDataObject &data, uint16_t row, uint8_t wearShareMode)
{
    TQXList *wear = Wear(data);
    TQXDataObject *line = ListElement(wear, row);
    if (!line)
        return {};
    const bool linked = wearShareMode == 1;
    for (uint16_t i = 0; i < wear->GetSize(); ++i) {
        TQXDataObject *other = ListElement(wear, i);
        if (!other || i == row || other->GetByte("Konstrukce") != line->GetByte("Konstrukce"))
            continue;
        if (!linked || other->GetByte("Index") == line->GetByte("Index"))
            return {};
    }
    return linked ? TQXString("Poslední položku dané konstrukce a typu nelze odstranit."_cz)
                  : TQXString("Poslední položku dané konstrukce nelze odstranit."_cz);
}

// To be called once the line is out of the list, otherwise it could match itself. The first
// remaining line of the construction, or in linked mode of the part, takes the share: after
// deleting 40 the line with 60 has 100. The result is its row, or -1 if none took it.
int WearLineDeleted(TQXDataObject &data, TQXDataObject &removed, uint8_t wearShareMode)
{
    TQXList *wear = Wear(data);
    for (uint16_t i = 0; wear && i < wear->GetSize(); ++i) {
        TQXDataObject *line = ListElement(wear, i);
        if (!line || line->GetByte("Konstrukce") != removed.GetByte("Konstrukce"))
            continue;
        if (wearShareMode == 1 && line->GetByte("Index") != removed.GetByte("Index"))
            continue;
        line->SetDouble("Podil", line->GetDouble("Podil") + removed.GetDouble("Podil"));
        return i;
    }
    return -1;
}

bool WearLinesNeedRebuild(TQXDataObject &data)
{
    // Indexed by "Typ", so type 0 needs S1 and type 4 needs S5. The test for types above 4 below
    // must come before the array is used.
    static const char *const flags[] = {"S1", "S2", "S3", "S4", "S5"};
    TQXList *wear = Wear(data);
    TQXList *eq = Equipment(data);
    for (uint16_t i = 0; wear && i < wear->GetSize(); ++i) {
        TQXDataObject *line = ListElement(wear, i);
        if (!line)
            continue;
        const uint8_t type = line->GetByte("Typ");
        if (type > 4)
            return true;
        bool matched = false;
        for (uint16_t j = 0; eq && j < eq->GetSize() && !matched; ++j)
            if (TQXDataObject *e = ListElement(eq, j); e && SamePart(*e, *line) && e->GetBool(flags[type]))
                matched = true;
        if (!matched)
            return true;
    }
    // The opposite direction: a part that has no line of its current type also calls for a
    // rebuild, for instance after its standard was changed.
    for (uint16_t j = 0; eq && j < eq->GetSize(); ++j) {
        TQXDataObject *e = ListElement(eq, j);
        if (!e)
            continue;
        const uint8_t type = PartType(*e, true);
        bool found = false;
        for (uint16_t i = 0; wear && i < wear->GetSize() && !found; ++i)
            if (TQXDataObject *line = ListElement(wear, i); line && SamePart(*e, *line) && line->GetByte("Typ") == type)
                found = true;
        if (!found)
            return true;
    }
    return false;
}

// Converts "Podil" between two bases: in manual mode a line's share refers to the construction, in
// linked mode to its part. Target 1 is linked; other targets are treated as manual. With equal
// modes nothing is touched, as scaling twice would falsify the shares.
void SwitchWearShareMode(TQXDataObject &data, uint8_t from, uint8_t to)
{
    TQXList *wear = Wear(data);
    TQXList *eq = Equipment(data);
    if (!wear || from == to)
        return;
    if (to == 1) {
        if (WearLinesNeedRebuild(data)) {
            std::vector<TQXDataObject *> copies;
            // Each part receives a copy of the lines of its construction with their shares
            // unchanged, so two parts and three lines make six. The copies are gathered first
            // because Clear empties the list they are read from.
            for (uint16_t j = 0; eq && j < eq->GetSize(); ++j) {
                TQXDataObject *e = ListElement(eq, j);
                if (!e)
                    continue;
                for (uint16_t i = 0; i < wear->GetSize(); ++i)
                    if (TQXDataObject *line = ListElement(wear, i);
                        line && line->GetByte("Konstrukce") == e->GetByte("Konstrukce")) {
                        TQXDataObject *copy = CopyWearLine(*line);
                        copy->SetByte("Index", e->GetByte("Index"));
                        copy->SetByte("Typ", PartType(*e, false));
                        copies.push_back(copy);
                    }
            }
            // Lines of constructions without equipment would be lost in the rebuild, so they are
            // carried over as type 4.
            for (uint16_t i = 0; i < wear->GetSize(); ++i)
                if (TQXDataObject *line = ListElement(wear, i); line && !HasEquipment(data, line->GetByte("Konstrukce"))) {
                    TQXDataObject *copy = CopyWearLine(*line);
                    copy->SetByte("Typ", 4);
                    copies.push_back(copy);
                }
            wear->Clear();
            for (TQXDataObject *copy : copies)
                wear->Insert(copy);
            return;
        }
        for (uint16_t i = 0; i < wear->GetSize(); ++i) {
            TQXDataObject *line = ListElement(wear, i);
            if (!line)
                continue;
            const double p = PresentShare(data, line->GetByte("Konstrukce"));
            TQXDataObject *part = EquipmentPart(data, line->GetByte("Konstrukce"), line->GetByte("Index"));
            const double s = part ? part->GetByte("Podil") : 0;
            // With parts of 30 and 20 present p is 50; a line with 40 of the construction on the
            // part of 20 becomes 40 * 50 / 20 = 100 of that part. The zero tests prevent a
            // division by zero.
            line->SetDouble("Podil", p == 0 || s == 0 ? 0.0 : line->GetDouble("Podil") * p / s);
        }
        return;
    }
    // to manual: lines of missing or unfinished parts go while their construction keeps one
    for (uint16_t i = 0; i < wear->GetSize();) {
        TQXDataObject *line = ListElement(wear, i);
        const uint8_t k = line ? line->GetByte("Konstrukce") : 0;
        bool drop = line && (line->GetByte("Typ") > 2 || ConstructionCompletion(data, k) < 0.005);
        // The search for another line sees the list after earlier removals, so the last line of a
        // construction stays even if it would qualify. The index moves on only when nothing was
        // removed, since the next line slides into its place.
        if (drop) {
            drop = false;
            for (uint16_t j = 0; j < wear->GetSize() && !drop; ++j)
                if (TQXDataObject *other = ListElement(wear, j); other && j != i && other->GetByte("Konstrukce") == k)
                    drop = true;
        }
        if (drop)
            wear->Remove(i);
        else
            ++i;
    }
    for (uint16_t j = 0; eq && j < eq->GetSize(); ++j) {
        TQXDataObject *e = ListElement(eq, j);
        if (!e)
            continue;
        // The reverse of the linked scaling: 100 of a part of 20, with 50 present, becomes 100 *
        // 20 / 50 = 40 of the construction. Lines that match no part keep their share.
        const double s = e->GetByte("Podil");
        const double p = PresentShare(data, e->GetByte("Konstrukce"));
        for (uint16_t i = 0; i < wear->GetSize(); ++i)
            if (TQXDataObject *line = ListElement(wear, i); line && SamePart(*e, *line))
                line->SetDouble("Podil", p == 0 ? 0.0 : line->GetDouble("Podil") * s / p);
    }
}
