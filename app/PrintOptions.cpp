/*
 * Holds the one set of print options and turns it into the pages a print covers. PrintOptions
 * creates its object on the first call from the class PrintOptionsClass describes, with InitTisk
 * as that class's initialiser. PageSelectionOf reads such an object, calls ParsePageList when a
 * list is chosen, and fills a TPageSelection whose Contains then answers for single pages.
 */
#include "PrintOptions.h"

#include "QXDataClass.h"
#include "QXDataObject.h"

#include <climits>
#include <memory>

namespace {

void InitTisk(TQXDataObject *o)
{
    o->SetByte("ROZSAH", 0);
    o->SetByte("STRANKY", 0);
    o->SetByte("POCET_KOPII", 1);
}

// Reads a page number at text[i]; false when there is none or it is 0.
bool Number(const std::string &text, size_t &i, int &value)
{
    const size_t start = i;
    long long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + (text[i] - '0');
        // Tested after each digit, so v stays far below the limit of long long; a number above
        // INT_MAX is refused and value keeps its old content.
        if (v > INT_MAX)
            return false;
        ++i;
    }
    value = static_cast<int>(v);
    return i > start && value > 0;
}

void Blanks(const std::string &text, size_t &i)
{
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
}

}  // namespace

TQXDataClass &PrintOptionsClass()
{
    static DataItem items[] = {
        {"VYBER", QX_STRING, 0, 0, 0, false, nullptr},
        {"ROZSAH", QX_BYTE, 0, 0, 0, false, nullptr},
        {"STRANKY", QX_BYTE, 0, 0, 0, false, nullptr},
        {"POCET_KOPII", QX_BYTE, 0, 0, 0, false, nullptr},
        {},
    };
    static TQXDataClass cls("DC_TISK", 0, items, 0, &InitTisk);
    return cls;
}

TQXDataObject &PrintOptions()
{
    static const std::unique_ptr<TQXDataClassObject> options(TQXDataClassObject::CreateDCO(&PrintOptionsClass()));
    return *options;
}

// Sides and Ranges must both admit the page: Sides 1 with the range 5-12 passes 6, 8, 10 and 12.
bool TPageSelection::Contains(int page) const
{
    if (Sides == 1 && page % 2 != 0)
        return false;
    if (Sides == 2 && page % 2 == 0)
        return false;
    if (Ranges.empty())
        return true;
    for (const auto &[from, to] : Ranges)
        if (page >= from && page <= to)
            return true;
    return false;
}

// Each round reads one number or range, so "1,3,5-12" gives {1,1}, {3,3}, {5,12}. A comma needs a
// number after it, hence "1," fails. On false, ranges may still hold the items read before the
// error.
bool ParsePageList(const TQXString &list, std::vector<std::pair<int, int>> &ranges)
{
    const std::string text(list.IsEmpty() ? "" : list.ToCharPtr(), list.Length());
    ranges.clear();
    size_t i = 0;
    for (;;) {
        int from = 0;
        Blanks(text, i);
        if (!Number(text, i, from))
            return false;
        int to = from;
        Blanks(text, i);
        if (i < text.size() && text[i] == '-') {
            ++i;
            Blanks(text, i);
            if (i == text.size() || text[i] == ',')
                to = INT_MAX;
            else if (!Number(text, i, to) || to < from)
                return false;
            Blanks(text, i);
        }
        ranges.emplace_back(from, to);
        if (i == text.size())
            return true;
        if (text[i] != ',')
            return false;
        ++i;
    }
}

bool PageSelectionOf(TQXDataObject &options, TPageSelection &pages)
{
    pages = {};
    const uint8_t sides = options.GetByte("STRANKY");
    pages.Sides = sides <= 2 ? sides : 0;
    // Returning before the parse means an invalid text left in VYBER does not block a print of all
    // pages.
    if (options.GetByte("ROZSAH") == 0)
        return true;
    return ParsePageList(options.GetString("VYBER"), pages.Ranges);
}

TQXString PageListMessage()
{
    return Utf8ToQX("Rozsah stránek není platný. Zadejte čísla stránek nebo jejich rozsahy oddělené čárkou, "
                    "například 1,3,5-12.");
}
