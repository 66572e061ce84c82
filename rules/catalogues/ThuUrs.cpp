// Reader of the URS price catalogue files "urs*.dat" and the catalogue set TURS.
//
// File layout (little-endian; texts Windows-1250 with a u32 length, no terminator):
//
// | offset      | size  | meaning                                                        |
// |-------------|-------|----------------------------------------------------------------|
// | 0           | 4     | length of the magic, must be 34                                |
// | 4           | 34    | "Datovy soubor s cenami firmy URS." and the byte 0x1A          |
// | 38          | 2     | format version, 0 or 1                                         |
// | 40          | 4 + L | catalogue name                                                 |
// | 44 + L      | 4     | item count N                                                   |
// | 48 + L      | 4     | offset of the index                                            |
// | 52 + L      | 4     | further header value, kept, not used                           |
// | index       |       | N index records                                                |
// | after index | 4     | count S of catalogue strings, then S texts                     |
// | by offset   |       | the item records                                               |
//
// Index record: text name; u16 JKSO class; u8 group digits; u8 third part; u32 fourth part;
// a second text (skipped); u32 offset of the item record.
// Item record: text description; 5 × u32 (the first is the price basis P0, whole crowns
// that the item takes × 1000); 6 × u8 quantity-kind codes; 6 × u32 quantities; 59 × u32 element prices.
//
// Versions read: 0 and 1; nothing is ever written. Refused, with the file named: a magic
// length other than 34, another magic, a version above 1, a count, length or offset that
// reaches past the end of the file, and an index record whose item record (at its smallest)
// does not fit before the end. Values the program does not know (JKSO classes outside 801
// to 839, quantity codes without a text) are kept and shown with an empty text.
#include "ThuUrs.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXFiles.h"
#include "QXHooks.h"
#include "Streams.h"
#include "ThuFile.h"
#include "ThuItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

constexpr uint32_t kMagicLength = 34;
constexpr char kMagic[kMagicLength + 1] = "Datovy soubor s cenami firmy URS.\x1A";
constexpr uint16_t kLastVersion = 1;
// u16 class, two bytes, u32 part, two text lengths and the offset: the smallest index record.
constexpr uint64_t kMinIndexRecord = 2 + 1 + 1 + 4 + 4 + 4 + 4;
// Everything of an item record after its description.
constexpr uint64_t kItemTail = 5 * 4 + 6 + 6 * 4 + THU_ELEMENT_COUNT * 4;

// Shares are brought to 100 % in steps this small, and are done within half a step.
constexpr double kShareStep = 0.0001;
constexpr double kShareTolerance = 0.00005;
// A sum this far from 100 % is no rounding matter but a damaged item: the shares are shown
// as they are. It also bounds the number of steps at 1 000 000.
constexpr double kShareMaxCorrection = 100.0;

// Quantity kinds: label, unit, price unit.
struct TQuantityKind {
    const char *Label;
    const char *Unit;
    const char *PriceUnit;
};

