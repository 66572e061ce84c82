// Fuzz target for the sheet's pasted and dropped line records: the bytes come from another
// program through the clipboard. Damaged input and records of another class must end in a
// library exception with the list unchanged; an accepted record adds exactly one line.
#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "QXSheetModel.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{

extern TQXDataClass DC_FZ_LINE;
DataItem gLineItems[] = {
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {"Pocet", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Plocha", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Vzorec", QX_EXPRESSION, 0, 0, 0, true, nullptr},
    {"Pod", QX_LIST, &DC_FZ_LINE, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_FZ_LINE("DC_FZ_LINE", 1, gLineItems);
DataItem gHolderItems[] = {{"Radky", QX_LIST, &DC_FZ_LINE, 0, 0, true, nullptr}, {}};
TQXDataClass DC_FZ_HOLDER("DC_FZ_HOLDER", 1, gHolderItems);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(&DC_FZ_LINE);
    TQXDataClass::RegisterDataClass(&DC_FZ_HOLDER);
    std::unique_ptr<TQXDataClassObject> holder(TQXDataClassObject::CreateDCO(&DC_FZ_HOLDER));
    TQXSheetModel model;
    model.Reference = "Radky";
    model.DataObjectSource = [&] { return holder.get(); };
    model.InsertLine(0);
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    bool pasted = false;
    try {
        pasted = model.PasteLine(0, bytes);
    } catch (const Exception &) {
        // Refused input: the expected outcome for damaged bytes.
    }
    const uint16_t expected = pasted ? 2 : 1;
    if (holder->GetList("Radky")->GetSize() != expected || model.DataLineCount() != expected)
        __builtin_trap();
    return 0;
}
