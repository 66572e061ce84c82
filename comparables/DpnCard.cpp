// The card's logic apart from its window: panel layout, place codes, main photograph, map link.
#include "DpnCard.h"

#include "Cp1250.h"
#include "DepositClient.h"
#include "HttpClient.h"
#include "ILexikon.h"
#include "LexikonCodes.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXFormat.h"
#include "RegistryStore.h"

#include <algorithm>
#include <memory>

// The braces fill Known, House, Unit and LocationFollows in that order. Type 2, for example, gives
// a known layout with the unit panels shown, the house panels hidden and the location panel behind
// the unit reconstruction.
TDpnCardLayout DpnCardLayout(uint32_t propertyType)
{
    TDpnCardLayout layout;
    switch (propertyType) {
    case 1:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        layout = {true, true, false, TDpnCardPanel::HouseReconstruction};
        break;
    case 2:
    case 3:
        layout = {true, false, true, TDpnCardPanel::UnitReconstruction};
        break;
    case 4:
        layout = {true, false, false, TDpnCardPanel::Prices};
        break;
    default:
        break;
    }
    return layout;
}

void SetDpnRegionCode(TQXDataObject &record)
{
    record.SetString("Kód region"_cz, RegionCodeText(record.GetByte("Region")));
}

void SetDpnDistrictCode(TQXDataObject &record)
{
    // The text depends on both numbers, so it has to be written again after a change of the region
    // too, not only of the district.
    record.SetString("Kód okres"_cz, DistrictCodeText(record.GetByte("Region"), record.GetByte("Okres")));
}

TDpnKUResult ApplyDpnKU(TQXDataObject &record, ILexikon &lexikon, int64_t code, bool typed)
{
    TDpnKUResult result;
    // Tested before the cast below, which would turn -1 into 4294967295 and move the lexicon
    // there.
    if (code == -1)
        return result;
    // The lexicon stays on this code after the return, also when it does not know it. All names
    // and codes below are read from that position.
    lexikon.SetKodKU(uint32_t(code));
    if (!lexikon.ValidData()) {
        // An unknown code from the selector returns with Applied false and an empty Error, so the
        // caller has no message to show.
        if (typed)
            result.Error = lexikon.ErrorMessage();
        return result;
    }
    result.Applied = true;
    record.SetString("NazevKraje", lexikon.NazevKraje());
    record.SetString("NazevOkresu", lexikon.NazevOkresu());
    record.SetString("NazevObce", lexikon.NazevObce());
    record.SetString("NazevKU", lexikon.NazevKU());
    record.SetString("Kód region"_cz, RegionCodeText(lexikon.KodKraje()));
    record.SetString("Kód okres"_cz, DistrictCodeText(lexikon.KodKraje(), lexikon.KodOkresu()));
    // A code chosen in the selector leaves these four items as they are. A typed one may lie in
    // another region, so the whole place is rewritten to match it.
    if (typed) {
        // the region as the lexicon delivers it: only its code text writes 21 and 81 as 20 and 80
        record.SetByte("Region", lexikon.KodKraje());
        record.SetByte("Okres", lexikon.KodOkresu());
        record.SetDword("Obec", lexikon.KodObce());
        record.SetDword("KU", uint32_t(code));
        result.PlaceWritten = true;
    }
    record.SetDword("Kód KU"_cz, lexikon.KodKU());
    return result;
}

TQXString DpnCardPlaceMissing(TQXDataObject &record)
{
    // 0 is what a new record holds; the lexicon's codes start above it
    const uint8_t region = record.GetByte("Region");
    const uint32_t municipality = record.GetDword("Obec");
    // All bits set is the no-value of an item, 0xFF in a byte and 0xFFFFFFFF in a dword, and
    // counts as not chosen just like 0. The region is tested first, so a card lacking both asks
    // for the region.
    if (region == 0 || region == 0xFF)
        return "Vyberte kraj, ve kterém nemovitost leží. Bez kraje a obce ji vyhledávání v databázi nenajde."_cz;
    if (municipality == 0 || municipality == 0xFFFFFFFFu)
        return "Vyberte obec, ve které nemovitost leží. Bez obce ji vyhledávání v databázi nenajde."_cz;
    return {};
}

bool TakeDpnMainPhoto(TQXDataObject &record, const char *photo)
{
    TQXFile *clicked = record.GetFile(photo);
    TQXFile *main = record.GetFile("Main foto");
    if (clicked == nullptr || main == nullptr || clicked->IsEmpty())
        return false;
    // Kept before the next line overwrites the main photograph, as it may still have to go into
    // the clicked slot.
    const TQXFile former = *main;
    *main = *clicked;
    // with no main photograph before, the clicked one stays where it is as well
    if (!former.IsEmpty())
        *clicked = former;
    return true;
}

std::string DpnMapSite()
{
    // The site must start with the scheme and may hold no "#" or "?", since DpnMapAddress appends
    // its own fragment to it.
    std::string site = os::RegistryStore::TextValue(kDepositRegistryKey, "MapSite");
    // only a secure address of a site: nothing else is opened in the user's browser
    if (site.rfind("https://", 0) != 0 || site.find_first_of(" \"<>#?\\") != std::string::npos)
        site = "https://mapy.cz";
    while (site.size() > 8 && site.back() == '/')
        site.pop_back();
    return site;
}

namespace {

// Fixed notation with 5 decimals and a full stop, whatever the user's locale.
std::string Coordinate(double value)
{
    // With a decimal comma, 50.1 is first formatted as "50,10000" and then becomes "50.10000".
    std::string text = QXToUtf8(FormatFixed(value, 5));
    std::replace(text.begin(), text.end(), QXDecimalSeparator, '.');
    return text;
}

}  // namespace

std::string DpnMapAddress(TQXDataObject &record)
{
    const std::string lat = Coordinate(record.GetDouble("GPSLat"));
    const std::string lon = Coordinate(record.GetDouble("GPSLon"));
    TQXString name = record.GetString("Nemovitost.Nazev");
    if (name.IsEmpty())
        name = "Nemovitost";
    // Longitude goes first, as x, and latitude second, as y. For latitude 50.1 and longitude 14.4
    // the fragment starts "#x=14.40000&y=50.10000", and the pair is repeated in the point's own
    // part, parted by encoded commas. The name is encoded so that a "&" or a space in it cannot
    // break the fragment.
    return DpnMapSite() + "/#x=" + lon + "&y=" + lat + "&z=16&t=s&d=user_" + lon + "%2C" + lat + "%2C" +
           net::EncodePathSegment(QXToUtf8(name)) + "~_1";
}

std::vector<TLexikonItem> DpnPlaces(ILexikon *lexicon, TQXDataObject *record, int level)
{
    // The regions need no record, so level 0 accepts a null one. The deeper levels read the parent
    // codes from it.
    if (!lexicon || (level > 0 && !record))
        return {};
    switch (level) {
    case 0: return lexicon->GetKraje();
    case 1: return lexicon->GetOkresy(record->GetByte("Region"));
    case 2: return lexicon->GetObce(record->GetByte("Region"), record->GetByte("Okres"));
    default: return lexicon->GetKUForObec(record->GetDword("Obec"));
    }
}
