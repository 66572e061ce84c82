/*
 * Fills construction progress protocols from the valuation and keeps their shares, progress and
 * prices in step. FillNewBQProtocol copies the constructions of one cost method or falls back on a
 * fixed table, while RebuildBQProtocolBuildings makes one entry per building with its own rows.
 * Progress is a share-weighted percentage; the caller computes it from the rows and hands it to
 * ApplyBQProtocolProgress, which derives the prices and the built-up costs. Rows of one element
 * are tied by the Konstrukce byte, told apart by Index and divide the element by Podil100, which
 * the split and delete helpers maintain.
 */
#include "Protocols.h"

#include "Cp1250.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXFormat.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QXRound.h"
#include "RuleRows.h"

#include <algorithm>
#include <cmath>
#include <string_view>

// The shares add up to 100. The element number is a key of its own and does not follow the printed
// number: item 11 has element 10, but item 12 has element 12, because 11 and 23 are left out.
const TBQDefaultConstruction BQDefaultConstructions[23] = {
    {0, 6.0, " 1. Základy včetně zemních prací"_cz},
    {1, 18.8, " 2. Svislé konstrukce"_cz},
    {2, 8.2, " 3. Stropy"},
    {3, 5.3, " 4. Krov, střecha"_cz},
    {4, 2.4, " 5. Krytiny střech"_cz},
    {5, 0.7, " 6. Klempířské konstrukce"_cz},
    {6, 6.9, " 7. Úprava vnitřních povrchů"_cz},
    {7, 3.1, " 8. Úprava vnějších povrchů"_cz},
    {8, 2.1, " 9. Vnitřní obklady keramické"_cz},
    {9, 3.0, "10. Schody"},
    {10, 3.2, "11. Dveře"_cz},
    {12, 5.4, "12. Okna"},
    {13, 3.1, "13. Povrchy podlah"},
    {14, 4.7, "14. Vytápění"_cz},
    {15, 5.2, "15. Elektroinstalace"},
    {16, 0.4, "16. Bleskosvod"},
    {17, 3.3, "17. Vnitřní vodovod"_cz},
    {18, 3.2, "18. Vnitřní kanalizace"_cz},
    {19, 0.4, "19. Vnitřní plynovod"_cz},
    {20, 2.1, "20. Ohřev teplé vody"_cz},
    {21, 1.8, "21. Vybavení kuchyní"_cz},
    {22, 3.8, "22. Vnitřní hygienické vybavení"_cz},
    {24, 6.9, "23. Ostatní"_cz},
};

namespace {

bool IsBuildingCostKind(uint16_t kind)
{
    return kind <= 6 || kind == 210;
}

// A null review, an item of another type and an empty value all count as 0, so the price
// arithmetic of the callers needs no checks.
double DocumentNumber(TQXReview *review, const char *item)
{
    if (review == nullptr || review->Data.TestData(item) != QX_DOUBLE)
        return 0;
    return NumberOr0(review->Data.GetDouble(item));
}

// A number item of a row that may lack it.
double RowNumber(TQXDataObject &row, const char *item, double otherwise)
{
    return row.TestData(item) == QX_DOUBLE && HasValue(row.GetDouble(item)) ? row.GetDouble(item) : otherwise;
}

void CopyByte(TQXDataObject &from, TQXDataObject &to, const char *item)
{
    if (from.TestData(item) == QX_BYTE)
        to.SetByte(item, from.GetByte(item));
}

}  // namespace

// Goes on through later buildings until one has a method of a fitting kind, whether or not that
// method is marked as used. RebuildBQProtocolBuildings chooses the other way round, by use and not
// by kind.
TQXMethod *FindFirstBuildingCostMethod(TQXReview *review)
{
    if (review == nullptr)
        return nullptr;
    for (uint16_t i = 0; i < review->GetObjectCount(); ++i) {
        TQXObject *object = review->GetObject(i);
        if (object == nullptr || object->Section == nullptr || object->Section->GroupCode != "SG_OBJEKTY")
            continue;
        for (uint16_t m = 0; m < object->GetMethodCount(); ++m) {
            TQXMethod *method = object->GetMethod(m);
            if (method && method->Variant && IsBuildingCostKind(method->Variant->Kind))
                return method;
        }
    }
    return nullptr;
}

