// The paragraph-style collection and its style files.
#include "QXStyleCollection.h"
#include "KnownFolders.h"
#include "QXException.h"
#include "QXParStyles.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using TType = TQXStyleCollection::TStyleType;

// Hands back the exact bytes of the save, so the expectations below also hold the header line, the
// order of lines and the CRLF ends.
std::string Saved(const TQXStyleCollection &c, TType type)
{
    TMemoryStream s;
    c.SaveToINIStream(s, type);
    return testsupport::StreamBytes(s);
}

// A style that is not found records a failure and yields stNone instead of being dereferenced. As
// stNone is also a real type, the message with the name tells the two cases apart.
TType TypeOf(const TQXStyleCollection &c, const char *name)
{
    const TWPParStyle *s = c.Find(TQXString(name));
    EXPECT_NE(s, nullptr) << name;
    return s ? TQXStyleCollection::GetStyleType(*s) : TType::stNone;
}

// There is no StyleTag line here on purpose: the type a test then reads can come only from the
// load method it called.
const char kUserFile[] = "[WPTOOLS-STYLES]\r\n[Moje]\r\nStyleBaseOn=Normal\r\nFontSize=12\r\n";

TEST(TQXStyleCollectionTest, UntypedStylesTakeTheTypeOfTheLoad)
{
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir / "u.ini", kUserFile);
    TQXStyleCollection user;
    user.LoadUserStyles(dir / "u.ini");
    EXPECT_EQ(TypeOf(user, "Moje"), TType::stUser);
    TQXStyleCollection system;
    system.LoadSystemStyles(dir / "u.ini");
    EXPECT_EQ(TypeOf(system, "MOJE"), TType::stSystem);
    EXPECT_EQ(system.Find(TQXString("Moje"))->BaseOn(), "Normal");

    // System first, then a user file: the system styles keep their type.
    testsupport::WriteFileBytes(dir / "s.ini", "  \r\n[wptools-styles]\r\n[Normal]\r\nFontSize=10\r\n[Nadpis]\r\nStyleTag=3\r\n");
    // The file just written starts with a blank line and a lower-case header, and both must be
    // accepted. Normal carries no tag and Nadpis carries 3, which reads back as stModified.
    TQXStyleCollection both;
    both.LoadSystemStyles(dir / "s.ini");
    both.LoadUserStyles(dir / "u.ini");
    EXPECT_EQ(TypeOf(both, "Normal"), TType::stSystem);
    EXPECT_EQ(TypeOf(both, "Nadpis"), TType::stModified); // its own tag wins
    EXPECT_EQ(TypeOf(both, "Moje"), TType::stUser);
}

TEST(TQXStyleCollectionTest, SectionsOfOneNameMergeIgnoringCase)
{
    TMemoryStream s;
    // The line before the first section belongs to no style and is dropped. A header without its
    // closing bracket still opens a style, so the three headers give two styles after the merge.
    testsupport::FillStream(s, "[WPTOOLS-STYLES]\r\nignored=1\r\n[Tabulka]\r\nA=1\r\n\r\n[TABULKA]\r\nB=2\r\n[Bez konce\r\nC=3\r\n");
    TQXStyleCollection c;
    c.AppendFromStream(s);
    ASSERT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Items(0)->Lines, (std::vector<TQXString>{TQXString("A=1"), TQXString("B=2")}));
    EXPECT_EQ(c.Items(1)->Name, "Bez konce");
    // Style numbers start at 1 while Items starts at 0: Items(0) is number 1, and number 0 stands
    // for no style and has an empty name.
    EXPECT_EQ(c.GetStyleNrForName(TQXString("tabulka")), 1);
    EXPECT_EQ(c.GetStyleNameForNr(2), "Bez konce");
    EXPECT_EQ(c.GetStyleNameForNr(0), "");
}

TEST(TQXStyleCollectionTest, SaveWritesOnlyTheRequestedType)
{
    TQXStyleCollection c;
    c.Add(TQXString("Normal"), TType::stSystem)->SetValue("FontSize", TQXString("10"));
    c.Add(TQXString("Moje"), TType::stUser);
    c.Add(TQXString("Bez typu"));
    // The header is written even when no style has the requested type.
    EXPECT_EQ(Saved(c, TType::stModified), "[WPTOOLS-STYLES]\r\n");
    EXPECT_EQ(Saved(c, TType::stSystem), "[WPTOOLS-STYLES]\r\n[Normal]\r\nStyleTag=1\r\nFontSize=10\r\n");
    // stNone selects the untyped styles; it does not mean every type.
    EXPECT_EQ(Saved(c, TType::stNone), "[WPTOOLS-STYLES]\r\n[Bez typu]\r\n");
    // Type 0 removes the tag line again.
    TQXStyleCollection::SetStyleType(*c.Find(TQXString("Moje")), TType::stNone);
    // The type lives as a StyleTag line among the style's lines, so a style that had nothing else
    // becomes empty.
    EXPECT_TRUE(c.Find(TQXString("Moje"))->Lines.empty());

    testsupport::TempDir dir;
    c.SaveSystemStyles(dir / "sys.ini");
    TQXStyleCollection back;
    back.LoadSystemStyles(dir / "sys.ini");
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Items(0)->Lines, c.Items(0)->Lines);
    // Saving into a folder that does not exist throws, whereas loading a missing file, tested
    // further down, is silent.
    EXPECT_THROW(c.SaveUserStyles(dir / "no/such/folder/u.ini"), EFCreateError);
}

