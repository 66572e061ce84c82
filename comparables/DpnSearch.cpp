/*
 * Runs a search for comparables and provides the full cards of its rows, from the local store or
 * the online deposit. RunDpnSearch empties and refills "Seznam"; DpnRowDetail and AttachDpnDetails
 * then give rows their "Detail", keeping one that is already attached. In deposit mode the vector
 * behind Held() owns rows and cards while the list only refers to them. FreeDpnSearchResults frees
 * them, so it must not run while a list or row in use still points to them.
 */
#include "DpnSearch.h"

#include "Cp1250.h"
#include "DataModuleDPN.h"
#include "DepositClient.h"
#include "DpnClasses.h"
#include "DpnCodeLists.h"
#include "LocalStore.h"
#include "QXDataObject.h"
#include "QXList.h"

#include <memory>
#include <vector>

namespace {

// The deposit rows and cards of the searches since the last search window opened.
std::unique_ptr<std::vector<std::unique_ptr<TQXDataObject>>> &Held()
{
    static std::unique_ptr<std::vector<std::unique_ptr<TQXDataObject>>> held;
    return held;
}

// Takes ownership of the object. The vector is made at the first call, and again after
// FreeDpnSearchResults has reset it.
void Hold(TQXDataObject *object)
{
    if (!Held()) {
        // a test's guard frees what its test searched
        RecordDpnSingleton(&Held(), [] { return Held() != nullptr; }, [] { Held().reset(); });
        Held() = std::make_unique<std::vector<std::unique_ptr<TQXDataObject>>>();
    }
    Held()->emplace_back(object);
}

TQXList *Results(TQXDataObject &search) { return search.GetList("Seznam"); }

TQXDataObject *Row(TQXList &list, uint16_t i) { return dynamic_cast<TQXDataObject *>(list.GetItem(i)); }

TQXDataObject *AttachedDetail(TQXDataObject &row)
{
    const uint8_t type = row.TestData("Detail");
    return type == QX_DATAOBJECT || type == QX_DATAOBJECTREF ? row.GetDataObject("Detail") : nullptr;
}

// The full card of a row that has none: the store's item file (the store's record keeps it,
// and writes it back at its next save) or the deposit's card (held here).
TQXDataObject *FetchDetail(TQXDataObject &row)
{
    const uint32_t id = row.GetDword("NemovitostId");
    if (IsDpnLocalStore()) {
        std::unique_ptr<TQXDataClassObject> detail = ProvDB().ReadDetail(id);
        if (!detail)
            return nullptr;
        row.SetDataObject("Detail", detail.get());
        return detail.release();
    }
    EnsureDataModuleDPN();
    std::unique_ptr<TQXDataClassObject> card = DpnDepositClient().LoadCard(static_cast<int32_t>(id));
    if (!card)
        return nullptr;
    TQXDataObject *detail = card.release();
    // Held before it is attached, so the card has its owner by the time the row points to it.
    Hold(detail);
    row.SetDataObject("Detail", detail);
    return detail;
}

}  // namespace

TDpnPlaceLook DpnPlaceLook(uint32_t range)
{
    // A range enables its own place and the larger ones around it; 5 and 7 start from the same
    // place as 4 and 6. Range 6 gives Kraj, Okres, Obec and KU but no Street; 1 and unknown
    // numbers enable nothing.
    switch (range) {
    case 2: return {true, false, false, false, false};
    case 3: return {true, true, false, false, false};
    case 4:
    case 5: return {true, true, true, false, false};
    case 6:
    case 7: return {true, true, true, true, false};
    case 8: return {true, true, true, true, true};
    default: return {};
    }
}

