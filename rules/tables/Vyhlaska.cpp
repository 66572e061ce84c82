/*
 * Keeps the table of the sixteen valuation decrees and works out which edition applies to a date,
 * document, method or window control. Name and variant lookups share one bounds-checked accessor
 * that ignores the bank flag, while the edition lookups for documents and methods end in 16 when
 * nothing names another. A control is resolved by climbing its windows through a callback that the
 * program installs beforehand. The decree methods of editions 3 to 13 are built on demand from the
 * same rows, so their variants have to be registered before the first request.
 */
#include "Vyhlaska.h"

#include "Posudek.h"
#include "QXException.h"
#include "QXHooks.h"
#include "QXRegReviewHierarchy.h"

#include <vector>

namespace {

struct TEdition {
    const char *Name;
    const char *Description;
    uint16_t Year;  // in force from
    uint8_t Month;
    uint8_t Day;
    const char *Land;        // land and vegetation variants of its decree method
    const char *Vegetation;
};

// A row's position is its edition minus one, and the dates must rise from the second row on,
// because the date search stops at the first row that starts later. Null variant names mark the
// editions for which no decree method is offered below.
const TEdition Editions[] = {
    {"Vyhláška 178"_cz, "Vyhláška č. 178/1994 Sb."_cz, 0, 0, 0, nullptr, nullptr},
    {"Vyhláška 295"_cz, "Vyhláška č. 295/1995 Sb."_cz, 1996, 1, 1, nullptr, nullptr},
    {"Vyhláška 279"_cz, "Vyhláška č. 279/1997 Sb."_cz, 1998, 1, 1, "Pozemky 2", "Porosty 1"},
    {"Vyhláška 127"_cz, "Vyhláška č. 127/1999 Sb."_cz, 1999, 7, 1, "Pozemky 3", "Porosty 1"},
    {"Vyhláška 173"_cz, "Vyhláška č. 173/2000 Sb."_cz, 2000, 7, 1, "Pozemky 4", "Porosty 2"},
    {"Vyhláška 338"_cz, "Vyhláška č. 338/2001 Sb."_cz, 2001, 10, 1, "Pozemky 4", "Porosty 2"},
    {"Vyhláška 325"_cz, "Vyhláška č. 325/2002 Sb."_cz, 2002, 7, 19, "Pozemky 4", "Porosty 2"},
    {"Vyhláška 540"_cz, "Vyhláška č. 540/2002 Sb."_cz, 2003, 1, 1, "Pozemky 5", "Porosty 3"},
    {"Vyhláška 452"_cz, "Vyhláška č. 452/2003 Sb."_cz, 2004, 1, 1, "Pozemky 5", "Porosty 3"},
    {"Vyhláška 640"_cz, "Vyhláška č. 640/2004 Sb."_cz, 2005, 1, 1, "Pozemky 6", "Porosty 3"},
    {"Vyhláška 617"_cz, "Vyhláška č. 617/2006 Sb."_cz, 2007, 1, 1, "Pozemky 7", "Porosty 3"},
    {"Vyhláška 76"_cz, "Vyhláška č. 76/2007 Sb."_cz, 2007, 4, 13, "Pozemky 7", "Porosty 3"},
    {"Vyhláška 3"_cz, "Vyhláška č. 3/2008 Sb."_cz, 2008, 1, 1, "Pozemky 8", "Porosty 4"},
    {"Vyhláška 456"_cz, "Vyhláška č. 456/2008 Sb."_cz, 2009, 1, 1, nullptr, nullptr},
    {"Vyhláška 460"_cz, "Vyhláška č. 460/2009 Sb."_cz, 2010, 1, 1, nullptr, nullptr},
    {"Vyhláška 364"_cz, "Vyhláška č. 364/2010 Sb."_cz, 2011, 1, 1, nullptr, nullptr},
};

// Methodology types 129-144 stand for editions 1-16.
constexpr uint32_t FIRST_EDITION_TYPE = 129;
constexpr uint32_t LAST_EDITION_TYPE = 144;

// Bit 7 is masked off before the range check, so the bank's 141 becomes 13 and picks Editions[12].
// Edition 0 and numbers above 16 give null, which the getters pass on.
const TEdition *EditionOf(uint8_t index)
{
    const uint8_t edition = index & VYHLASKA_EDITION_MASK;
    return edition >= 1 && edition <= VYHLASKA_LAST ? &Editions[edition - 1] : nullptr;
}

TVyhlaskaWindowProc WindowProc = nullptr;

// The singleton of an edition: its variants in the decree methods' fixed order. Asking
// before every variant is registered is a programming error: the method would list too few
// variants for the rest of the process, so nothing is made and the registry says which is
// missing.
TQXMMethod *MakeDecreeMethod(uint8_t edition)
{
    const TEdition &e = Editions[edition - 1];
    // The method lists its variants in this order. Land and vegetation are the two names that
    // differ by edition, so the row must have both filled in.
    const char *const ids[] = {"Budova", "Hala", "Ing stavba", "Domek", "Chata", "Vedlejsi stavba",
                               "Garáž"_cz, "Studna", "Uprava", "Hrbitov", "Demolice", "Jina stavba",
                               "Rybnik", e.Land, e.Vegetation, "Věcná břemena"_cz};
    // The pointers are gathered before the method is allocated, so a missing variant throws while
    // there is nothing to undo.
    std::vector<TQXMVariant *> variants;
    for (const char *id : ids) {
        TQXMVariant *variant = TQXRegReviewHierarchy::FindVariant(id);
        if (variant == nullptr)
            throw EQXException(TQXString("Metoda \"") + e.Name + "\" je žádána dříve, než je registrována její varianta \""_cz +
                               id + "\"");
        variants.push_back(variant);
    }
    auto *method = new TQXMMethod(e.Name, 0, e.Description);
    method->Variants = std::move(variants);
    return method;
}

template <uint8_t Edition> TQXMMethod *Singleton()
{
    // Each template instance has its own static, hence one method per edition. When creation
    // throws, the pointer stays null and the next call tries again.
    static TQXMMethod *method = nullptr;
    if (method == nullptr)
        method = MakeDecreeMethod(Edition);
    return method;
}

}  // namespace

