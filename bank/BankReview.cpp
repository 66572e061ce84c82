/*
 * Builds the registry entry of the bank's methodology from constant tables and answers lookups on
 * it. Two setters first collect the window callback and the page creators; the first GetBQReview
 * then registers rules and data classes, turns the section table into sections, descriptors and
 * variants, and turns the page table into side-bar pages. A variant, a page creator or an icon
 * that cannot be found is passed over without an error, so the order of registration decides what
 * the entry offers. The remaining functions work on methodologies in general: a selection table
 * grouped by type, and the visibility of one page.
 */
#include "BankReview.h"

#include "QXHooks.h"

#include "BankData.h"
#include "Cp1250.h"
#include "LandComparative.h"
#include "Modules.h"
#include "OtherLand.h"
#include "OutputCheck.h"
#include "Posudek.h"
#include "PrepareData.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXFiles.h"
#include "Rules.h"
#include "SheetValidation.h"
#include "Streams.h"
#include "System.h"
#include "VecnaThu.h"
#include "Vyhlaska.h"
#include "PorovTrh.h"
#include "VynosTrh.h"

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// 256 is 0x100: its high byte 1 puts the entry into group 1 of MakeMethodologySelItems, under
// "Metodiky Trevanky". The same number is the default "Metodika" of a new document.
constexpr uint32_t kBankType = 256;
// 128 + 13 = 141. Only the three cost sections (buildings, other buildings, accessories) use it;
// the other descriptors take the decree of the document.
constexpr uint8_t kBankDecree = 141;  // edition 13 with the bank bit

// Id is the key for TQXRegReviewHierarchy::FindVariant and must match the registered spelling
// exactly, because BuildReview skips an unknown id silently.
struct TVariantEntry {
    const char *Id;
    const char *Name;         // null: offered under its own name
    // Read only together with a Name; entries with a null Name leave it null too.
    const char *Description;
};

struct TDescriptorEntry {
    const char *Id;
    const char *Name;
    uint8_t Decree;
    TQXMMethod *(*Method)();  // null: the method is not part of this program yet
    // Copied to the descriptor; false only for the market comparison and the market income
    // descriptors.
    bool DefaultUsed;
    std::vector<TVariantEntry> Variants;
};

// One section of the document; Group is the "SG_" code by which sections are looked up, and
// Caption is handed to the section twice, for both of its text parameters.
struct TSectionEntry {
    const char *Id;
    const char *Group;
    const char *Caption;
    std::vector<TDescriptorEntry> Descriptors;
};

const std::vector<TVariantEntry> &OtherBuildingVariants()
{
    // Both users of this list copy it into their own descriptor entry, so a row added here appears
    // among the other buildings and among the accessories alike.
    static const std::vector<TVariantEntry> variants = {
        {"Vedlejsi stavba", "Vedlejší stavba"_cz, "Ocenění vedlejší stavby podle § 7 vyhl. MF 456/2008 Sb."_cz},
        {"Garáž"_cz, "Garáž"_cz, "Ocenění garáže podle § 8 vyhl. MF 456/2008 Sb."_cz},
        {"Studna", "Studna", "Ocenění studny podle § 10 vyhl. MF 456/2008 Sb."_cz},
        {"Uprava", "Venkovní úprava"_cz, "Ocenění venkovní úpravy podle § 10 vyhl. MF 456/2008 Sb."_cz},
        {"Vecna THU", "Věcná hodnota dle THU"_cz, "Ocenění staveb věcnou hodnotou dle THU"_cz},
    };
    return variants;
}

// A farmland section's one income descriptor.
TSectionEntry Farmland(const char *id, const char *group, const char *caption, const char *descriptor,
                       TQXMMethod *(*method)(), const char *variant)
{
    // The single variant has no name of its own here, so BuildReview attaches the registered
    // variant directly instead of through AddVariant.
    const TDescriptorEntry income{descriptor, "Výnosová metoda"_cz, DECREE_OF_DOCUMENT, method, true,
                                  {{variant, nullptr, nullptr}}};
    return {id, group, caption, {income}};
}

