/*
 * Helpers that read a review's document data and turn it into texts, flags and look-ups. Owner
 * texts for both spouses come from one routine, which passes addresses through the postcode
 * formatter. The property type tests combine fixed code lists with the type's group and an
 * optional hook, so their answer can change while the program runs. The section look-up ends in
 * the same first-method accessor that callers can use directly.
 */
#include "BankDocument.h"

#include "Cp1250.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXClassCast.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXList.h"

#include <cstring>
#include <string>

bool IsFutureStateIncluded(TQXReview *review)
{
    return review != nullptr && review->Data.GetDword("Typ stavby") != 0;
}

TQXDataObject *GetFirstSectionMethod(TQXReview *review, const char *groupCode)
{
    TQXList *objects = review ? review->Objects(false) : nullptr;
    // every commit asks, and the land is mostly last or absent: one look-up of the list, and
    // the objects mostly share a few sections, so a section found to differ is not compared again
    const TQXMSection *other = nullptr;
    for (uint16_t i = 0; objects && i < objects->GetSize(); ++i) {
        auto *object = ClassCast<TQXObject>(objects->GetItem(i));
        if (object == nullptr || object->Section == nullptr || object->Section == other)
            continue;
        if (object->Section->GroupCode != groupCode) {
            other = object->Section;
            continue;
        }
        // The first object of the group decides: if it has no method the result is null, and later
        // objects of the group are not tried.
        return FirstMethodData(object);
    }
    return nullptr;
}

// The result points into the method itself, so it must not be used after that method is gone.
TQXDataObject *FirstMethodData(TQXObject *object)
{
    if (object == nullptr)
        return nullptr;
    const TQXTreeEdits::TReading reading;
    TQXMethod *method = object->GetMethodCount() > 0 ? object->GetMethod(0) : nullptr;
    return method ? &method->Data : nullptr;
}

namespace {

// With code 2 the name and address come from the nested person object; otherwise they come from
// the owner record and person is ignored, so both public wrappers then give the same text. Shares
// of 1 and 2 end the text with "1 / 2". The owner must not be null.
TQXString OwnerText(TQXDataObject *owner, const char *person)
{
    TQXString text;
    if (owner->GetDword("TypVlastnictviCode") == 2) {
        TQXDataObject *p = owner->GetDataObject(person);
        text = "SJM ";
        text += FormatPersonName(p);
        text += ", ";
        text += FormatPostCodesIn(FormatAddress(p));
    } else {
        text = owner->GetString("Nazev");
        text += ", ";
        // one form of postcode for the owners and the client, whatever the register wrote
        text += FormatPostCodesIn(owner->GetString("Adresa"));
    }
    text += ", spoluvlastnický podíl: "_cz;
    text += std::to_string(owner->GetDword("Podil 1")).c_str();
    text += " / ";
    text += std::to_string(owner->GetDword("Podil 2")).c_str();
    return text;
}

}  // namespace

TQXString MakeOwnerText(TQXDataObject *owner) { return OwnerText(owner, "Vlastnik"); }

TQXString MakeSecondOwnerText(TQXDataObject *owner) { return OwnerText(owner, "Vlastnik 2"); }

TQXSeam<bool (*)()> InternalVariantOption;

bool IsInternalVariantActive()
{
    // With no function set the variant counts as inactive.
    return *InternalVariantOption && (*InternalVariantOption)();
}

namespace {

bool IsInternalCode(uint32_t code) { return (code >= 100 && code <= 107) || code == 150 || code == 1031; }

bool IsExternalCode(uint32_t code) { return code <= 7 || code == 31 || code == 50 || code == 99; }

}  // namespace

// A commercial code found in neither fixed list is internal while the variant is active and
// external otherwise. A code that is neither listed nor commercial is neither.
bool IsInternalPropertyType(uint32_t code)
{
    return IsInternalCode(code) || (GetPropertyTypeGroup(code) == PTG_COMMERCIAL && IsInternalVariantActive());
}

bool IsExternalPropertyType(uint32_t code)
{
    // 150 is commercial but belongs to the internal variant only
    return IsExternalCode(code) ||
           (GetPropertyTypeGroup(code) == PTG_COMMERCIAL && !IsInternalCode(code) && !IsInternalVariantActive());
}

