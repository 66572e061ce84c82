// Fuzz target for the URS catalogue reader.
//
// The input is a whole catalogue file. A damaged one must end in a library exception; a file
// that is read must give its selection lists and every item record inside it without
// reading out of bounds or hanging in the share normalisation.
#include "QXDataObject.h"
#include "QXException.h"
#include "ThuItem.h"
#include "ThuUrs.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    RegisterThuDataClasses();
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    TURS set;
    try {
        set.Append(ParseUrsCatalogue("fuzz.dat", bytes));
    } catch (const EQXException &) {
        return 0;
    }
    // The reader made sure every item offset lies inside the file.
    const TURSItem &cat = set.GetCatalogue(0);
    set.GetJksoTree(0);
    set.GetJksoSelItems(0);
    set.GetCatalogueSelItems();
    for (const auto &entry : cat.Index) {
        try {
            auto item = MakeUrsItemData(
                entry, ParseUrsItemRecord("fuzz.dat", bytes.data() + entry.Offset, size - entry.Offset, entry.Offset));
            for (uint16_t k = 0; k < THU_QUANTITY_SLOTS; ++k)
                set.GetQuantityUnit(0, item->GetByte("MJ", k));
        } catch (const EQXException &) {
        }
    }
    return 0;
}