#define VOL(t) {t, "m3", "Kč/m3"_cz}
#define AREA(t) {t, "m2", "Kč/m2"_cz}
#define LEN(t) {t, "m", "Kč/m"_cz}
const TQuantityKind kQuantityKinds[] = {
    VOL("Prostor:"), VOL("Obestavěný prostor:"_cz), VOL("Obestavěný prostor UP:"_cz),
    VOL("Objem vnitřku van:"_cz), VOL("Objem vodojemu:"), VOL("Objem nádrže:"_cz), VOL("Objem hráze:"_cz),
    VOL("Užitný prostor:"_cz), VOL("Užitný objem:"_cz), VOL("Objem zdiva:"),
    VOL("Objem aktivační a dosazovací části:"_cz), VOL("Kapacita nádrží:"_cz), VOL("Kapacita seníku:"_cz),
    VOL("Kapacita jímky:"_cz), VOL("Kapacita žlabu:"_cz), VOL("Kapacita hnojiště:"_cz),
    VOL("Bezpečnostní rezerva:"_cz),
    AREA("Plocha"), AREA("Zastavěná plocha:"_cz), AREA("Zpevněná plocha:"_cz), AREA("Podlahová plocha:"_cz),
    AREA("Prodejní plocha:"_cz), AREA("Půdorysná plocha:"_cz), AREA("Provozní plocha:"_cz),
    AREA("Plocha mostovky:"), AREA("Užitková plocha:"_cz), AREA("Užitková plocha bytu:"_cz),
    AREA("Hrací plocha:"_cz), AREA("Účelová plocha:"_cz), AREA("Plocha kal. polí:"_cz),
    AREA("Upravená plocha:"_cz), AREA("Čistá užitná plocha:"_cz), AREA("Plocha hlavních místností:"_cz),
    AREA("Obytná plocha:"), AREA("Plocha tělocvičen:"_cz), AREA("Plocha restaurace:"), AREA("Plocha stěny:"_cz),
    AREA("Skladová plocha:"_cz), AREA("Plocha území:"_cz), AREA("Ozvučená hrací plocha:"_cz),
    AREA("Plocha komunikace:"), AREA("Komunikace, plocha:"), AREA("plocha chodníků"_cz),
    AREA("Osvětlovací zařízení"_cz),
    LEN("Délka oplocení:"_cz), LEN("Délka trasy:"_cz), LEN("Délka komunikace:"_cz), LEN("Délka chodníku:"_cz),
    LEN("Délka hráze:"_cz), LEN("Délka protlaku:"_cz), LEN("Délka mostu:"_cz), LEN("Délka dráhy:"_cz),
    LEN("Délka kabelu:"_cz), LEN("Délka úpravy:"_cz), LEN("Délka objektu:"_cz), LEN("Délka:"_cz),
    LEN("Hloubka studny:"), LEN("Výška komínu:"_cz),
    {"Počet ekvivalentních obyvatel:"_cz, "obyv.", "Kč/obyv."_cz},
    {"Počet bytových jednotek:"_cz, "bytů"_cz, "Kč/byt"_cz},
    {"Počet žáků:"_cz, "žáků"_cz, "Kč/žáka"_cz},
    {"Počet strávníků:"_cz, "", "Kč"_cz},
    {"Počet zaměstnanců:"_cz, "", "Kč"_cz},
    {"Počet lůžek:"_cz, "lůžek"_cz, "Kč/lůžko"_cz},
    {"Počet lékařských pracovišť:"_cz, "", "Kč"_cz},
    {"Počet míst v sále:"_cz, "míst"_cz, "Kč/místo"_cz},
    {"Počet míst u stolu:"_cz, "míst"_cz, "Kč/místo"_cz},
    {"Počet garáží:"_cz, "garáží"_cz, "Kč/garáž"_cz},
    {"Počet stání:"_cz, "stání"_cz, "Kč/stání"_cz},
    {"Počet pracovních míst:"_cz, "míst"_cz, "Kč/místo"_cz},
    {"Počet jídel:"_cz, "jídel"_cz, "Kč/jídlo"_cz},
    {"Počet ustajených míst:"_cz, "míst"_cz, "Kč/místo"_cz},
    {"Počet stožárů:"_cz, "", "Kč"_cz},
    {"Denní frekvence osob:"_cz, "osob", "Kč/osobu"_cz},
    {"Denní kapacita návštěvníků:"_cz, "", "Kč"_cz},
    {"Kapacita skladu:", "l", "Kč/l"_cz},
    {"Délka drenáží:"_cz, "m", "Kč/m"_cz},
    {"Odvodněné plochy:"_cz, "ha", "Kč/ha"_cz},
    {"Kapacita školy v žácích:"_cz, "", "Kč"_cz},
};
#undef VOL
#undef AREA
#undef LEN
static_assert(std::size(kQuantityKinds) == 79);
// Codes from here on name the catalogue's own strings.
constexpr uint8_t kFirstStringCode = 128;

// JKSO classes with a name and their nine group names.
struct TJksoClass {
    uint16_t Class;
    const char *Name;
    const char *Groups[9];
};