// The thirteen sections in the methodology's order; each descriptor's method registers its
// variants before they are looked up by name.
const std::vector<TSectionEntry> &Sections()
{
    // Filled on the first call and kept until the program ends, so a rebuild after the registry
    // was cleared uses the same rows. The entries are positional: a field added to one of the
    // structs must be added in the same place in every row.
    static const std::vector<TSectionEntry> sections = {
        {"ObjektyTrevanka", "SG_OBJEKTY", "Ocenění nákladovou metodou"_cz,
         {{"TrevankaOb", "Věcná hodnota"_cz, kBankDecree, &GetVyhlaska3Method, true,
           {
               {"Vecna THU", "Věcná hodnota dle THU"_cz, "Ocenění staveb věcnou hodnotou dle THU"_cz},
               {"Budova BQK", "Budova", "Ocenění budovy dle § 3 vyhl. MF 456/2008 Sb."_cz},
               {"Hala BQK", "Hala", "Ocenění haly dle § 3 vyhl. 456/2008 Sb."_cz},
               {"Ing stavba BQK", "Inženýrská stavba"_cz,
                "Ocenění inženýrské stavby podle § 4 vyhl. MF 456/2008 Sb."_cz},
               {"Domek BQK", "Rodinný dům"_cz,
                "Ocenění rodinného domu, rekreační chalupy nebo rekreačního domku podle § 5 vyhl. MF 456/2008 Sb."_cz},
               {"Chata BQK", "Chata", "Ocenění rekreační nebo zahrádkářské chaty podle § 6 vyhl. MF 456/2008 Sb."_cz},
               {"Vedlejsi stavba BQK", "Vedlejší stavba"_cz,
                "Ocenění vedlejší stavby podle § 7 vyhl. MF 456/2008 Sb."_cz},
               {"Garáž BQK"_cz, "Garáž"_cz, "Ocenění garáže podle § 8 vyhl. MF 456/2008 Sb."_cz},
           }}}},
        {"ObjektyOstatniTrevanka", "SG_OSTATNI", "Ocenění ostatních staveb nákladovou metodou"_cz,
         {{"TrevankaOstatniOb", "Věcná hodnota ostatních staveb"_cz, kBankDecree, &GetVyhlaska3Method, true,
           OtherBuildingVariants()}}},
        {"PrislusenstviTrevanka", "SG_PRISLUSENSTVI", "Ocenění příslušenství nákladovou metodou"_cz,
         {{"TrevankaPrislusenstvi", "Věcná hodnota příslušenství"_cz, kBankDecree, &GetVyhlaska3Method, true,
           OtherBuildingVariants()}}},
        {"TrevankaPozemky", "SG_POZEMKY", "Ocenění pozemků"_cz,
         {{"TrevankaPz", "Porovnávací cena"_cz, DECREE_OF_DOCUMENT, &GetPozemkyPMMethod, true,
           {{"Pozemky PM", nullptr, nullptr}}}}},
        {"TrevankaPorovnání"_cz, "SG_POROVNANI", "Ocenění porovnávací metodou"_cz,
         {{"TrevankaPorov", "Tržní porovnávací cena"_cz, DECREE_OF_DOCUMENT, &GetPorovnavaciHodnotaMethod, false,
           {{"POROVNAVACI_HODNOTA_VAR", nullptr, nullptr}}}}},
        {"TrevankaVýnosy"_cz, "SG_VYNOSY", "Ocenění výnosovou metodou"_cz,
         {{"TrevankaVynos", "Tržní výnosová cena"_cz, DECREE_OF_DOCUMENT, &GetVynosTrhMethod, false,
           {
               {"VYNOSOVA_HODNOTA_BQ_VAR0", nullptr, nullptr},
               {"VYNOSOVA_HODNOTA_BQ_VAR1", nullptr, nullptr},
               {"VYNOSOVA_HODNOTA_BQ_VAR2", nullptr, nullptr},
               {"VYNOSOVA_HODNOTA_BQ_VAR3", nullptr, nullptr},
               {"VYNOSOVA_HODNOTA_BQ_VAR4", nullptr, nullptr},
               {"VYNOSOVA_HODNOTA_BQ_VAR5", nullptr, nullptr},
           }}}},
        {"Orná půda"_cz, "SG_ORNA_PUDA", "Ocenění orné půdy"_cz,
         {{"ZP-Porov-OP", "Porovnávací metoda"_cz, DECREE_OF_DOCUMENT, &GetAGPorovMethod, true,
           {{"AG bpejporov", nullptr, nullptr}, {"AG jtcporov", nullptr, nullptr}}},
          {"ZP-Vynos-OP", "Výnosová metoda"_cz, DECREE_OF_DOCUMENT, &GetAGHrreMethod, true,
           {{"AG hrre", nullptr, nullptr}}}}},
        {"Trvalý travní porost"_cz, "SG_TRAVNI_POROST", "Ocenění trvalých travních porostů"_cz,
         {{"ZP-Porov-TTP", "Porovnávací metoda"_cz, DECREE_OF_DOCUMENT, &GetAGPorovMethod, true,
           {{"AG bpejporov", nullptr, nullptr}, {"AG jtcporov", nullptr, nullptr}}},
          {"ZP-Vynos-TTP", "Výnosová metoda"_cz, DECREE_OF_DOCUMENT, &GetAGTravaHrreMethod, true,
           {{"AG trava hrre", nullptr, nullptr}}}}},
        Farmland("Vinice", "SG_VINICE", "Ocenění vinic"_cz, "ZP-Vynos-VIN", &GetAGViniceVynosMethod,
                 "AG vinice vynos"),
        Farmland("Chmelnice", "SG_CHMELNICE", "Ocenění chmelnic"_cz, "ZP-Vynos-CHM", &GetAGChmelniceMethod,
                 "AG chmelnice"),
        Farmland("Sady", "SG_SADY", "Ocenění sadů včetně trvalých porostů"_cz, "ZP-Vynos-SAD", &GetAGSadMethod,
                 "AG sad"),
        Farmland("Lesy", "SG_LESY", "Ocenění lesů a lesních porostů"_cz, "ZP-Vynos-LES", &GetAGLesMethod, "AG les"),
        Farmland("Ostatní Agrovia"_cz, "SG_OSTATNI_ZP", "Ocenění ostatních zemědělských pozemků"_cz,
                 "ZP-Vynos-OSTATNI", &GetAGOstatniMethod, "AG ostatni"),
    };
    return sections;
}