// Replaces the protocol's rows. With a cost method found, completion and prices are set as well;
// without one only the default rows are written and the price items stay as they were.
void FillNewBQProtocol(TQXReview *review, TQXDataObject &protocol)
{
    TQXList *rows = protocol.GetList("Konstrukce");
    rows->Clear();
    TQXDataClass *rowClass = protocol.GetListClass("Konstrukce");
    TQXMethod *method = FindFirstBuildingCostMethod(review);
    if (method == nullptr) {
        for (const TBQDefaultConstruction &d : BQDefaultConstructions) {
            TQXDataObject *row = TQXDataClassObject::CreateDCO(rowClass);
            row->SetString("Název"_cz, d.Name);
            row->SetString("Popis", "");
            row->SetDouble("Podíl"_cz, d.Share);
            row->SetDouble("UP", d.Share);
            row->SetDouble("Rozestavěnost"_cz, 0);
            row->SetByte("Podil100", 100);
            row->SetByte("Konstrukce", d.Element);
            row->SetByte("Index", 0);
            rows->Insert(row);
        }
        return;
    }
    double completion = 0;
    // A method without this list gives no rows and a completion of 0, but the prices below are
    // still written, so the total is then the land alone.
    TQXList *source = method->Data.TestData("Vybaveni") == QX_LIST ? method->Data.GetList("Vybaveni") : nullptr;
    for (uint16_t i = 0; i < RowCount(source); ++i) {
        TQXDataObject *from = RowAt(source, i);
        if (from == nullptr)
            continue;
        const double zp = RowNumber(*from, "ZP", 0);
        const double done = RowNumber(*from, "Rozestavenost", 0);
        const uint8_t part = from->TestData("Podil") == QX_BYTE ? from->GetByte("Podil") : 100;
        TQXDataObject *row = TQXDataClassObject::CreateDCO(rowClass);
        row->SetString("Název"_cz, from->TestData("Název konstrukce"_cz) == QX_STRING ? from->GetString("Název konstrukce"_cz)
                                                                                  : TQXString());
        row->SetString("Popis", from->TestData("Popis") == QX_STRING ? from->GetString("Popis") : TQXString());
        row->SetDouble("Podíl"_cz, zp);
        row->SetDouble("UP", RowNumber(*from, "UP", zp));
        row->SetDouble("Rozestavěnost"_cz, done);
        row->SetByte("Podil100", part);
        // Element and index travel along because SplitBQConstruction and the delete helpers find
        // the rows of one element by them.
        CopyByte(*from, *row, "Konstrukce");
        CopyByte(*from, *row, "Index");
        if (from->TestData("Image idx") == QX_INT8)
            row->SetInt8("Image idx", from->GetInt8("Image idx"));
        if (from->TestData("Select") == QX_WORD)
            row->SetWord("Select", from->GetWord("Select"));
        rows->Insert(row);
        // The part is a percentage of the share, and the done value a percentage of that: share
        // 20, part 50 and done 40 add 50 * 20 * 0.01 * 40 * 0.01 = 4 points.
        completion += part * zp * 0.01 * done * 0.01;
    }
    protocol.SetDouble("Rozestavěnost"_cz, completion);

    const double future = DocumentNumber(review, "Obvykla cena BS");
    const double landFuture = DocumentNumber(review, "Vecna poz BS");
    const double buildingFuture = std::max(future - landFuture, 0.0);
    // Only the building is scaled by the completion; land enters the total at its current value.
    // With a future price of 5,000,000, of which land is 1,000,000, 25 percent done and land now
    // at 800,000, the building comes to 1,000,000 and the total to 1,800,000.
    const double building = RoundHalfUp(buildingFuture * completion * 0.01);
    const double land = DocumentNumber(review, "Vecna poz SS");
    protocol.SetDouble("Obvyklá cena B"_cz, future);
    protocol.SetDouble("Obvyklá cena stavby B"_cz, buildingFuture);
    protocol.SetDouble("Obvyklá cena stavby"_cz, building);
    protocol.SetDouble("Obvyklá cena pozemku B"_cz, landFuture);
    protocol.SetDouble("Obvyklá cena pozemku"_cz, land);
    protocol.SetDouble("Obvyklá cena"_cz, building + land);
}

