// Spelling with the system's Czech dictionary and a user word list.
#include "SpellChecker.h"

#include "QXException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

// The process id keeps test programs running side by side off each other's lists. Within one
// process the name alone tells the files apart, so each use needs its own.
std::string TempList(const char *name)
{
    return std::string(::testing::TempDir()) + name + std::to_string(::getpid());
}

// Reading the Czech dictionary takes seconds under the sanitizers: the suite shares one.
class SpellCheckerTest : public ::testing::Test {
protected:
    // The list file goes first, since words left in it would be read back as known. The checker
    // then lives through the whole suite, so a word added or skipped in one test stays known in
    // those after it.
    static void SetUpTestSuite()
    {
        List = TempList("slovnik");
        std::remove(List.c_str());
        Spell = new TSpellChecker(SystemDictionaryBase("cs_CZ"), List);
    }
    static void TearDownTestSuite()
    {
        delete Spell;
        Spell = nullptr;
        std::remove(List.c_str());
    }
    static TSpellChecker *Spell;
    static std::string List;
};
TSpellChecker *SpellCheckerTest::Spell = nullptr;
std::string SpellCheckerTest::List;

TEST_F(SpellCheckerTest, CzechWordsCheckedAndMisspeltOnesGetSuggestions)
{
    TSpellChecker &spell = *Spell;
    ASSERT_TRUE(spell.IsOpen()) << "the Czech dictionary of hunspell-cs is missing";

    const struct {
        const char *Word;
        bool Right;
    } cases[] = {
        {"nemovitost", true}, {"oceňování", true}, {"Příliš", true}, {"žluťoučký", true},
        {"nemovitsot", false}, {"ocenovaní", false}, {"xqzt", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(spell.Check(c.Word), c.Right) << c.Word;

    // the usual slips are found one step away, capitals given back
    const struct {
        // Meant may stand anywhere among the suggestions; its rank is not tested.
        const char *Typed, *Meant;
    } slips[] = {
        {"nemovitsot", "nemovitost"}, {"Nemovitsot", "Nemovitost"}, {"stavbba", "stavba"}, {"ZAHRADKA", "ZAHRÁDKA"},
        {"ocenovani", "oceňování"},   {"kanalizce", "kanalizace"},  {"přizemí", "přízemí"},
    };
    for (const auto &slip : slips) {
        const std::vector<std::string> s = spell.Suggest(slip.Typed);
        EXPECT_NE(std::find(s.begin(), s.end(), slip.Meant), s.end()) << slip.Typed;
        // No suggestion may itself be a word that CheckMain rejects.
        for (const std::string &w : s)
            EXPECT_TRUE(spell.CheckMain(w)) << slip.Typed << ": " << w;
    }
    // nothing one step away: hunspell's own search
    EXPECT_FALSE(spell.Suggest("příslušentsvíí").empty());
    // an empty word is no misspelling and has no suggestions
    EXPECT_TRUE(spell.Check(""));
    EXPECT_TRUE(spell.Suggest("").empty());
}

TEST_F(SpellCheckerTest, SuggestionsFitTheMenuBuffer)
{
    TSpellChecker &spell = *Spell;
    ASSERT_TRUE(spell.IsOpen());
    // The second argument is a budget in bytes, not a number of words; this one is large enough
    // not to matter.
    const std::vector<std::string> all = spell.Suggest("domeček", 100000);
    const std::vector<std::string> few = spell.Suggest("domeček", 12);
    // Each word costs its UTF-8 bytes and one more, and the whole list one byte on top. In 12
    // bytes a single word of ten just fits (1 + 10 + 1), while two words of five would need 13.
    std::size_t used = 1;
    for (const std::string &w : few)
        used += w.size() + 1;
    EXPECT_LE(used, 12U);
    EXPECT_LE(few.size(), all.size());
}

TEST_F(SpellCheckerTest, AddKeepsTheWordSkipOnlyForTheSession)
{
    TSpellChecker &spell = *Spell;
    // Both words must be unknown beforehand, or their acceptance below would prove nothing about
    // Add and Skip.
    ASSERT_FALSE(spell.Check("Valmerovka"));
    ASSERT_FALSE(spell.Check("Trevanka"));
    std::string error;
    EXPECT_TRUE(spell.Add("Valmerovka", &error)) << error;
    // Adding a known word succeeds without a second line in the file, which the comparison of the
    // content below confirms.
    EXPECT_TRUE(spell.Add("Valmerovka"));  // once in the list
    spell.Skip("Trevanka");
    EXPECT_TRUE(spell.Check("Valmerovka"));
    EXPECT_TRUE(spell.Check("Trevanka"));

    // The shared checker is still alive here, so Add must have written the file by the time it
    // returned.
    std::ifstream in(List);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "Valmerovka\n");
    // the next run reads the list back; the skipped word is gone
    TSpellChecker again("/nonexistent/xx_XX", List);
    EXPECT_EQ(again.UserWords(), std::vector<std::string>{"Valmerovka"});
}

TEST(SpellCheckerClosedTest, MissingDictionaryAcceptsEveryWord)
{
    // With no dictionary to ask, a word the Czech one rejects passes too; otherwise every word of
    // a text would be marked as wrong.
    TSpellChecker spell("/nonexistent/xx_XX", TempList("slovnik-d"));
    EXPECT_FALSE(spell.IsOpen());
    EXPECT_TRUE(spell.Check("nemovitsot"));
    EXPECT_TRUE(spell.Suggest("nemovitsot").empty());
}

}  // namespace