// Key ties a row to the creator set by SetBQPageCreator and does not affect the order; the
// position in the table does.
struct TPageEntry {
    int32_t Key;
    const char *Caption;
    const char *DataName;
    const char *Icon;
};

// The side bar's order. "\n\r" breaks a caption into two lines.
constexpr TPageEntry kPages[] = {
    {1, "Titulní strana"_cz, "", "TitulniStrana.ico"},
    {130, "Identifikace nemovitosti", "", "Identifikace.ico"},
    {3, "Místopis"_cz, "", "Mistopis.ico"},
    {23, "Rizika", "", "Mistopis.ico"},
    {4, "Ocenění"_cz, "", "Stavba.ico"},
    {10, "Přehled jednotek"_cz, "Přehled jednotek"_cz, "PrehledJednotek.ico"},
    {19, "Přehled jednotek - \n\rbudoucí stav"_cz, "Přehled jednotek BS"_cz, "PrehledJednotek.ico"},
    {22, "Přehled RD a pozemků"_cz, "Develop", "PrehledJednotek.ico"},
    {15, "Věcná hodnota"_cz, "", "Stavba.ico"},
    {16, "Věcná hodnota - \n\rbudoucí stav"_cz, "", "Stavba.ico"},
    {7, "Pozemky", "", "PozPrisl.ico"},
    {21, "Pozemky - \n\rbudoucí stav"_cz, "", "PozPrisl.ico"},
    {14, "Porovnávací metoda"_cz, "", "Porov.ico"},
    {17, "Porovnávací metoda - \n\rbudoucí stav"_cz, "", "Porov.ico"},
    {129, "Analýza tržního nájemného"_cz, "Analyza", "Vynos.ico"},
    {8, "Výnosová metoda"_cz, "", "Vynos.ico"},
    {18, "Výnosová metoda - \n\rbudoucí stav"_cz, "", "Vynos.ico"},
    {9, "Rekapitulace", "", "Cena.ico"},
    {20, "Rekapitulace - \n\rbudoucí stav"_cz, "", "Cena.ico"},
    {6, "Podklady a přílohy"_cz, "Podklady", "Podklady.ico"},
    {11, "Dohlídky"_cz, "", "Protokoly.ico"},
};

TQXSeam<TCreateWindowProc> &WindowProc()
{
    // A static inside the function exists from the first call on, so a setter may run during
    // another module's static initialisation without meeting an unbuilt object.
    static TQXSeam<TCreateWindowProc> proc;
    return proc;
}

TQXSeam<std::map<int32_t, TCreatePageProc>> &PageCreators()
{
    static TQXSeam<std::map<int32_t, TCreatePageProc>> creators;
    return creators;
}