const TJksoClass kJksoClasses[] = {
    {801, "Budovy",
     {"pro zdravotní péči a služby"_cz, "pro komunální služby a osobní hygienu"_cz, "pro výuku a výchovu"_cz,
      "pro vědu, kulturu a osvětu"_cz, "pro tělovýchovu"_cz, "pro řízení, správu a administrativu"_cz,
      "pro společné ubytování a rekreaci"_cz, "pro obchod a společné stravování"_cz,
      "pro sociální péči"_cz}},
    {802, "Haly",
     {"pro vědu, kulturu a osvětu"_cz, "pro tělovýchovu"_cz, "pro obchod a společné stravování"_cz,
      "občanské výstavby ostatní"_cz}},
    {803, "Budovy pro bydlení"_cz,
     {"domy bytové typové s celostátně neunifikovanými konstrukčními soustavami"_cz,
      "domy bytové typové s konstrukčními soustavami TO"_cz,
      "domy bytové typové s celostátně unifikovanými konstrukčními soustavami panelovými"_cz,
      "domy bytové typové s celostátně unifikovanými konstrukčními soustavami jinými než panelovými"_cz,
      "domy bytové netypové"_cz, "domky rodinné jednobytové"_cz, "domky rodinné dvoubytové"_cz,
      "chaty pro individuální rekreaci"_cz, "domky bytové se služebním vybavením"_cz}},
    {811, "Haly pro výrobu a služby"_cz,
     {"haly výrobní pro průmysl, bez jeřábových drah"_cz, "haly výrobní pro průmysl, s jeřábovými drahami"_cz,
      "haly výrobní pro energetiku"_cz, "haly pro dopravu a spoje",
      "haly pro garážování, opravy a údržbu vozidel strojů a zařízení"_cz,
      "haly pro skladování a úpravu produktů (mimmo zemědělských produktů)"_cz,
      "haly pro skladování a úpravu zemědělských produktů"_cz,
      "haly pro zemědělskou výrobu a chov živočichů"_cz, "haly vodního hospodářství, čistíren a úpraven vod"_cz}},
    {812, "Budovy pro výrobu a služby"_cz,
     {"budovy výrobní pro průmysl, speciální"_cz, "budovy výrobní pro energetiku"_cz,
      "budovy vodního hospodářství, čistíren a úpraven vod"_cz,
      "budovy pro zemědělskou výrobu a chov živočichů"_cz, "budovy pro dopravu a spoje",
      "budovy pro garážování, opravy a údržbu vozidel, strojů a zařízení"_cz,
      "budovy pro skladování a úpravu produktů"_cz, "budovy pro skladování zemědělských produktů"_cz, ""}},
    {813, "Věže, stožáry, komíny"_cz,
     {"věže chladící a odplynovače"_cz, "věže ostatní"_cz, "stožáry"_cz, "zásobníky věžové (sila)"_cz, "", "", "",
      "komíny vysoké a kanály kouřové"_cz, ""}},
    {814, "Nádrže a jímky čistíren vod a ostatní pozemní nádrže, jímky, zásobníky, jámy"_cz,
     {"nádrže a jímky pozemní čistíren odpadních vod"_cz, "nádrže pozemní (mimo nádrží a jímek odpadních vod)"_cz,
      "zásobníky a jámy pozemní (mimo zemědělství)"_cz, "zásobníky a jámy pozemní pro zemědělství"_cz}},
    {815, "Objekty pozemní zvláštní"_cz,
     {"", "oplocení"_cz, "objekty pro chov živočichů"_cz, "zdi a valy samostatné", "", "", "", "",
      "objekty pozemní různé"_cz}},
    {817, "Objekty jaderných zařízení"_cz,
     {"objekty energetických reaktorů"_cz, "objekty neenergetických jaderných reaktorů"_cz,
      "objekty pomocných jaderných provozů a objekty speciální pro jaderná zařízení"_cz,
      "objekty provozů jaderných elektráren"_cz, "objekty pro zpracování a skladování radioaktivních látek"_cz,
      "objekty podzemní a vedení v zóně jaderných provozů"_cz}},
    {821, "Mosty",
     {"pozemních komunikací"_cz, "drážních komunikací"_cz, "sdružené"_cz, "průmyslové, mosty a lávky pro chodce"_cz,
      "mosty vodohospodářské"_cz}},
    {822, "Komunikace pozemní a letiště"_cz,
     {"", "komunikace pozemní"_cz, "plochy letišť"_cz, "dráhy lanové pozemní bezkolejové a svážnice"_cz,
      "plochy charakteru pozemních komunikací"_cz}},
    {823, "Plochy a úpravy území"_cz,
     {"", "úpravy území a samostatné zemní práce"_cz, "plochy pro tělovýchovu nekryté"_cz, "",
      "nástupiště a rampy"_cz}},
    {824, "Dráhy kolejové"_cz,
     {"spodek drah kolejových"_cz, "svršek železniční kolejí na drahách celostátních"_cz,
      "svršek železničních kolejí staničních na drahách celostátních"_cz,
      "svršek železniční výhybky na drahách celostátních"_cz, "", "", "",
      "svršek vleček železničních, městské podzemní dráhy, tramvaje"_cz, "svršek drah kolejových ostatních"_cz}},
    {825, "Objekty podzemní (mimo důlní)"_cz,
     {"tunely", "štoly"_cz, "objekty podzemní halové"_cz, "objekty podzemní plošné"_cz,
      "šachty (svislé, úklonné)"_cz, "vrty", "studny a jímání vody"_cz,
      "tunely, plošné a halové objekty městské podzemní dráhy"_cz, ""}},
    {826, "Objekty podzemní důlní"_cz,
     {"vrty", "jámy"_cz, "šibíky (slepé jámy) a komíny"_cz, "překopy"_cz, "chodby", "díla prostorová"_cz,
      "štoly důlní"_cz, "zásobníky důlní"_cz, "díla důlní doplňková"_cz}},
    {827, "Vedení trubní dálková a přípojná"_cz,
     {"vodovody trubní"_cz, "kanalizace trubní"_cz, "", "parovody a teplovody trubní"_cz,
      "plynovody a vzduchovody trubní"_cz,
      "ropovody a produktovody trubní včetně trubních vedení pro jiné látky"_cz}},
    {828, "Vedení elektrická a dráhy visuté"_cz,
     {"rozvody nadzemní elektrického proudu (včetně kabelových)"_cz,
      "vedení trolejová celostátních drah (ČSD)"_cz, "vedení trolejová vleček a drah zvláštního určení"_cz,
      "vedení trolejová městských drah"_cz, "dráhy visuté"_cz, "", "vedení podzemní silnoproudá kabelová"_cz,
      "vedení podzemní slaboproudá kabelová"_cz, ""}},
    {831, "Hydromeliorace",
     {"odvodnění (včetně regulačních drenáží)"_cz, "závlahy"_cz, "sanace území"_cz}},
    {832, "Hráze a objekty na tocích"_cz,
     {"hráze, jezy a stupně"_cz, "", "objekty budované převážně v souvislosti se zemními a kamenitými hrázemi"_cz,
      "elektrárny vodní (spodní stavba)"_cz, "objekty plavební"_cz}},
    {833, "Nádrže na tocích, úpravy toků a kanály"_cz,
     {"nádrže na tocích"_cz, "úpravy vodních toků"_cz, "kanály (mimo pro odvodnění a závlahy)"_cz}},
    {838, "Práce stavební při budování technologických zařízení"_cz,
     {"vyzdívky hutních a ocelářských pecí"_cz, "vyzdívky strojírenských pecí"_cz,
      "vyzdívky průmyslových kotlů a spalovacích zařízení"_cz, "vyzdívky sklářských pecí"_cz,
      "vyzdívky pecí na výrobu stavebních hmot a keramiky"_cz, "vyzdívky chemických pecí a zařízení"_cz,
      "vyzdívky zařízení na výrobu a úpravu plynu"_cz, "",
      "práce stavební při budování technologických zařízení ostatní"_cz}},
    {839, "Práce výrobní povahy ve stavebnictví"_cz,
     {"práce výrobní povahy ve stavebnictví v oboru 80X"_cz, "práce výrobní povahy ve stavebnictví v oboru 81X"_cz,
      "práce výrobní povahy ve stavebnictví v oboru 82X"_cz, "práce výrobní povahy ve stavebnictví v oboru 83X"_cz}},
};
static_assert(std::size(kJksoClasses) == 22);