const char *GetVyhlaskaName(uint8_t index)
{
    const TEdition *e = EditionOf(index);
    return e ? e->Name : nullptr;
}

const char *GetVyhlaskaDescription(uint8_t index)
{
    const TEdition *e = EditionOf(index);
    return e ? e->Description : nullptr;
}

const char *GetVyhlaskaLandVariant(uint8_t index)
{
    const TEdition *e = EditionOf(index);
    return e ? e->Land : nullptr;
}

const char *GetVyhlaskaVegetationVariant(uint8_t index)
{
    const TEdition *e = EditionOf(index);
    return e ? e->Vegetation : nullptr;
}

uint8_t GetVyhlaskaForDate(TQXDateTime date)
{
    // Edition 1 takes what lies before 1996, so its zero date is not read. For 12 April 2007 the
    // loop passes edition 11, finds edition 12 starting on 13 April and returns 11; on 13 April
    // itself it goes on to edition 13 and returns 12.
    for (uint8_t edition = 2; edition <= VYHLASKA_LAST; ++edition) {
        const TEdition &e = Editions[edition - 1];
        if (date < TQXDateTime(e.Year, e.Month, e.Day))
            return edition - 1;
    }
    return VYHLASKA_LAST;
}

uint8_t GetVyhlaskaOfReview(const TQXReview *review)
{
    if (review == nullptr)
        return VYHLASKA_LAST;
    // The methodology wins over the document data. Type 141 gives 141 - 128 = 13, a plain edition
    // without the bank flag; a type outside 129 to 144 falls through to the data.
    if (const TQXMReview *m = review->Methodology; m && m->Type >= FIRST_EDITION_TYPE && m->Type <= LAST_EDITION_TYPE)
        return static_cast<uint8_t>(m->Type - 128);
    auto &data = const_cast<TQXReviewData &>(review->Data);
    // A bank document takes "Submetodika" from its file; without it, the last edition.
    if (data.TestData("Submetodika") == QX_DWORD) {
        const uint32_t sub = data.GetDword("Submetodika");
        if (sub >= FIRST_EDITION_TYPE && sub <= LAST_EDITION_TYPE)
            return static_cast<uint8_t>(sub - 128);
    }
    return VYHLASKA_LAST;
}

uint8_t GetVyhlaskaOfMethod(const TQXMethod *method)
{
    if (method && method->Descriptor && method->Descriptor->DecreeIndex != DECREE_OF_DOCUMENT)
        return method->Descriptor->DecreeIndex;
    return GetVyhlaskaOfReview(method ? method->Review : nullptr);
}

void SetVyhlaskaWindowProc(TVyhlaskaWindowProc proc)
{
    RegisterQXHook({[] {
                        return std::function<void()>([p = WindowProc] { WindowProc = p; });
                    },
                    [] { WindowProc = nullptr; }});
    WindowProc = proc;
}

uint8_t GetVyhlaskaOfControl(TQXComponent *control)
{
    // The chain is bounded so that a cycle in a broken window tree cannot hang the program.
    for (int depth = 0; WindowProc && control && depth < 256; ++depth) {
        const TVyhlaskaWindowInfo info = WindowProc(control);
        if (info.Kind == TVyhlaskaWindowInfo::DocumentWindow)
            return GetVyhlaskaOfReview(info.Review);
        if (info.Kind == TVyhlaskaWindowInfo::ObjectWindow) {
            // The descriptor's byte is returned whole, so the bank flag survives. Otherwise the
            // method's own document goes before the one the window reports.
            if (info.Method && info.Method->Descriptor && info.Method->Descriptor->DecreeIndex != DECREE_OF_DOCUMENT)
                return info.Method->Descriptor->DecreeIndex;
            return GetVyhlaskaOfReview(info.Method && info.Method->Review ? info.Method->Review : info.Review);
        }
        control = info.Parent;
    }
    return VYHLASKA_LAST;
}

// The template argument is the edition and has to match the table: 3 picks the third row,
// "Vyhláška 279".
TQXMMethod *GetVyhlaska279Method() { return Singleton<3>(); }
TQXMMethod *GetVyhlaska127Method() { return Singleton<4>(); }
TQXMMethod *GetVyhlaska173Method() { return Singleton<5>(); }
TQXMMethod *GetVyhlaska338Method() { return Singleton<6>(); }
TQXMMethod *GetVyhlaska325Method() { return Singleton<7>(); }
TQXMMethod *GetVyhlaska540Method() { return Singleton<8>(); }
TQXMMethod *GetVyhlaska452Method() { return Singleton<9>(); }
TQXMMethod *GetVyhlaska640Method() { return Singleton<10>(); }
TQXMMethod *GetVyhlaska617Method() { return Singleton<11>(); }
TQXMMethod *GetVyhlaska76Method() { return Singleton<12>(); }
TQXMMethod *GetVyhlaska3Method() { return Singleton<13>(); }
