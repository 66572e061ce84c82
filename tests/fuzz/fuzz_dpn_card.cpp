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
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TXmlPathReader answer(std::string_view(reinterpret_cast<const char *>(data), size));
    std::unique_ptr<TQXDataClassObject> card(TQXDataClassObject::CreateDCO(DpnItemClass()));
    ReadCard(answer, *card, 1, nullptr);
    const std::vector<TCardPhoto> photos = CardPhotos(answer);
    if (photos.size() != size_t(answer.Count("Nemovitost\\Fotodokumentace\\Foto\\")))
        std::abort();
    for (size_t n = 0; n < photos.size() && n < 20; ++n) {
        if (photos[n].Slot < -1 || photos[n].Slot >= 13)
            std::abort();
        const std::string record = "Fotodokumentace\\Foto#" + std::to_string(n + 1) + "\\Id";
        if (photos[n].Id != answer.IntValue("Nemovitost\\", record))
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