std::string JksoText(const TSmallURSData &e)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%d%d%d%u", e.Jkso1, e.Jkso2, e.Jkso3, e.Jkso4);
    return buffer;
}

// Group number 1 to 9 of a record (0 or above 9 for digits outside 10 to 99).
int GroupNumber(const TSmallURSData &e)
{
    return e.Jkso2 / 10;
}

// Visits the index entries in order with the group number of each and whether the entry opens
// a new JKSO class or a new group; a new class always opens a new group, so every group start
// has its end.
template <class Visit>
void WalkJkso(const TURSItem &cat, Visit visit)
{
    int prevClass = -1;
    int prevGroup = -1;
    for (std::size_t i = 0; i < cat.Index.size(); ++i) {
        const TSmallURSData &e = cat.Index[i];
        const int c = e.Jkso1;
        const int g = GroupNumber(e);
        const bool newClass = i == 0 || c != prevClass;
        visit(i, e, g, newClass, newClass || g != prevGroup);
        prevClass = c;
        prevGroup = g;
    }
}

// Brings the shares to a sum of 100 in small steps over the positive shares, first to last,
// stopping as soon as the sum is close enough. Besides the tolerance the walk stops when the
// sum steps over 100 (rounding could otherwise step around the narrow window for ever) and
// when no share is positive any more; a sum too far off is left alone. Whole passes that
// cannot end the walk are taken at once, so a large correction costs no more than a small one.
void NormaliseShares(double *shares, int count, double sum)
{
    if (!std::isfinite(sum) || std::fabs(sum - 100.0) > kShareMaxCorrection)
        return;
    const double step = sum > 100.0 ? -kShareStep : kShareStep;
    while (std::fabs(sum - 100.0) > kShareTolerance) {
        int positive = 0;
        // Stepping down, every share must stay positive through the passes taken at once.
        double smallest = HUGE_VAL;
        for (int e = 0; e < count; ++e) {
            if (shares[e] <= 0)
                continue;
            ++positive;
            smallest = std::min(smallest, shares[e]);
        }
        if (positive == 0)
            return;
        double passes = std::floor(std::floor(std::fabs(sum - 100.0) / kShareStep) / positive) - 1;
        if (step < 0)
            passes = std::min(passes, std::floor(smallest / kShareStep) - 1);
        if (passes > 0) {
            for (int e = 0; e < count; ++e)
                if (shares[e] > 0)
                    shares[e] += passes * step;
            sum += passes * positive * step;
        }
        for (int e = 0; e < count && std::fabs(sum - 100.0) > kShareTolerance; ++e) {
            if (shares[e] <= 0)
                continue;
            shares[e] += step;
            sum += step;
            if ((step > 0) != (sum < 100.0))
                return;
        }
    }
}