// A missing icon file leaves the page without a picture.
std::shared_ptr<TMemoryStream> LoadIcon(const char *file)
{
    std::string bytes;
    const std::string path = std::string(GetExeDir().ToCharPtr()) + "Graphics/" + file;
    // The limit is 1 MiB (1u << 20 = 1 048 576 bytes); a larger file counts as unreadable and
    // gives no picture, like a missing one.
    if (!os::ReadWholeFile(path, bytes, 1u << 20))
        return nullptr;
    auto icon = std::make_shared<TMemoryStream>();
    icon->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position behind the last byte; without going back to the start a reader
    // would find nothing.
    icon->Seek(0, TSeekOrigin::soBeginning);
    return icon;
}

// The texts of the conditions of validity follow the ownership sheets as they change.
void NotifyBQReview(TQXReview *review, int code)
{
    // Other notice codes need no work here and are ignored.
    if (code == kSheetsChangedNotice)
        PrepareBQSheetTexts(review);
}

// Nothing below adds the new object to the registry by an explicit call: GetBQReview relies on
// finding it there by its id once it has been constructed.
TQXMReview *BuildReview()
{
    // Rules and data classes come first because the data objects and the variant lookups below
    // depend on them.
    RegisterRules();
    RegisterBankDataClasses();
    auto *review = new TQXMReview(kBankType, "KRT_TREVANKA", "Trevanka", "Ocenění dle metodiky Trevanky."_cz,
                                  &PrepareBQReviewData, &NotifyBQReview);
    review->PrepareSummary = &PrepareBQSummary;
    review->TemplateName = "BQ Odhad";
    review->DataClass = GetReviewDataClass();
    review->DefaultData = std::make_unique<TQXDataClassObject>(GetReviewDataClass());
    // A new document thus starts with the first brand of the title page, 256. The other brands,
    // 272 (0x110) and 288 (0x120), share the high byte 1.
    review->DefaultData->SetDword("Metodika", kBankType);
    review->StaticDataClass = GetStaticDataTrevankaClass();
    review->StaticDefaultData = std::make_unique<TQXDataClassObject>(GetStaticDataTrevankaClass());
    // The callback is copied at this moment; one set later does not reach an entry already built.
    review->CreateWindow = *WindowProc();
    review->Check = &CheckBQReview;
    // Called for its effect, the result is not needed: it has to precede the loop, where variants
    // are searched by id and one not yet registered would be left out.
    GetVecnaMethod();

    for (const TSectionEntry &entry : Sections()) {
        auto *section = new TQXMSection(entry.Id, entry.Group, entry.Caption, entry.Caption);
        for (const TDescriptorEntry &d : entry.Descriptors) {
            auto *descriptor = new TQXMethodDesc(d.Decree, d.Id, d.Name, nullptr);
            // This call must stay ahead of the variant loop, since it is what makes the
            // descriptor's variants known to FindVariant.
            descriptor->DecreeMethod = d.Method ? d.Method() : nullptr;
            descriptor->DefaultUsed = d.DefaultUsed;
            // a variant whose method is not registered yet is left out until it is
            for (const TVariantEntry &v : d.Variants) {
                TQXMVariant *variant = TQXRegReviewHierarchy::FindVariant(v.Id);
                if (variant == nullptr)
                    continue;
                // With a name the variant is offered under the bank's texts, e.g. "Budova BQK" as
                // "Budova"; without one, as for "AG les", the registered variant is listed
                // unchanged.
                if (v.Name)
                    descriptor->AddVariant(variant, v.Name, v.Description);
                else
                    descriptor->Variants.push_back(variant);
            }
            section->Descriptors.push_back(descriptor);
        }
        review->Sections.push_back(section);
    }

    for (const TPageEntry &entry : kPages) {
        // A key without a creator and a key whose creator was set to null are treated alike: the
        // page is dropped, so setting null withdraws a page before the build.
        const auto creator = PageCreators()->find(entry.Key);
        if (creator == PageCreators()->end() || creator->second == nullptr)
            continue;
        TQXReviewInterfaceItem page;
        page.CreatePage = creator->second;
        page.Caption = entry.Caption;
        page.DataName = entry.DataName;
        page.Icon = LoadIcon(entry.Icon);
        page.Key = entry.Key;
        // Of the table's pages only "Místopis" (3) and "Rizika" (23) carry parameters.
        if (entry.Key == 3 || entry.Key == 23) {
            // 0xFF000000 exceeds the range of int32_t; the cast keeps the bit pattern, which reads
            // as -16777216.
            page.Param1 = static_cast<int32_t>(0xFF000000u);
            page.Param2 = 11;
        }
        review->InterfaceItems.push_back(page);
    }
    // The default objects hold objects of classes that other modules keep as statics; those
    // are gone before the registry's own destructor runs, so the registry is emptied first.
    std::atexit([] { TQXRegReviewHierarchy::Clear(); });
    return review;
}

