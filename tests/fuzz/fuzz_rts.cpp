// Fuzz target for the RTS catalogue reader.
//
// The input is a whole catalogue file. A damaged one must end in a library exception; a file
// that is read must serve every item, its KMCH choices, shares and the item tree from memory
// without an index falling outside its table.
#include "QXDataObject.h"
#include "QXException.h"
#include "ThuItem.h"
#include "ThuRts.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    RegisterThuDataClasses();
    TRTS set;
    try {
        set.Append(ParseRtsCatalogue("fuzz.dat", std::string(reinterpret_cast<const char *>(data), size)));
    } catch (const EQXException &) {
        return 0;
    }
    set.GetItemTree(0);
    set.GetFirstItemIndex(0);
    const auto count = static_cast<int32_t>(set.GetCatalogue(0).Items.size());
    uint16_t shares[THU_ELEMENT_COUNT];
    for (int32_t i = 0; i < count; ++i) {
        set.GetItemData(0, i);
        set.GetKmchSelItems(0, i);
        set.GetDefaultKmch(0, i);
        for (uint8_t k = 0; k < 10; ++k)
            set.GetConstructionShares(0, i, k, shares);
    }
    return 0;
}