TQXSeam<TThuFolderProc> gFolderProc;
std::unique_ptr<TURS> gInstance;

}  // namespace

TURSItem ReadUrsCatalogue(const TQXString &path)
{
    return ParseUrsCatalogue(path, ReadThuFileBytes(path));
}

TURSItem ParseUrsCatalogue(const TQXString &path, const std::string &bytes)
{
    TThuReader r(path, bytes.data(), bytes.size());
    TURSItem cat;
    cat.Path = path;

    if (r.U32() != kMagicLength)
        r.Fail("chybná délka úvodní značky"_cz);
    if (r.Bytes(kMagicLength, "soubor končí předčasně"_cz) != std::string(kMagic, kMagicLength))
        r.Fail("soubor nemá značku ceníku URS"_cz);
    cat.Version = r.U16();
    if (cat.Version > kLastVersion)
        r.Fail("neznámá verze formátu"_cz);
    cat.Name = r.Bytes(r.U32(), "název ceníku přesahuje konec souboru"_cz);
    cat.ItemCount = r.U32();
    cat.IndexOffset = r.U32();
    cat.HeaderValue = r.U32();

    r.Seek(cat.IndexOffset, "rejstřík položek leží za koncem souboru"_cz);
    r.CheckCount(cat.ItemCount, kMinIndexRecord, "počet položek přesahuje velikost souboru"_cz);
    cat.Index.resize(cat.ItemCount);
    for (uint32_t i = 0; i < cat.ItemCount; ++i) {
        TSmallURSData &e = cat.Index[i];
        e.Name = r.Bytes(r.U32(), "název položky přesahuje konec souboru"_cz);
        e.Jkso1 = r.U16();
        e.Jkso2 = r.U8();
        e.Jkso3 = r.U8();
        e.Jkso4 = r.U32();
        r.Skip(r.U32(), "text položky přesahuje konec souboru"_cz);
        const uint64_t at = r.Position();
        e.Offset = r.U32();
        if (e.Offset > bytes.size() || bytes.size() - e.Offset < 4 + kItemTail)
            ThrowThuDamaged(path, "odkaz na položku míří mimo soubor"_cz, at);
        cat.ByCode.emplace(JksoText(e), i);
    }
    const uint32_t count = r.U32();
    r.CheckCount(count, 4, "počet textů ceníku přesahuje velikost souboru"_cz);
    cat.Strings.resize(count);
    for (auto &s : cat.Strings)
        s = r.Bytes(r.U32(), "text ceníku přesahuje konec souboru"_cz);
    return cat;
}

