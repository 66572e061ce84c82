// The import of the older program's comparables file through its converter library.
#include "LocalStore.h"

#include "Cp1250.h"
#include "DpnClasses.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "Streams.h"
#include "System.h"

#include <memory>
#include <vector>

namespace {

// The converter's C interface: it reads the older comparables file and hands its cards to
// write (possibly in several pieces) as i32 count, then count DC_POROV_NEM_FULL records. The
// data-class registry is passed through for the converter's own lookups.
using TReadOldPorovDB = int32_t (*)(const void *source, uint64_t sourceSize, void *sink,
                                    void (*write)(void *sink, const void *data, uint64_t size),
                                    const void *dataClasses);

// A converter writes the cards of a file of at most this size; more is a fault of the
// converter, not a store.
constexpr uint64_t kConvertedLimit = uint64_t(1) << 30;

struct TSink {
    TMemoryStream Stream;
    bool Overflow = false;
};

void AppendToSink(void *sink, const void *data, uint64_t size)
{
    auto *s = static_cast<TSink *>(sink);
    if (s->Overflow || data == nullptr)
        return;
    if (size > kConvertedLimit - static_cast<uint64_t>(s->Stream.Size())) {
        s->Overflow = true;
        return;
    }
    s->Stream.WriteBuffer(data, static_cast<int64_t>(size));
}

// Property types of the older program (index) as record types; 24 has no type of its own
// and joins "Ostatní" like every code above.
constexpr uint32_t kOldTypes[] = {1, 5, 8, 8, 8, 2, 6, 6, 6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 4, 2, 3, 8};

const char *DamagedText() { return "Převedená data porovnatelných nemovitostí jsou poškozena."_cz; }

}  // namespace

uint32_t OldPropertyType(uint16_t code) { return code < std::size(kOldTypes) ? kOldTypes[code] : 8; }

void CardToItem(TQXDataObject &card, TQXDataObject &record)
{
    record.Assign(&card);
    record.SetDword("Typ nemovitosti", OldPropertyType(card.GetWord("TypNemovitosti")));
    const struct {
        const char *Item, *Card;
    } strings[] = {{"Nemovitost.Nazev", "Nazev"}, {"Nemovitost.Mesto", "Mesto"}, {"Nemovitost.Ulice", "Ulice"},
                   {"Nemovitost.CP", "CP"},       {"Nemovitost.CO", "CO"},       {"Nemovitost.PSC", "PSC"}};
    for (const auto &s : strings)
        record.SetString(s.Item, card.GetString(s.Card));
    const struct {
        const char *Item, *Card;
    } numbers[] = {{"OP", "OP"},     {"Zastavena plocha", "ZP"}, {"PPVP", "PPVP"},      {"ZPVP", "ZPVP"},
                   {"HUP", "HUP"},   {"CUP", "CUP"},             {"Kupni cena", "Cena"}};
    for (const auto &n : numbers)
        record.SetDouble(n.Item, card.GetDouble(n.Card));
    for (uint16_t k = 0; k < 31; ++k)
        record.SetDouble("Koeficienty", card.GetDouble("BKoeficienty", k), k);
}

void TProvDB::ImportOldDatabase(const TQXString &path)
{
    EnsureLoaded();
    if (path.IsEmpty())
        return;
    std::string bytes;
    if (!os::IsRegularFile(QXToUtf8(path)))
        return;
    if (!os::ReadWholeFile(QXToUtf8(path), bytes, kConvertedLimit))
        throw EQXException(Utf8ToQX("Soubor " + QXToUtf8(path) + " nelze přečíst."));
    const TQXString failure("chyba ValOldReader.dll");
    const std::string library = OldConverterPath();
    void *handle = library.empty() ? nullptr : os::System().LoadLibrary(library);
    if (handle == nullptr)
        throw EQXException(failure);
    struct Unload {
        void *Library;
        ~Unload() { os::System().FreeLibrary(Library); }
    } unload{handle};
    auto convert = reinterpret_cast<TReadOldPorovDB>(os::System().LibrarySymbol(handle, "readOldValOldPorovDB"));
    if (convert == nullptr)
        return;
    TSink sink;
    convert(bytes.data(), bytes.size(), &sink, &AppendToSink, TQXDataClass::GetClasses());
    if (sink.Overflow)
        throw EQXException(DamagedText());
    sink.Stream.SetPosition(0);
    int32_t count = 0;
    if (sink.Stream.Remaining() < 4)
        throw EQXException(DamagedText());
    sink.Stream.ReadBuffer(&count, 4);
    // every record takes bytes: a count above the bytes left is damage, not a promise
    if (count < 0 || count > sink.Stream.Remaining())
        throw EQXException(DamagedText());
    std::vector<std::unique_ptr<TQXDataClassObject>> converted;
    try {
        for (int32_t i = 0; i < count; ++i) {
            TQXDataClassObject card(PorovNemFullClass());
            card.Read(sink.Stream);
            converted.emplace_back(TQXDataClassObject::CreateDCO(DpnItemClass()));
            CardToItem(card, *converted.back());
        }
    } catch (const std::exception &) {
        // one message for every damage of the converter's output; nothing is added
        throw EQXException(DamagedText());
    }
    for (const auto &record : converted)
        Add(*record);
}
