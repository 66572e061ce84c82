/*
 * Looks up decree data by edition, name and number, and reports a miss as NaN, null or an empty
 * result. Single values and texts go through FirstNamedRow, which takes the first row whose
 * edition range holds the wanted edition. The choice lists scan the text rows directly, while the
 * share rows, lifetimes and equipment descriptions build on those lookups with table names put
 * together from a prefix and a kind. The land-method tables are keyed by name and index alone,
 * without an edition.
 */
#include "AnnexValues.h"

#include "DecreeTables.h"
#include "QXString.h"
#include "RulesSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace
{

// Both ends count: a row from 5 to 7 serves the editions 5, 6 and 7.
bool InForce(uint8_t edition, uint8_t from, uint8_t to)
{
    return edition >= from && edition <= to;
}

// The first row in file order of the named table or list that matches: the indexed rows, then
// those added after the index. The index holds a name's rows only, so the name is compared
// only with the rows added after it.
template <class Row, class Name, class Match>
const Row *FirstNamedRow(const std::vector<Row> &rows, const TNamedRowIndex &index, const char *name, Name nameOf,
                         Match match)
{
    // Splits the rows between index and scan, so none is tested twice and no position past the end
    // is read. With 100 rows and Covered 90, the index answers for rows 0 to 89 and the last loop
    // takes 90 to 99.
    const size_t covered = std::min(index.Covered, rows.size());
    if (const std::vector<uint32_t> *positions = index.Find(name))
        for (const uint32_t i : *positions)
            if (i < covered && match(rows[i]))
                return &rows[i];
    for (size_t i = covered; i < rows.size(); ++i)
        if (match(rows[i]) && nameOf(rows[i]) == name)
            return &rows[i];
    return nullptr;
}

} // namespace

double GetAnnexValue(uint8_t D, const char *table, int32_t index)
{
    const uint8_t e = EditionIn(D, 1, 16, 16);
    const TDecreeTables &t = DecreeTables();
    const TDecreeValueRow *row = FirstNamedRow(
        t.Values, t.ValueIndex, table, [](const TDecreeValueRow &r) -> const std::string & { return r.Table; },
        [&](const TDecreeValueRow &r) { return r.Index == index && InForce(e, r.From, r.To); });
    return row ? row->Value : NAN;
}

double GetLandMethodValue(const char *table, int32_t index)
{
    return LandMethodEntry(GetLandMethodTable(table), index);
}

const TLandMethodTable *GetLandMethodTable(const char *table)
{
    const auto &tables = DecreeTables().LandMethodValues;
    const auto t = tables.find(std::string_view(table));
    return t == tables.end() ? nullptr : &t->second;
}

double LandMethodEntry(const TLandMethodTable *table, int32_t index)
{
    // A null table reads as a missing entry, so GetLandMethodValue can pass on a failed table
    // lookup unchecked.
    if (table == nullptr)
        return NAN;
    const auto v = table->find(index);
    return v == table->end() ? NAN : v->second;
}

const TQXString *FindAnnexText(uint8_t D, const char *list, int32_t id)
{
    const uint8_t e = EditionIn(D, 1, 16, 16);
    const TDecreeTables &t = DecreeTables();
    const TDecreeTextRow *row = FirstNamedRow(
        t.Texts, t.TextIndex, list, [](const TDecreeTextRow &r) -> const std::string & { return r.List; },
        [&](const TDecreeTextRow &r) { return r.Id == id && InForce(e, r.From, r.To); });
    return row ? &row->Text : nullptr;
}

const char *GetAnnexText(uint8_t D, const char *list, int32_t id)
{
    const TQXString *text = FindAnnexText(D, list, id);
    return text ? text->ToCharPtr() : nullptr;
}

TSelItems GetAnnexSelItems(uint8_t D, const char *list, const char *shortList)
{
    const uint8_t e = EditionIn(D, 1, 16, 16);
    TSelItems items;
    // Repeated ids in force stay in the list, whereas a single lookup returns the first match. An
    // id missing from the short list gets a null short text.
    for (const TDecreeTextRow &row : DecreeTables().Texts)
        if (InForce(e, row.From, row.To) && row.List == list)
            items.Add(row.Id, row.Text.ToCharPtr(), shortList ? GetAnnexText(D, shortList, row.Id) : nullptr);
    items.AddEnd();
    return items;
}

TSelItems NumberAnnexSelItems(const TSelItems &list)
{
    TSelItems numbered;
    for (const SelItem *item = list.Data(); item && item->id != SEL_TABLE_END; ++item) {
        // Id 3 with the text "Krov" becomes "3. Krov"; a null text leaves "3. ".
        const std::string text = std::to_string(item->id) + ". " + (item->text ? item->text : "");
        numbered.Add(item->id, text.c_str());
    }
    numbered.AddEnd();
    return numbered;
}

std::vector<uint16_t> GetAnnexShareRow(uint8_t D, const char *kind, uint32_t row, uint32_t elements)
{
    const std::string table = std::string("Podily ") + kind;
    std::vector<uint16_t> shares;
    for (uint32_t e = 0; e < elements; ++e) {
        // Row 3 with 26 elements reads the indexes 300 to 325, so more than 100 elements would run
        // into the next row.
        const double v = GetAnnexValue(D, table.c_str(), static_cast<int32_t>(row * 100 + e));
        // One gap drops the whole row, which keeps a share's position equal to its element index.
        if (!HasValue(v))
            return {};
        shares.push_back(static_cast<uint16_t>(v));
    }
    return shares;
}

void GetAnnexLifetime(const char *kind, uint32_t index, uint16_t &minimum, uint16_t &maximum)
{
    const bool inRange = index < 65536;
    const int32_t i = inRange ? static_cast<int32_t>(index) : 0;
    const double lo = inRange ? GetAnnexValue(16, (std::string("Zivotnost min ") + kind).c_str(), i) : NAN;
    const double hi = inRange ? GetAnnexValue(16, (std::string("Zivotnost max ") + kind).c_str(), i) : NAN;
    // A missing bound discards the other one too, so a listed minimum is not paired with the
    // default maximum.
    const bool known = HasValue(lo) && HasValue(hi);
    minimum = known ? static_cast<uint16_t>(lo) : 10;
    maximum = known ? static_cast<uint16_t>(hi) : 100;
}

int AppendAnnexDescriptions(TQXString &text, uint8_t D, const char *kind, uint32_t mask, uint32_t element, bool every)
{
    const std::string list = std::string("Popis ") + kind, marker = list + " tabulka", masks = list + " maska";
    // A missing marker is NaN, which differs from 1, so it ends here as well.
    if (GetAnnexValue(D, marker.c_str(), 0) != 1)
        return 1;
    int result = 2;
    const TSelItems rows = GetAnnexSelItems(D, list.c_str());
    for (const SelItem *row = rows.Data(); row && row->id != SEL_TABLE_END; ++row) {
        const auto id = static_cast<uint32_t>(row->id);
        const double rowMask = GetAnnexValue(D, masks.c_str(), row->id);
        // Id 305 gives 305 / 100 = 3 and so belongs to element index 2. A row without a mask entry
        // is skipped.
        if (id / 100 != element + 1 || !HasValue(rowMask) || (static_cast<uint32_t>(rowMask) & mask) == 0)
            continue;
        text += row->text;
        result = 0;
        if (!every)
            break;
    }
    return result;
}
