/*
 * Builds the place lists for a part and fills the part from the lexicon's current territory.
 * SelectBQPartTerritory moves the lexicon, stores the codes and the K5 class, and lets
 * ApplyBQPartK5 fit the coefficient to that class through ApplyBQK5Class, which touches no data
 * object and can be used by itself.
 */
#include "PartEditor.h"

#include "Cp1250.h"
#include "ILexikon.h"
#include "Ki.h"
#include "QXDataObject.h"

TSelItems MakeBQPlaceSelItems(const std::vector<TLexikonItem> &places, bool unassigned)
{
    TSelItems items;
    if (unassigned)
        items.Add(-1, "Nezařazeno"_cz);
    for (const TLexikonItem &place : places)
        items.Add(place.Code, place.Text.ToCharPtr());
    items.AddEnd();
    return items;
}

TBQK5Choice ApplyBQK5Class(uint8_t k5Class, double coefficient)
{
    // the upper bounds let a typed 1.25 or 1.15 through however it was rounded
    const auto within = [coefficient](double low, double high, double highSet) {
        // In class 0 a coefficient of 1.0 becomes 1.2, 1.3 becomes 1.25, and 1.22 stays as it is.
        return TBQK5Choice{true, coefficient < low ? low : coefficient > high ? highSet : coefficient};
    };
    switch (k5Class) {
    case 0: return within(1.2, 1.2501, 1.25);
    case 1: return within(1.1, 1.1501, 1.15);
    case 2: return {false, 1.05};
    case 3: return {false, 1.0};
    case 4: return {false, 0.85};
    default: return {false, coefficient};
    }
}

bool ApplyBQPartK5(TQXDataObject &part)
{
    const TBQK5Choice choice = ApplyBQK5Class(part.GetByte("Index K5"), part.GetDouble("Koeficient K5"));
    part.SetDouble("Koeficient K5", choice.Coefficient);
    return choice.EditShown;
}

TQXString SelectBQPartTerritory(ILexikon &lexicon, TQXDataObject &part, int64_t territory, bool keepPlace)
{
    if (territory == -1)
        return TQXString();
    lexicon.SetKodKU(static_cast<uint32_t>(territory));
    // Checked before the first write, so a failed choice leaves the part whole, although the
    // lexicon has already been moved.
    if (!lexicon.ValidData())
        return lexicon.ErrorMessage();
    if (!keepPlace) {
        part.SetByte("Region", lexicon.KodKraje());
        part.SetByte("Okres", lexicon.KodOkresu());
        part.SetDword("Obec", lexicon.KodObce());
        part.SetDword("KU", static_cast<uint32_t>(territory));
    }
    part.SetDword("Kód KU"_cz, lexicon.KodKU());
    part.SetDword("Počet obyvatel"_cz, lexicon.PocetObyvatel());
    // The class must be stored first, because ApplyBQPartK5 reads it back from the part to limit
    // the coefficient.
    part.SetByte("Index K5", GetK5Class(lexicon, kBQPartK5Decree));
    ApplyBQPartK5(part);
    part.SetString("Kraj TXT", lexicon.NazevKraje());
    part.SetString("Okres TXT", lexicon.NazevOkresu());
    part.SetString("Obec TXT", lexicon.NazevObce());
    return TQXString();
}
