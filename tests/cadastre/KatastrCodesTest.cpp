// The cadastre code lists: lookups both ways, the not-found row and the selection tables.
#include "KatastrCodes.h"

#include "QXString.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Counts the rows in front of the end row, which is marked by a null CodeText. An empty text does
// not end a list, so the person kinds, whose code texts are empty strings, count in full.
size_t Rows(const TCadastreCode *rows)
{
    size_t n = 0;
    while (rows[n].CodeText)
        ++n;
    return n;
}

// The lists hold their texts in Windows-1250. Converting them here lets the tests compare with
// UTF-8 literals.
std::string Utf8(const char *cp1250)
{
    return QXToUtf8(TQXString(cp1250));
}

TEST(KatastrCodesTest, FindByTextMatchesWholeCodeTextOnly)
{
    struct Case {
        const TCadastreCode *rows;
        const char *text;
        int32_t stored;
        const char *name;  // UTF-8
    };
    const Case cases[] = {
        {CadastreLandKinds, "10", 6, "lesní pozemek"},
        {CadastreLandKinds, "1", -1, ""},      // a prefix of "10" and "11" is no match
        {CadastreLandKinds, " 10", -1, ""},    // blanks are not trimmed
        {CadastreBuildingUses, "20", -1, ""},  // no such use
        {CadastreBuildingUses, "3", 3, "Bydlení"},
        {CadastreParcelRegisters, "PZE", 1, "Parcela zjednodušené evidence (ZE)"},
        {CadastreParcelRegisters, "pze", -1, ""},  // case counts
        {CadastrePersonTypes, "FO", -1, ""},       // person kinds have no code texts
        {CadastrePersonTypes, "", 0, "Fyzická osoba"},
    };
    for (const Case &c : cases) {
        // A miss still yields a row to read: the empty row with stored code -1 and an empty name,
        // which is what the -1 cases above expect.
        const TCadastreCode &row = FindCodeListRowByText(c.rows, c.text);
        EXPECT_EQ(row.StoredCode, c.stored) << c.text;
        EXPECT_EQ(Utf8(row.Name), c.name) << c.text;
    }
}

TEST(KatastrCodesTest, NotFoundRowIsEmpty)
{
    // The cast gives -1, the very stored code the empty row carries, so this also asks what a
    // search for that code returns.
    const TCadastreCode &row = FindCodeListRow(CadastreBuildingTypes, static_cast<int32_t>(0xFFFFFFFF));
    // Compares addresses: callers may recognise a miss by the identity of CadastreEmptyCode.
    EXPECT_EQ(&row, &CadastreEmptyCode);
    EXPECT_EQ(row.StoredCode, -1);
    EXPECT_EQ(row.CadastreCode, -1);
    EXPECT_STREQ(row.CodeText, "");
    EXPECT_STREQ(row.Name, "");
    EXPECT_STREQ(row.LongName, "");
    // A null text is a miss too. It must not match the end row, whose CodeText is null.
    EXPECT_EQ(&FindCodeListRowByText(CadastreLandKinds, nullptr), &CadastreEmptyCode);
}

TEST(KatastrCodesTest, StoredAndCadastreCodesTranslate)
{
    struct Case {
        const TCadastreCode *rows;
        int32_t stored, cadastre;
    };
    // Each pair is checked in both directions. For land kinds, stored 6 gives cadastre 10 and
    // cadastre 10 gives back 6.
    const Case pairs[] = {
        {CadastreParcelRegisters, 1, 2}, {CadastreLandKinds, 6, 10},     {CadastreParcelOrigins, 2, 6},
        {CadastreBuildingTypes, 2, 3},   {CadastreNumberingKinds, 0, 1}, {CadastrePersonTypes, 2, 2},
    };
    for (const Case &c : pairs) {
        EXPECT_EQ(CodeListCadastreCode(c.rows, c.stored), c.cadastre);
        EXPECT_EQ(CodeListStoredCode(c.rows, c.cadastre), c.stored);
    }
    EXPECT_EQ(CodeListStoredCode(CadastreParcelRegisters, 5), -1);
    EXPECT_EQ(CodeListCadastreCode(CadastreParcelRegisters, 5), -1);
    // the end row's zero codes are never found
    EXPECT_EQ(CodeListStoredCode(CadastreUnitTypes, 0), -1);
    // Cadastre code 10 exists in this list, but under stored code 6. Passing it to the lookup by
    // stored code must miss, so the two numberings are not interchangeable.
    EXPECT_EQ(CodeListCadastreCode(CadastreLandKinds, 10), -1);
}