TTHUUrsItem ReadUrsItemRecord(const TQXString &path, uint32_t offset)
{
    // Only the record is read: its length first, then as many bytes as it says.
    std::string bytes(4, '\0');
    try {
        TFileStream file(QXToUtf8(path), fmOpenRead);
        const auto size = static_cast<uint64_t>(file.Size());
        if (offset > size || size - offset < 4)
            ThrowThuDamaged(path, "odkaz na položku míří mimo soubor"_cz, offset);
        file.SetPosition(offset);
        file.ReadBuffer(bytes.data(), 4);
        const uint64_t length = TThuReader(path, bytes.data(), 4, offset).U32();
        bytes.resize(4 + static_cast<std::size_t>(std::min(length + kItemTail, size - offset - 4)));
        file.ReadBuffer(bytes.data() + 4, static_cast<int64_t>(bytes.size() - 4));
    } catch (const EStreamError &e) {
        ThrowThuUnreadable(path, e);
    }
    return ParseUrsItemRecord(path, bytes.data(), bytes.size(), offset);
}

TTHUUrsItem ParseUrsItemRecord(const TQXString &path, const char *data, uint64_t size, uint64_t offset)
{
    TThuReader r(path, data, size, offset);
    const uint32_t length = r.U32();
    if (r.Remaining() < length + kItemTail)
        ThrowThuDamaged(path, "položka přesahuje konec souboru"_cz, offset);
    TTHUUrsItem item;
    item.Description = r.Bytes(length, "položka přesahuje konec souboru"_cz);
    for (auto &v : item.Values)
        v = r.U32();
    for (auto &k : item.QuantityKinds)
        k = r.U8();
    for (auto &q : item.Quantities)
        q = r.U32();
    for (auto &p : item.ElementPrices)
        p = r.U32();
    return item;
}