namespace {

TEST(UserWordListTest, LinesThatAreNoWordsAreSkippedAndOversizedListsRefused)
{
    // The length of 44 is given because the literal contains a NUL, where a plain C string would
    // end. The carriage return is cut off; the empty line and those with a control character, a
    // NUL or the broken UTF-8 byte C3 are left out; the last word counts without a newline.
    EXPECT_EQ(ParseUserWordList(std::string("Valmerovka\r\n\nřeřicha\nbad\x01word\nnul\0x\n\xC3\nlast", 44)),
              (std::vector<std::string>{"Valmerovka", "řeřicha", "last"}));
    // An overlong word costs only its own line, whereas a list over its limits is refused whole by
    // an exception.
    EXPECT_EQ(ParseUserWordList(std::string(kMaxWordBytes + 1, 'a') + "\nok\n"), std::vector<std::string>{"ok"});
    const struct {
        const char *What;
        std::string Bytes;
        const char *Message;
    } refused[] = {
        {"too long", std::string(kMaxUserListBytes + 1, '\n'), "Osobní slovník je delší než 4194304 bajtů."},
        {"too many words", [] {
             std::string s;
             // The <= makes one word more than allowed. At two bytes each, 50001 words are only
             // 100002 bytes, so the limit on words is met before the one on bytes. Repeated words
             // count as well.
             for (std::size_t i = 0; i <= kMaxUserWords; ++i)
                 s += "w\n";
             return s;
         }(),
         "Osobní slovník má víc než 50000 slov."},
    };
    for (const auto &c : refused) {
        try {
            ParseUserWordList(c.Bytes);
            // Reached only when nothing was thrown, which is the failure here.
            ADD_FAILURE() << c.What << ": read";
        } catch (const EQXException &e) {
            EXPECT_EQ(QXToUtf8(e.Message()), c.Message) << c.What;
        }
    }
}

TEST(UserWordListTest, AListThatCannotBeReadIsNeverOverwritten)
{
    const std::string list = TempList("slovnik-velky");
    // One byte over the limit is enough for the reader to refuse the file.
    const std::string big(kMaxUserListBytes + 1, 'a');
    std::ofstream(list, std::ios::binary) << big;
    {
        // The constructor does not throw on such a list but starts with no words. The block ends
        // the checker before the file is measured, so a write from its destructor would show as
        // well.
        TSpellChecker spell("/nonexistent/xx_XX", list);
        EXPECT_TRUE(spell.UserWords().empty());
        std::string error;
        // Add has to fail: saving now would replace the user's whole list with this single word.
        EXPECT_FALSE(spell.Add("Valmerovka", &error));
        EXPECT_NE(error.find("nelze přečíst"), std::string::npos) << error;
    }
    std::ifstream in(list, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content.size(), big.size());
    std::remove(list.c_str());
}

}  // namespace
