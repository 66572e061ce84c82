// Fuzz target for the deposit card: any bytes as the card the service sends, read into a
// record, prepared and exported again. A card that exports reads back with the same bit sets
// and photos' count of networks.
#include "CardXml.h"
#include "DpnClasses.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "SoapPath.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TXmlPathReader answer(std::string_view(reinterpret_cast<const char *>(data), size));
    std::unique_ptr<TQXDataClassObject> card(TQXDataClassObject::CreateDCO(DpnItemClass()));
    ReadCard(answer, *card, 1, nullptr);
    for (int n = 1; n <= CardPhotoCount(answer) && n <= 20; ++n) {
        CardPhotoId(answer, n);
        const int slot = CardPhotoSlot(answer, n);
        if (slot < -1 || slot >= 13)
            std::abort();
    }
    PrepareCardExport(*card);
    std::string xml;
    TQXString errors;
    if (!BuildCardXml(*card, xml, errors))
        return 0;
    const TXmlPathReader again(xml);
    std::unique_ptr<TQXDataClassObject> back(TQXDataClassObject::CreateDCO(DpnItemClass()));
    ReadCard(again, *back, 1, nullptr);
    for (const char *item : {"Pripojky", "Rizika", "Rekonstrukce", "Rekonstrukce J", "KU"})
        if (back->GetDword(item) != card->GetDword(item))
            std::abort();
    return 0;
}