std::unique_ptr<TQXDataClassObject> MakeUrsItemData(const TSmallURSData &entry, const TTHUUrsItem &item)
{
    auto data = std::make_unique<TQXDataClassObject>(&DC_THU_ITEM);
    const uint32_t p0 = item.Values[0];
    data->SetByte("Typ", 0);
    data->SetString("JKSO", JksoText(entry).c_str());
    data->SetString("NAZEV", entry.Name.c_str());
    data->SetString("POPIS", item.Description.c_str());
    data->SetDword("ZRN", ThuDwordPrice(p0 * 1000.0));
    for (int k = 0; k < THU_QUANTITY_SLOTS; ++k) {
        data->SetByte("MJ", item.QuantityKinds[k], static_cast<uint16_t>(k));
        data->SetDouble("MN", item.Quantities[k], static_cast<uint16_t>(k));
        if (item.Quantities[k] != 0)
            data->SetDouble("JC", p0 * 1000.0 / item.Quantities[k], static_cast<uint16_t>(k));
    }
    // Without a price basis there is nothing to share out: the shares stay 0.
    double shares[THU_ELEMENT_COUNT] = {};
    double sum = 0;
    for (int e = 0; e < THU_ELEMENT_COUNT; ++e) {
        data->SetDword("PC", ThuDwordPrice(item.ElementPrices[e] * 1000.0), static_cast<uint16_t>(e));
        if (p0 != 0) {
            shares[e] = static_cast<double>(item.ElementPrices[e]) / p0 * 100.0;
            sum += shares[e];
        }
    }
    if (p0 != 0)
        NormaliseShares(shares, THU_ELEMENT_COUNT, sum);
    for (int e = 0; e < THU_ELEMENT_COUNT; ++e)
        data->SetDouble("OP", shares[e], static_cast<uint16_t>(e));
    return data;
}

// ---- the set ----------------------------------------------------------------------------

TURS *TURS::GetInstance()
{
    if (!gInstance)
        gInstance = Load(gFolderProc ? gFolderProc() : GetExeDir());
    return gInstance.get();
}

void TURS::SetFolderProc(TThuFolderProc proc)
{
    gFolderProc.Set(proc);
}

void TURS::ReleaseInstance()
{
    gInstance.reset();
}

std::unique_ptr<TURS> TURS::Load(const TQXString &folder)
{
    auto set = std::make_unique<TURS>();
    if (!ReadThuFolder(folder, "URS.dat", "urs*.dat",
                       [&set](const TQXString &path) { set->Append(ReadUrsCatalogue(path)); }))
        return nullptr;
    return set;
}

void TURS::Append(TURSItem catalogue)
{
    FCatalogues.push_back(std::move(catalogue));
}

std::unique_ptr<TQXDataClassObject> TURS::GetItemData(uint8_t a, int32_t i) const
{
    if (a == 255 && i == -1 && !FCatalogues.empty()) {
        a = static_cast<uint8_t>(FCatalogues.size() - 1);
        i = 0;
    }
    const TURSItem *cat = Catalogue(a);
    if (!cat || i < 0 || static_cast<std::size_t>(i) >= cat->Index.size())
        return nullptr;
    const TSmallURSData &entry = cat->Index[static_cast<std::size_t>(i)];
    try {
        auto data = MakeUrsItemData(entry, ReadUrsItemRecord(cat->Path, entry.Offset));
        data->SetByte("ROCNIK", a);
        return data;
    } catch (const EQXException &) {
        return nullptr;
    }
}

std::string TURS::GetItemUnit(uint8_t a, int32_t i) const
{
    const TURSItem *cat = Catalogue(a);
    if (!cat || i < 0 || static_cast<std::size_t>(i) >= cat->Index.size())
        return std::string();
    try {
        const TTHUUrsItem item = ReadUrsItemRecord(cat->Path, cat->Index[static_cast<std::size_t>(i)].Offset);
        return GetQuantityUnit(a, item.QuantityKinds[0]);
    } catch (const EQXException &) {
        return std::string();
    }
}

int32_t TURS::FindItem(uint8_t a, const char *code) const
{
    const TURSItem *cat = Catalogue(a);
    if (!cat || !code)
        return -1;
    const auto it = cat->ByCode.find(code);
    return it == cat->ByCode.end() ? -1 : static_cast<int32_t>(it->second);
}

std::unique_ptr<SelItem[]> TURS::GetCatalogueSelItems() const
{
    std::vector<SelItem> items;
    for (std::size_t a = 0; a < FCatalogues.size(); ++a)
        AddSelItem(items, static_cast<int32_t>(a), FCatalogues[a].Name.c_str());
    return FinishSelTable(items);
}

