/*
 * Checks the list of consistency messages: how errors, warnings and information are added,
 * counted, found by kind and rendered as text. AsText gives a short form that stops after sixteen
 * items, AsTextFull gives them all with other labels. Prefixes set on the list go into items as
 * they are added, and the prefix of the place stays set when the list is cleared.
 */
#include "QXConsistList.h"

#include <gtest/gtest.h>

namespace {

std::string S(const TQXString &s)
{
    return s.ToAnsiString();
}

TEST(TQXConsistListTest, EmptyListHasNothingToSay)
{
    TQXConsistList list;
    EXPECT_FALSE(list.IsError());
    EXPECT_FALSE(list.IsWarning());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(S(list.AsText()), "");
    EXPECT_EQ(S(list.AsTextFull()), "");
}

// Items are joined by a line feed with none at the end; the full form uses > instead of a colon
// and leaves information without a label.
TEST(TQXConsistListTest, RendersKindLabelsShortAndFull)
{
    TQXConsistList list;
    list.AddError("a", "pole");
    EXPECT_EQ(S(list.AsText()), "Chyba: a");
    list.AddItem(ciInformation, "b", "");
    EXPECT_EQ(S(list.AsText()), "Chyba: a\nInfo: b");
    EXPECT_EQ(S(list.AsTextFull()), "Chyba> a\nb");
    list.AddWarning(TQXString("c"), TQXString(""));
    EXPECT_EQ(S(list.AsText()), std::string("Chyba: a\nInfo: b\n") + "Upozornění: c"_cz);
    EXPECT_EQ(S(list.AsTextFull()), std::string("Chyba> a\nb\n") + "Upozornění> c"_cz);
    // A kind outside the three gets no label.
    list.Clear();
    list.AddItem(static_cast<EQXConsistItemType>(7), "d", "");
    EXPECT_EQ(S(list.AsText()), "d");
}

TEST(TQXConsistListTest, ShortTextStopsAfterSixteenItems)
{
    struct Case {
        int items;
        bool closing;
    };
    // At 16 items the closing dots already appear although every item is shown; at 17 the same
    // text results, with the item numbered 16 left out.
    for (const Case c : {Case{15, false}, Case{16, true}, Case{17, true}}) {
        TQXConsistList list;
        for (int i = 0; i < c.items; ++i)
            list.AddError(std::to_string(i).c_str(), "");
        std::string expected;
        for (int i = 0; i < std::min(c.items, 16); ++i)
            expected += (i ? "\n" : "") + std::string("Chyba: ") + std::to_string(i);
        if (c.closing)
            expected += "\n   ...   \n";
        EXPECT_EQ(S(list.AsText()), expected) << c.items << " items";
        EXPECT_EQ(S(list.AsTextFull()).find("..."), std::string::npos);
        EXPECT_EQ(list.Count(), static_cast<unsigned>(c.items));
    }
}

// SetPrefixM goes before Text and SetPrefixr before Where, each on its own: the second item has no
// text prefix but still gets Objekt.
TEST(TQXConsistListTest, PrefixesApplyOnlyToItemsAddedAfterThem)
{
    TQXConsistList list;
    list.SetPrefixM("Pozemek: ");
    list.SetPrefixr("Objekt.");
    list.AddError("chybí výměra"_cz, "Vymera");
    list.SetPrefixM("");
    list.AddWarning("w", "x");
    EXPECT_EQ(S(list.GetItem(0).Text), std::string("Pozemek: chybí výměra"_cz));
    EXPECT_EQ(S(list.GetItem(0).Where), "Objekt.Vymera");
    EXPECT_EQ(list.GetItem(0).Data, 0u);
    EXPECT_EQ(S(list.GetItem(1).Text), "w");
    EXPECT_EQ(S(list.GetItem(1).Where), "Objekt.x");
    EXPECT_EQ(S(list.GetPrefixr()), "Objekt.");
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(S(list.GetPrefixr()), "Objekt.");
}

TEST(TQXConsistListTest, KindTestsLookForTheirOwnKindOnly)
{
    TQXConsistList list;
    list.AddError("e", "");
    list.AddItem(ciInformation, "i", "");
    EXPECT_TRUE(list.IsError());
    EXPECT_FALSE(list.IsWarning());
    // A list with warnings alone is no error, just as the error above did not count as a warning.
    TQXConsistList warnings;
    warnings.AddWarning("w", "");
    warnings.AddWarning("w", "");
    EXPECT_FALSE(warnings.IsError());
    EXPECT_TRUE(warnings.IsWarning());
    EXPECT_EQ(warnings.Count(), 2u);  // duplicates stay
}

TEST(TQXConsistListTest, ItemConstructorsKeepData)
{
    const TQXConsistItem plain(ciWarning, "t", "w");
    const TQXConsistItem tagged(ciError, TQXString("t"), TQXString("w"), 42ul);
    EXPECT_EQ(plain.Data, 0u);
    EXPECT_EQ(tagged.Data, 42u);
    EXPECT_EQ(tagged.Kind, ciError);
}

}  // namespace