// Touches only the future total; the building and land parts and the current price keep their
// stored values.
void RefreshBQProtocolPrice(TQXReview *review, TQXDataObject &protocol)
{
    protocol.SetDouble("Obvyklá cena B"_cz, DocumentNumber(review, "Obvykla cena BS"));
}

TQXString FormatBQProtocolPrice(double value)
{
    if (!std::isfinite(value))
        return TQXString();
    TQXString text = FormatFloat(value, 2);
    text += " Kč"_cz;
    return text;
}

TBQProtocolLine MakeBQProtocolLine(TQXDataObject &protocol, int position)
{
    TBQProtocolLine line;
    line.Number = FormatInt(position, false);
    line.Number += ".";
    line.Date = protocol.GetString("Datum vyhotovení P"_cz);
    line.Price = FormatBQProtocolPrice(protocol.GetDouble("Obvyklá cena"_cz));
    line.Note = protocol.GetString("Poznámka"_cz);
    return line;
}

// ---- one building ----

namespace {

// The progress of construction rows: completion times the share item times the row's part.
double ConstructionProgress(TQXList *rows, const char *share)
{
    double sum = 0;
    // When all rows are within 0.001 of 100 the result is exactly 100, so neither rounding in the
    // sum nor shares that do not add up to 100 can shift a finished building.
    bool complete = true;
    for (uint16_t i = 0; i < RowCount(rows); ++i) {
        TQXDataObject *row = RowAt(rows, i);
        if (row == nullptr)
            continue;
        const double done = NumberOr0(row->GetDouble("Rozestavěnost"_cz));
        sum += done * (NumberOr0(row->GetDouble(share)) * row->GetByte("Podil100") * 0.01) * 0.01;
        if (std::fabs(done - 100) > 0.001)
            complete = false;
    }
    return complete ? 100.0 : sum;
}

}  // namespace

// Weighs by the construction's share, while ComputeBQProtocolProgress weighs by UP. Neither stores
// its result; that is left to the caller.
double ComputeBQBuildingCompletion(TQXList *rows) { return ConstructionProgress(rows, "Podíl"_cz); }

namespace {

bool HasShare(TQXDataObject &row)
{
    // A share that would show as 0.00 at two decimals counts as none: 0.004 is no share, 0.01 is
    // one.
    return std::fabs(NumberOr0(row.GetDouble("Podíl"_cz))) >= 0.005;
}

}  // namespace

// A row without a share is skipped whole. Otherwise columns 4, 5 and 11 stay reachable, and 9
// joins them when estimated is false.
bool IsBQConstructionCellSkipped(TQXDataObject &row, int column, bool estimated)
{
    if (!HasShare(row))
        return true;
    switch (column) {
    case 4:
    case 5:
    case 11:
        return false;
    case 9:
        return estimated;
    default:
        return true;
    }
}

// Concerns only rows without a share, and even there columns 0, 1, 3 and 6 keep their content.
bool IsBQConstructionCellCleared(TQXDataObject &row, int column)
{
    return !HasShare(row) && column != 0 && column != 1 && column != 3 && column != 6;
}