std::unique_ptr<SelItem[]> TURS::GetJksoTree(uint8_t a) const
{
    std::vector<SelItem> items;
    const TURSItem *cat = Catalogue(a);
    if (cat) {
        WalkJkso(*cat, [&items](std::size_t i, const TSmallURSData &e, int g, bool newClass, bool newGroup) {
            if (i > 0 && newClass)
                AddSelItem(items, SEL_GROUP_END, nullptr);
            if (i > 0 && newGroup)
                AddSelItem(items, SEL_GROUP_END, nullptr);
            if (newClass)
                AddSelItem(items, SEL_GROUP_BEGIN, GetJksoClassName(e.Jkso1), THU_HEADER_DATA);
            if (newGroup)
                AddSelItem(items, SEL_GROUP_BEGIN, GetJksoGroupName(e.Jkso1, g), THU_HEADER_DATA);
            AddSelItem(items, static_cast<int32_t>(i), e.Name.c_str());
        });
        if (!cat->Index.empty()) {
            AddSelItem(items, SEL_GROUP_END, nullptr);
            AddSelItem(items, SEL_GROUP_END, nullptr);
        }
    }
    return FinishSelTable(items);
}

std::unique_ptr<SelItem[]> TURS::GetJksoSelItems(uint8_t a) const
{
    std::vector<SelItem> items;
    const TURSItem *cat = Catalogue(a);
    if (cat) {
        WalkJkso(*cat, [&items](std::size_t i, const TSmallURSData &e, int g, bool newClass, bool newGroup) {
            if (i > 0 && newClass)
                AddSelItem(items, SEL_GROUP_END, nullptr);
            if (newClass)
                AddSelItem(items, SEL_GROUP_BEGIN, GetJksoClassName(e.Jkso1), THU_HEADER_DATA);
            if (newGroup)
                AddSelItem(items, static_cast<int32_t>(i), GetJksoGroupName(e.Jkso1, g));
        });
        if (!cat->Index.empty())
            AddSelItem(items, SEL_GROUP_END, nullptr);
    }
    return FinishSelTable(items);
}

const char *TURS::GetQuantityLabel(uint8_t, uint8_t code) const
{
    if (code >= kFirstStringCode)
        return "Množství:"_cz;
    return code < std::size(kQuantityKinds) ? kQuantityKinds[code].Label : "";
}

const char *TURS::GetQuantityUnit(uint8_t a, uint8_t code) const
{
    if (code >= kFirstStringCode) {
        const TURSItem *cat = Catalogue(a);
        const std::size_t k = code - kFirstStringCode;
        return cat && k < cat->Strings.size() ? cat->Strings[k].c_str() : "";
    }
    return code < std::size(kQuantityKinds) ? kQuantityKinds[code].Unit : "";
}

const char *TURS::GetPriceLabel(uint8_t, uint8_t code) const
{
    if (code >= kFirstStringCode)
        return "Kč"_cz;
    return code < std::size(kQuantityKinds) ? kQuantityKinds[code].PriceUnit : "";
}

const char *TURS::GetCatalogueName(uint8_t a) const
{
    const TURSItem *cat = Catalogue(a);
    return cat ? cat->Name.c_str() : "";
}

const char *TURS::GetJksoClassName(uint16_t jksoClass)
{
    for (const auto &c : kJksoClasses)
        if (c.Class == jksoClass)
            return c.Name;
    return "";
}

// An unnamed class takes the group names of the next named class, as the group table is
// indexed by the number of named classes below it.
const char *TURS::GetJksoGroupName(uint16_t jksoClass, int groupNumber)
{
    if (jksoClass < 801 || jksoClass > 839 || groupNumber < 1 || groupNumber > 9)
        return "";
    std::size_t below = 0;
    while (below < std::size(kJksoClasses) && kJksoClasses[below].Class < jksoClass)
        ++below;
    if (below >= std::size(kJksoClasses))
        return "";
    const char *name = kJksoClasses[below].Groups[groupNumber - 1];
    return name ? name : "";
}