TDpnAttributeLook DpnAttributeLook(uint32_t propertyType)
{
    TDpnAttributeLook look;
    switch (propertyType) {
    case 2:
    case 3:
        look.Kinds = DpnKindSelItems(propertyType);
        look.AreaLabel = "Užitná plocha"_cz;
        look.Count = TDpnAttributeLook::Shown;
        look.CountLabel = "Podlaží"_cz;
        break;
    case 5:
    case 9:
        look.Kinds = DpnKindSelItems(5);
        look.AreaLabel = "Celková užitná plocha"_cz;
        look.Count = TDpnAttributeLook::Shown;
        look.CountLabel = "Počet jednotek"_cz;
        break;
    case 6:
        look.Kinds = DpnKindSelItems(6);
        look.AreaLabel = "Užitná plocha"_cz;
        look.BuiltUp = true;
        look.BuiltUpLabel = "Zastavěná plocha"_cz;
        look.LandArea = true;
        break;
    case 7:
        look.Kinds = DpnKindSelItems(7);
        look.AreaLabel = "Plocha";
        break;
    case 8:
        look.Kinds = DpnKindSelItems(8);
        look.AreaLabel = "Celková užitná plocha"_cz;
        look.BuiltUp = true;
        look.BuiltUpLabel = "Zastavěná plocha"_cz;
        look.LandArea = true;
        break;
    case 4:
        // Land switches the attribute part off and leaves AreaLabel null, so that label keeps its
        // text, and the count panel stays as the previous type left it.
        look.Kinds = DpnKindSelItems(4);
        look.Attributes = false;
        look.LandArea = true;
        look.Count = TDpnAttributeLook::Unchanged;
        break;
    default:
        look.Kinds = DpnKindSelItems(1);
        look.AreaLabel = "Užitná plocha"_cz;
        look.BuiltUp = true;
        look.BuiltUpLabel = "Zastavěná plocha"_cz;
        look.LandArea = true;
        break;
    }
    return look;
}

void EmptyDpnResults(TQXDataObject &search)
{
    TQXList *list = Results(search);
    // The cast selects the overload that takes an index; Extract also accepts a pointer, and a
    // plain 0 could mean either.
    while (list && list->GetSize() > 0)
        list->Extract(static_cast<uint16_t>(0));
}

bool RunDpnSearch(TQXDataObject &search)
{
    EnsureDataModuleDPN();
    EmptyDpnResults(search);
    TQXList *list = Results(search);
    if (!list)
        return false;
    if (IsDpnLocalStore()) {
        // The store inserts references to its own records, so the takeover below is not needed
        // here; a search without matches still returns true.
        ProvDB().Search(&search, list);
        return true;
    }
    const bool found = DpnDepositClient().SearchDeposit(search, *list);
    // the rows are this module's: the list only refers to them, so that taking them out of it
    // frees nothing and leaves nothing unowned
    for (uint16_t i = 0; i < list->GetSize(); ++i)
        if (!list->IsReference(i)) {
            // The row returns to the position it came from, so order and size are kept and i stays
            // right. This runs after a failed search too, so rows that arrived before the failure
            // also get their owner.
            TQXDataObject *row = Row(*list, i);
            list->Extract(i);
            Hold(row);
            list->InsertRef(row, i);
        }
    return found;
}

TQXDataObject *DpnRowDetail(TQXDataObject &row)
{
    // An attached card must win: for a record added but not yet saved it is the full copy made by
    // TProvDB::Add, with no item file to read instead.
    if (TQXDataObject *detail = AttachedDetail(row))
        return detail;
    return FetchDetail(row);
}

uint16_t AttachDpnDetails(TQXDataObject &search)
{
    TQXList *list = Results(search);
    if (!list)
        return 0;
    // Collected first so that no wait window is held when nothing is missing. With 5 chosen rows,
    // 2 of them having cards and 1 failing to load, 3 are wanted and 2 is returned.
    std::vector<TQXDataObject *> wanted;
    for (uint16_t i = 0; i < list->GetSize(); ++i)
        if (TQXDataObject *row = Row(*list, i); row && row->GetBool("Vyber") && !AttachedDetail(*row))
            wanted.push_back(row);
    if (wanted.empty())
        return 0;
    // the deposit's cards load behind one wait window, not one flashing up per card
    struct THold {
        // Null in local mode, where no window is held; otherwise the destructor releases the
        // window even when a load throws.
        TDataModuleDPN *Module;
        ~THold()
        {
            if (Module)
                Module->ReleaseWaitWindow();
        }
    } hold{IsDpnLocalStore() ? nullptr : &EnsureDataModuleDPN()};
    if (hold.Module)
        hold.Module->HoldWaitWindow();
    uint16_t attached = 0;
    for (TQXDataObject *row : wanted)
        if (FetchDetail(*row))
            ++attached;
    return attached;
}

void FreeDpnSearchResults()
{
    Held().reset();
}

std::size_t DpnSearchResultsHeld()
{
    return Held() ? Held()->size() : 0;
}