// Returns the position of the new row, or -1 with nothing changed. A part below 2 is refused
// because it cannot be halved into two nonzero whole numbers.
int SplitBQConstruction(TQXList *rows, uint16_t position)
{
    TQXDataObject *row = position < RowCount(rows) ? RowAt(rows, position) : nullptr;
    if (row == nullptr || row->GetByte("Podil100") < 2)
        return -1;
    const uint8_t element = row->GetByte("Konstrukce");
    uint8_t last = 0;
    // The whole list is searched for the element's highest index, since its rows are not assumed
    // to be adjacent.
    for (uint16_t i = 0; i < RowCount(rows); ++i)
        if (TQXDataObject *other = RowAt(rows, i); other && other->GetByte("Konstrukce") == element)
            last = std::max(last, other->GetByte("Index"));
    auto *stored = dynamic_cast<TQXDataClassObject *>(row);
    if (stored == nullptr)
        return -1;
    TQXDataObject *copy = TQXDataClassObject::CreateDCO(stored->GetDataClass());
    // Index and part have to be set after this, as Assign would overwrite them.
    copy->Assign(row);
    const uint8_t part = row->GetByte("Podil100");
    copy->SetByte("Index", static_cast<uint8_t>(last + 1));
    copy->SetByte("Podil100", static_cast<uint8_t>(part / 2));
    // The original keeps the odd remainder, so the element's total and the weighted progress stay
    // the same: 25 becomes 13 here and 12 in the copy.
    row->SetByte("Podil100", static_cast<uint8_t>(part - part / 2));
    rows->Insert(copy, static_cast<uint16_t>(position + 1));
    return position + 1;
}

// An element must keep at least one row, so a row may go only while another row of the same
// element, with a different index, is there to inherit its part.
bool CanDeleteBQConstruction(TQXList *rows, TQXDataObject &row)
{
    const uint8_t element = row.GetByte("Konstrukce");
    const uint8_t index = row.GetByte("Index");
    for (uint16_t i = 0; i < RowCount(rows); ++i)
        if (TQXDataObject *other = RowAt(rows, i);
            other && other != &row && other->GetByte("Konstrukce") == element && other->GetByte("Index") != index)
            return true;
    return false;
}

// The deleted row is recognised by address and still read, so it may be in or out of the list but
// must not be destroyed yet. The returned position of the inheriting row counts the list as it
// stands during the call; -1 means the element has no other row.
int AfterDeleteBQConstruction(TQXList *rows, TQXDataObject &deleted)
{
    const uint8_t element = deleted.GetByte("Konstrukce");
    const uint8_t index = deleted.GetByte("Index");
    int heir = -1;
    for (uint16_t i = 0; i < RowCount(rows); ++i) {
        TQXDataObject *row = RowAt(rows, i);
        if (row == nullptr || row == &deleted || row->GetByte("Konstrukce") != element)
            continue;
        if (heir < 0) {
            heir = i;
            // The first remaining row takes over the deleted part, which restores the element's
            // total: 13 and a deleted 12 give 25. The sum is formed as int and capped at 255 so
            // that the byte cannot wrap.
            const int part = row->GetByte("Podil100") + deleted.GetByte("Podil100");
            row->SetByte("Podil100", static_cast<uint8_t>(std::min(part, 255)));
        }
        // Closes the gap in the numbering: once index 1 is gone, 2 and 3 become 1 and 2.
        if (row->GetByte("Index") > index)
            row->SetByte("Index", static_cast<uint8_t>(row->GetByte("Index") - 1));
    }
    return heir;
}

// A plain mean without weights for size or price: buildings at 40 and 70 give 55. With no building
// the protocol is set to 0.
double AverageBQProtocolCompletion(TQXDataObject &protocol)
{
    TQXList *buildings = protocol.TestData("Stavby") == QX_LIST ? protocol.GetList("Stavby") : nullptr;
    double sum = 0;
    uint16_t count = 0;
    for (uint16_t i = 0; i < RowCount(buildings); ++i)
        if (TQXDataObject *b = RowAt(buildings, i)) {
            sum += NumberOr0(b->GetDouble("Rozestavěnost"_cz));
            ++count;
        }
    const double average = count ? sum / count : 0;
    protocol.SetDouble("Rozestavěnost"_cz, average);
    return average;
}

// ---- the protocol window ----

double ComputeBQProtocolProgress(TQXList *rows) { return ConstructionProgress(rows, "UP"); }

void SumBQProtocolPrice(TQXDataObject &protocol)
{
    protocol.SetDouble("Obvyklá cena"_cz, NumberOr0(protocol.GetDouble("Obvyklá cena stavby"_cz)) +
                                              NumberOr0(protocol.GetDouble("Obvyklá cena pozemku"_cz)));
}