TEST(TQXStyleCollectionTest, ModifiedFileTypesByName)
{
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir / "s.ini", "[WPTOOLS-STYLES]\r\n[Normal]\r\nFontSize=10\r\n[Nadpis]\r\n");
    testsupport::WriteFileBytes(dir / "m.ini", "[WPTOOLS-STYLES]\r\n[normal]\r\nFontSize=11\r\n");
    TQXStyleCollection c;
    c.LoadSystemStyles(dir / "s.ini");
    c.LoadModifiedStyles(dir / "m.ini");
    EXPECT_EQ(TypeOf(c, "Normal"), TType::stModified);
    EXPECT_EQ(TypeOf(c, "Nadpis"), TType::stSystem);
    // Looking at the last line proves that the modified file's value comes after whatever the
    // system file left there.
    EXPECT_EQ(c.Find(TQXString("Normal"))->Lines.back(), "FontSize=11");
}

TEST(TQXStyleCollectionTest, MissingOrForeignFilesChangeNothing)
{
    testsupport::TempDir dir;
    TQXStyleCollection c;
    // This untyped style is the witness: a load that typed the collection without having read a
    // file would change it.
    c.Add(TQXString("Normal"));
    c.LoadSystemStyles(dir / "none.ini");
    c.LoadUserStyles(dir / "none.ini");
    c.LoadModifiedStyles(dir / "none.ini");
    ASSERT_EQ(c.Count(), 1);
    EXPECT_EQ(TypeOf(c, "Normal"), TType::stNone);

    testsupport::WriteFileBytes(dir / "x.ini", "[Styles]\r\n[Other]\r\n");
    c.LoadUserStyles(dir / "x.ini");
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(TypeOf(c, "Normal"), TType::stNone); // no retyping after a failed read
    TMemoryStream s;
    testsupport::FillStream(s, "[Styles]\r\n");
    try {
        // The stream call throws for a wrong header, while the file load above just returned. FAIL
        // leaves the test at once, so the catch sees only the collection's own exception.
        c.AppendFromStream(s);
        FAIL();
    } catch (const EQXException &e) {
        EXPECT_EQ(QXToUtf8(e.Message()), "Soubor neobsahuje styly odstavců.");
    }
}

}  // namespace

// The program ships its system styles: every one is a system style whose font, size and
// base style the rich texts can use.
TEST(TQXStyleCollectionTest, ShippedSystemStylesAreComplete)
{
    TQXStyleCollection shipped;
    shipped.LoadSystemStyles(os::ProgramDataDir() + "/qxstyles.ini");
    // Without this an empty or missing file would pass, as the loop would have nothing to check.
    ASSERT_GT(shipped.Count(), 0);
    bool boldHeading = false;
    for (int32_t i = 0; i < shipped.Count(); ++i) {
        const TWPParStyle &style = *shipped.Items(i);
        const std::string name = style.Name.ToAnsiString();
        EXPECT_EQ(TQXStyleCollection::GetStyleType(style), TType::stSystem) << name;
        const TStyleAttrs a = TranslateStyle(style);
        // Comparing with the whole pair demands both bits; a plain test of the masked value would
        // pass with one.
        EXPECT_EQ(a.CharMask & (scmFont | scmSize), scmFont | scmSize) << name;
        EXPECT_TRUE(a.ParMask & spmAlign) << name;
        if (!style.BaseOn().IsEmpty()) {
            EXPECT_NE(shipped.Find(style.BaseOn()), nullptr) << name;
        }
        // An empty next name falls back to the style's own name, which is found, so the check
        // bites only for a named successor.
        EXPECT_NE(shipped.Find(style.NextName().IsEmpty() ? style.Name : style.NextName()), nullptr) << name;
        boldHeading = boldHeading || (a.Char.Style & afsBold);
    }
    EXPECT_TRUE(boldHeading);
}
