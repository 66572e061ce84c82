// Fuzz target for the unit overview's import: the whole input is the file's text. Whatever it
// holds, the import must end, add at most one unit per line, keep the numbers of flats and
// non-residential units unique and give a bounded list of messages.
#include "BankData.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "UnitCsvImport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool registered = [] {
        RegisterBankDataClasses();
        return true;
    }();
    (void)registered;
    if (size > kBQUnitCsvMaxBytes)
        return 0;
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::unique_ptr<TQXDataObject> overview(
        TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PREHLED_JEDNOTEK")));
    // the messages a box can show, and one that counts the rest
    if (ImportBQUnitCsv(*overview, text).size() > kBQUnitCsvShownMessages + 1)
        std::abort();
    size_t units = 0;
    std::set<uint32_t> numbers;
    for (const char *list : {"Byty", "Nebyty", "Garaze"}) {
        const TQXList *l = overview->GetList(list);
        units += l->GetSize();
        if (std::string(list) == "Garaze")
            continue;
        for (uint16_t i = 0; i < l->GetSize(); ++i)
            if (!numbers.insert(dynamic_cast<TQXDataObject *>(l->GetItem(i))->GetDword("Idx jednotka")).second)
                std::abort();
    }
    size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    if (units > lines + 1)
        std::abort();
    return 0;
}