// With the flag off the stored amount stays. Otherwise costs of 3,000,000 at 40 percent give
// 1,200,000, without rounding.
void ApplyBQProtocolBuiltUp(TQXDataObject &protocol)
{
    if (protocol.GetBool("IsAutoProstavěno"_cz))
        protocol.SetDouble("Prostavěno"_cz, NumberOr0(protocol.GetDouble("Náklady"_cz)) *
                                                NumberOr0(protocol.GetDouble("Rozestavěnost"_cz)) * 0.01);
}

// The order matters: SumBQProtocolPrice reads the building price and ApplyBQProtocolBuiltUp the
// progress back from the protocol, so both must be stored before those calls.
void ApplyBQProtocolProgress(TQXDataObject &protocol, double progress)
{
    protocol.SetDouble("Rozestavěnost"_cz, progress);
    // Scaled from the finished building's price, not from the current one, so repeated calls do
    // not compound.
    protocol.SetDouble("Obvyklá cena stavby"_cz,
                       RoundHalfUp(NumberOr0(protocol.GetDouble("Obvyklá cena stavby B"_cz)) * progress * 0.01));
    SumBQProtocolPrice(protocol);
    ApplyBQProtocolBuiltUp(protocol);
}

namespace {

// The entries are not in code order: each list form follows its single form.
// GetBQProtocolReportType derives its flags from the codes, 1 and 3 for monitoring, 2 and 3 for
// lists, so renumbering here would break it.
const SelItem kProtocolTypes[] = {
    {0, "standardní zpráva o stavu výstavby"_cz, nullptr, -1},
    {2, "standardní zpráva o stavu výstavby - seznam"_cz, nullptr, -1},
    {1, "zpráva o stavu výstavby spojená se stavebním monitoringem"_cz, nullptr, -1},
    {3, "zpráva o stavu výstavby spojená se stavebním monitoringem - seznam"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

}  // namespace

const SelItem *GetBQProtocolTypeSelItems() { return kProtocolTypes; }

// A code above 3 returns false and leaves out untouched. The single and list forms share a report
// name and differ only in the flags; code 3 gives the monitoring report as a list.
bool GetBQProtocolReportType(uint8_t type, TBQProtocolReportType &out)
{
    if (type > 3)
        return false;
    const bool monitoring = type == 1 || type == 3;
    const bool list = type >= 2;
    out = {monitoring ? "BQ Protokol SAO" : "BQ Protokol", !list, list, monitoring};
    return true;
}

const char *const kBQProtocolNumberMessage =
    "Číslo odhadu musí být pouze jedna číselná hodnota označující pořadové číslo dohlídky.Do tisku bude číslo "
    "odhadu automaticky složeno v požadovaném tvaru složeného z čísla původního odhadu a pořadového čísla "
    "dohlídky."_cz;

// A sign, a space or a decimal point fails. An empty text passes, as all_of holds for an empty
// range.
bool IsBQProtocolNumber(const TQXString &text)
{
    const std::string_view s(text.ToCharPtr());
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Copies the protocol standing just before this one in the document's list. The match is by
// address, so protocol must be the stored object and not a copy; the first one in the list has no
// predecessor and returns false.
bool TakeOverPreviousBQProtocol(TQXReview *review, TQXDataObject &protocol)
{
    TQXList *protocols = review ? review->Data.GetList("Protokoly") : nullptr;
    for (uint16_t i = 1; i < RowCount(protocols); ++i)
        if (RowAt(protocols, i) == &protocol) {
            TQXDataObject *previous = RowAt(protocols, static_cast<uint16_t>(i - 1));
            if (previous == nullptr)
                return false;
            // the protocol keeps its own number and date: its files are named by the number, so
            // a copied one would write over the previous protocol's
            const TQXString number = protocol.GetString("Číslo protokolu"_cz);
            const TQXString date = protocol.GetString("Datum vyhotovení P"_cz);
            protocol.Assign(previous);
            protocol.SetString("Číslo protokolu"_cz, number);
            protocol.SetString("Datum vyhotovení P"_cz, date);
            return true;
        }
    return false;
}

namespace {

TQXString RowText(TQXDataObject &row, const char *item)
{
    return row.TestData(item) == QX_STRING ? row.GetString(item) : TQXString();
}

// Vybaveni has precedence over Nedostavba, and a Vybaveni list that is present but empty still
// ends the search.
void AppendConstructionRows(TQXMethod &method, TQXDataObject &building)
{
    TQXList *rows = building.GetList("Konstrukce");
    TQXDataClass *rowClass = building.GetListClass("Konstrukce");
    const auto append = [&](const TQXString &name, const TQXString &description, double share, double done,
                            uint8_t part) {
        TQXDataObject *row = TQXDataClassObject::CreateDCO(rowClass);
        row->SetString("Název"_cz, name);
        row->SetString("Popis", description);
        row->SetDouble("Podíl"_cz, share);
        row->SetDouble("Rozestavěnost"_cz, done);
        row->SetByte("Podil100", part);
        rows->Insert(row);
    };
    if (method.Data.TestData("Vybaveni") == QX_LIST) {
        TQXList *source = method.Data.GetList("Vybaveni");
        for (uint16_t i = 0; i < RowCount(source); ++i)
            if (TQXDataObject *from = RowAt(source, i))
                append(RowText(*from, "Název konstrukce"_cz), RowText(*from, "Popis"), RowNumber(*from, "ZP", 0),
                       RowNumber(*from, "Rozestavenost", 0),
                       from->TestData("Podil") == QX_BYTE ? from->GetByte("Podil") : uint8_t{100});
        return;
    }
    if (method.Data.TestData("Nedostavba") != QX_DATAOBJECT)
        return;
    TQXDataObject *unfinished = method.Data.GetDataObject("Nedostavba");
    TQXList *source = unfinished && unfinished->TestData("Konstrukce") == QX_LIST ? unfinished->GetList("Konstrukce")
                                                                                  : nullptr;
    // Neither a description nor a part is read from these rows, so the description is empty and
    // each row counts as a whole element, 100.
    for (uint16_t i = 0; i < RowCount(source); ++i)
        if (TQXDataObject *from = RowAt(source, i))
            append(RowText(*from, "Jmeno konstrukce"), TQXString(), RowNumber(*from, "Obj podil konstrukce", 0),
                   RowNumber(*from, "Rozestavenost konstrukce", 0), 100);
}

}  // namespace

// The old buildings, with any progress entered in them, are dropped before the valuation is read,
// so a null review leaves the list empty.
void RebuildBQProtocolBuildings(TQXReview *review, TQXDataObject &protocol)
{
    TQXList *buildings = protocol.GetList("Stavby");
    buildings->Clear();
    TQXDataClass *buildingClass = protocol.GetListClass("Stavby");
    for (uint16_t i = 0; review && i < review->GetObjectCount(); ++i) {
        TQXObject *object = review->GetObject(i);
        if (object == nullptr || object->Section == nullptr || object->Section->GroupCode != "SG_OBJEKTY")
            continue;
        TQXDataObject *building = TQXDataClassObject::CreateDCO(buildingClass);
        building->SetString("Nazev", object->Data.GetString("Name"));
        building->GetList("Konstrukce")->Clear();
        for (uint16_t m = 0; m < object->GetMethodCount(); ++m) {
            TQXMethod *method = object->GetMethod(m);
            // Only the first method in use supplies rows, since a second one would add its shares
            // on top and distort the weights. A building without such a method still gets an
            // entry, with no rows.
            if (method && (method->Used || (method->Descriptor && method->Descriptor->DefaultUsed))) {
                AppendConstructionRows(*method, *building);
                break;
            }
        }
        buildings->Insert(building);
    }
}

bool CheckBQInspection(TQXReview &review, TQXConsistList &list)
{
    struct TInspection {
        TQXDataObject &Data;
        // The destructor lowers the flag on every way out, also when the check throws, so it does
        // not stay set in the document data. It writes false and does not restore an earlier
        // value.
        ~TInspection() { Data.SetBool("IsDohlidka", false); }
    } inspection{review.Data};
    review.Data.SetBool("IsDohlidka", true);
    review.IsConsistent(list);
    return !list.IsError();
}