TEST(KatastrCodesTest, SelectionTableListsRowsAndEnds)
{
    auto items = MakeCadastreCodeSelItems(CadastreUnitTypes);
    EXPECT_EQ(items[0].id, 0);
    EXPECT_EQ(Utf8(items[0].text), "Byt nebo nebytový prostor");
    EXPECT_EQ(Utf8(static_cast<const char *>(items[0].data)), "Byt nebo nebytový prostor");
    // The list has a single row, so the end item follows at index 1, with null text and data.
    EXPECT_EQ(items[1].id, SEL_TABLE_END);
    EXPECT_EQ(items[1].text, nullptr);
    EXPECT_EQ(items[1].data, nullptr);

    // name as text, long name as data, in list order
    items = MakeCadastreCodeSelItems(CadastreBuildingTypesShort);
    const char *expected[][2] = {{"Budova s číslem popisným", "CP"},
                                 {"Budova s číslem evidenčním", "CE"},
                                 {"Budova bez čísla popisného nebo evidenčního", "BC"},
                                 {"Rozestavěná budova", "RB"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i].id, i);
        EXPECT_EQ(Utf8(items[i].text), expected[i][0]);
        EXPECT_EQ(Utf8(static_cast<const char *>(items[i].data)), expected[i][1]);
    }
    EXPECT_EQ(items[4].id, SEL_TABLE_END);
    // the person kinds have empty code texts and are listed to their end all the same
    items = MakeCadastreCodeSelItems(CadastrePersonTypes);
    EXPECT_EQ(Utf8(static_cast<const char *>(items[2].data)), "SJM");
    EXPECT_EQ(items[3].id, SEL_TABLE_END);
    // Compares pointers, not characters: the item's text points at the row's own Name.
    EXPECT_EQ(FindSelItem(1, items.get())->text, CadastrePersonTypes[1].Name);
}

TEST(KatastrCodesTest, AllUsesJoinBuildingParcelAndUnitUses)
{
    // The joined list has 14 + 27 + 5 = 46 rows, so only the first 14 of the 19 building uses
    // enter it. The counts are asserted because the loops below index with these fixed bounds.
    ASSERT_EQ(Rows(CadastreAllUses), 46u);
    ASSERT_EQ(Rows(CadastreBuildingUses), 19u);
    ASSERT_EQ(Rows(CadastreParcelUses), 27u);
    ASSERT_EQ(Rows(CadastreUnitUses), 5u);
    const TCadastreCode *all = CadastreAllUses;
    // The pointer into the joined list runs on through all three loops and is not reset, so their
    // order is the order of the parts.
    for (size_t i = 0; i < 14; ++i, ++all) {
        EXPECT_EQ(all->StoredCode, CadastreBuildingUses[i].StoredCode);
        EXPECT_STREQ(all->Name, CadastreBuildingUses[i].Name);
    }
    for (size_t i = 0; i < 27; ++i, ++all) {
        const TCadastreCode &parcel = CadastreParcelUses[i];
        EXPECT_EQ(all->StoredCode, parcel.StoredCode);
        TQXString capital(parcel.Name);
        // Only the first letter is raised; the joined list uses the result for both name and long
        // name.
        capital.ToUpper(0);
        EXPECT_STREQ(all->Name, capital.ToCharPtr()) << Utf8(parcel.Name);
        EXPECT_STREQ(all->LongName, capital.ToCharPtr());
        // In Windows-1250 a letter is one byte, so skipping one byte skips exactly the raised
        // letter.
        EXPECT_STREQ(all->Name + 1, parcel.Name + 1);
    }
    for (size_t i = 0; i < 5; ++i, ++all)
        EXPECT_STREQ(all->Name, CadastreUnitUses[i].Name);
    // Index 15 is 14 building uses plus 1, thus the second parcel use.
    EXPECT_EQ(Utf8(CadastreAllUses[15].Name), "Školka");
}

TEST(KatastrCodesTest, EveryListFindsEachRowByItsCodes)
{
    const TCadastreCode *lists[] = {CadastreNumberingKinds, CadastreParcelRegisters,    CadastreParcelOrigins,
                                    CadastreAreaMethods,    CadastreLandKinds,          CadastreBuildingUses,
                                    CadastreUnitUses,       CadastreParcelUses,         CadastreAllUses,
                                    CadastreBuildingTypes,  CadastreBuildingTypesShort, CadastrePersonTypes,
                                    CadastreUnitTypes};
    for (const TCadastreCode *rows : lists) {
        std::set<int32_t> stored;
        for (const TCadastreCode *row = rows; row->CodeText; ++row) {
            // The insert fails on a repeated stored code. With duplicates, a lookup by code could
            // reach only one of the rows.
            EXPECT_TRUE(stored.insert(row->StoredCode).second) << Utf8(row->Name);
            EXPECT_EQ(&FindCodeListRow(rows, row->StoredCode), row);
            // Going from the cadastre code back to the stored one also fails if two rows of a list
            // share a cadastre code.
            EXPECT_EQ(CodeListStoredCode(rows, row->CadastreCode), row->StoredCode);
            ASSERT_NE(row->Name, nullptr);
            ASSERT_NE(row->LongName, nullptr);
            // Rows with an empty code text are skipped because several can share it: for the
            // person kinds, the empty text finds just the row with stored code 0.
            if (*row->CodeText) {
                EXPECT_EQ(&FindCodeListRowByText(rows, row->CodeText), row);
            }
        }
    }
}

}  // namespace