bool IsInternalReview(TQXReview *review)
{
    return review != nullptr && IsInternalPropertyType(review->Data.GetWord("Typ nemovitosti"));
}

void MakePartLVText(TQXDataObject *row, TQXReview *review)
{
    if (row == nullptr)
        return;
    // Cleared first, so that no old text stays when the row is skipped or no sheet matches.
    row->SetString("LV txt", "");
    if (row->GetByte("KindOfPart") == 2 || review == nullptr)
        return;
    TQXList *sheets = review->Data.GetList("Listy vlastnictvi");
    const uint32_t wanted = row->GetDword("IdxLV");
    // The loop runs on after a match, so with duplicate Ids the last sheet gives the text.
    for (uint16_t i = 0; sheets && i < sheets->GetSize(); ++i) {
        auto *sheet = dynamic_cast<TQXDataObject *>(sheets->GetItem(i));
        if (sheet == nullptr || sheet->GetDword("Id") != wanted)
            continue;
        TQXString text = "LV: ";
        text += sheet->GetString("Název"_cz);
        if (review->Data.GetByte("Multi LV") == 2 && !sheet->GetString("KU TXT").IsEmpty()) {
            text += ", k.ú. "_cz;
            text += sheet->GetString("KU TXT");
        }
        row->SetString("LV txt", text);
    }
}

const SelItem *GetMetodikaSelItems()
{
    // Static, so the returned pointer stays valid; new entries belong before the end marker.
    static const SelItem items[] = {
        {256, "Trevanka", nullptr, -1},
        {272, "Brelka", nullptr, -1},
        {288, "Ferna bank", nullptr, -1},
        {SEL_TABLE_END, nullptr, nullptr, -1},
    };
    return items;
}

void FormatPostCode(TQXString &text)
{
    // "76001" becomes "760 01"; a text already spaced has six characters and stays as it is.
    if (text.Length() == 5)
        text.Insert(3, ' ');
}

TQXString FormatPostCodesIn(const TQXString &address)
{
    std::string text = address.ToCharPtr();
    const auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    // Only five digits at the start or after ", " and followed by a space are split: "Dlouhá 5,
    // 76001 Zlín" gets "760 01". A postcode that ends the text is left alone.
    for (size_t at = 0; at + 5 < text.size(); ++at) {
        const bool starts = at == 0 || (at >= 2 && text[at - 2] == ',' && text[at - 1] == ' ');
        if (starts && digit(at) && digit(at + 1) && digit(at + 2) && digit(at + 3) && digit(at + 4) &&
            text[at + 5] == ' ')
            text.insert(at + 3, 1, ' ');
    }
    return TQXString(text.c_str());
}

TQXString PlaceOfSigning(const TQXString &locative)
{
    const std::string town = locative.ToCharPtr();
    if (town.empty())
        return TQXString();
    const auto lower = [](char c) {
        // The two strings pair up by position, so a letter added to one needs its partner at the
        // same place in the other.
        const std::string upper = "VFWZS\x8E\x8A", small = "vfwzs\x9E\x9A";  // Ž Š, ž š
        const size_t at = upper.find(c);
        return at == std::string::npos ? c : small[at];
    };
    const auto startsWith = [&](const char *word) {
        const size_t n = std::strlen(word);
        // The space is required so that "Veselí" is not taken for a name that already has its
        // preposition.
        if (town.size() <= n || town[n] != ' ')
            return false;
        for (size_t i = 0; i < n; ++i)
            if (lower(town[i]) != word[i])
                return false;
        return true;
    };
    if (startsWith("v") || startsWith("ve"))
        return locative;
    // "ve" before v, f and w, and before z, s, ž, š that start a cluster (ve Zlíně, ve Strakonicích)
    const char first = lower(town[0]);
    const std::string vowels = "aeiouy\xE1\xE9\xEC\xED\xF3\xFA\xF9\xFD";  // á é ě í ó ú ů ý
    // "Zlíně" has l after z and gets "Ve", while "Sokolově" has a vowel after s and gets "V".
    const bool cluster = town.size() > 1 && vowels.find(lower(town[1])) == std::string::npos &&
                         std::string("zs\x9E\x9A").find(first) != std::string::npos;
    const bool ve = first == 'v' || first == 'f' || first == 'w' || cluster;
    return TQXString(ve ? "Ve " : "V ") + locative;
}