// Captions of the methodology groups 0 to 5; group 0's is never shown.
constexpr const char *kGroupCaptions[] = {
    "Administrativní cena"_cz, "Metodiky Trevanky", "Metodiky Ostrany", "Metodiky Pelmory", "Metodika Varnesy",
    "Obecná metodika"_cz,
};

}  // namespace

// Has to run before InitBQReview or the first GetBQReview to have an effect on the entry.
void SetBQDocumentWindowProc(TCreateWindowProc proc) { WindowProc().Set(proc); }

void SetBQPageCreator(int32_t key, TCreatePageProc creator)
{
    // Changes the one key in place: a second creator for the same key replaces the first, and the
    // other keys keep theirs.
    PageCreators().Change([&](std::map<int32_t, TCreatePageProc> &creators) { creators[key] = creator; });
}

TQXMReview *GetBQReview()
{
    // the registry owns the entry; it is looked up again after the registry was cleared
    if (TQXMReview *found = TQXRegReviewHierarchy::FindMethodology("KRT_TREVANKA"))
        return found;
    // Reached on the first call and again after a Clear; each build reads the callback and the
    // page creators afresh, which is when changed ones take effect.
    return BuildReview();
}

// Only forces the build; the program's window callback and page creators must be set by then, or
// their pages are missing from the entry.
void InitBQReview() { GetBQReview(); }

// With mask 3, types 0 to 255 come first as plain entries, then the start of "Metodiky Trevanky",
// the types 256 to 511, the group end and the table end. Within a group the registry's order is
// kept.
std::unique_ptr<SelItem[]> MakeMethodologySelItems(int32_t mask)
{
    // Unsigned, so that the bit tests are well defined for a negative mask too: -1 selects all
    // sixteen groups. Bits above 15 have no effect.
    const auto bits = static_cast<uint32_t>(mask);
    const uint32_t count = TQXRegReviewHierarchy::GetMethodologyCount();
    std::vector<SelItem> items;
    for (uint32_t group = 0; group < 16; ++group) {
        if ((bits & (1u << group)) == 0)
            continue;
        // Remembers where the group begins, to tell below whether any methodology followed its
        // start entry.
        const std::size_t start = items.size();
        // Captions exist for groups 0 to 5 only; the check keeps groups 6 to 15 from reading past
        // the array and gives them an empty caption.
        if (group != 0)
            items.push_back({SEL_GROUP_BEGIN, group < 6 ? kGroupCaptions[group] : "", nullptr, -1});
        for (uint32_t i = 0; i < count; ++i) {
            TQXMReview *m = TQXRegReviewHierarchy::GetMethodology(i);
            // Type 768 is 0x300, and 0x300 & 0xFF00 equals 3 << 8, so it falls into group 3; the
            // low byte only tells methodologies of one group apart.
            if (m && (m->Type & 0xFF00u) == (group << 8))
                items.push_back({static_cast<int32_t>(m->Type), m->Name.ToCharPtr(), nullptr, -1});
        }
        if (group != 0) {
            // Only the start entry was added, so it is taken back: a selected group without
            // methodologies leaves no empty heading.
            if (items.size() == start + 1)
                items.pop_back();
            else
                items.push_back({SEL_GROUP_END, nullptr, nullptr, -1});
        }
    }
    // Present even for mask 0. The returned array carries no length, so a reader has to stop at
    // this entry.
    items.push_back({SEL_TABLE_END, nullptr, nullptr, -1});
    auto table = std::make_unique<SelItem[]>(items.size());
    std::copy(items.begin(), items.end(), table.get());
    return table;
}

void UpdateReviewInterfaceItem(TQXReview *review, TQXReviewInterfaceItem *item)
{
    // The bank's own entry has type 256 and therefore leaves here, with the item's visibility
    // untouched.
    if (review == nullptr || item == nullptr || review->Methodology == nullptr || review->Methodology->Type != 768)
        return;
    // Assigned in both directions, so the page comes back when "Typ odhadu" returns to 0 and this
    // is called again.
    if (item->Key == 12)
        item->Visible = review->Data.GetByte("Typ odhadu") == 0;
}
