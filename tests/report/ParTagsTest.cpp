// Paragraph tags: the tag file, new numbers and moving tagged text between documents.
#include "QXParTags.h"

#include "FaultySystem.h"
#include "TestSupport.h"
#include "WPDocument.h"

#include <gtest/gtest.h>

using testsupport::HexBytes;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::ToHex;

namespace {

// Checks the list of numbered paragraph tags and the functions that use the tags to move text. The
// list goes to bytes and back, and is read once per run from the user's file or else from the
// shipped one; saving depends on that read having happened. Documents carry a tag number in a
// paragraph's ParId, with 0 for untagged, and the text below a tag is carried to the same tag in
// another document. This constant is the 32-byte header in front of the tag count.
const std::string kHeader = HexBytes("56 61 6C 6D 65 72 6F 20 2D 20 50 61 72 61 67 72 61 70 68 20 54 61 67 73 20 "
                                     "46 69 6C 65 00 00 00");

TEST(ParTagsTest, FileOfTwoTagsIsSixtyOneBytes)
{
    TQXParTagList list;
    list.Add(1, TQXString("\xDAvod"));    // Úvod
    list.Add(2, TQXString("Z\xE1v\xECr")); // Závěr
    const std::string bytes = list.ToBytes();
    // 32 bytes of header and 4 of count, then for each tag 4 for its number, 4 for the name's
    // length and the name at one byte per character: 36 + 12 + 13 = 61. The numbers are stored
    // with the lowest byte first.
    EXPECT_EQ(bytes.size(), 61u);
    EXPECT_EQ(ToHex(bytes), ToHex(kHeader + HexBytes("02 00 00 00"
                                                     "01 00 00 00 04 00 00 00 DA 76 6F 64"
                                                     "02 00 00 00 05 00 00 00 5A E1 76 EC 72")));
    TQXParTagList back;
    ASSERT_TRUE(back.ReadFromBytes(bytes));
    ASSERT_EQ(back.Items.size(), 2u);
    EXPECT_EQ(back.Items[1].TagNumber, 2);
    EXPECT_STREQ(back.Items[1].TagName.ToCharPtr(), "Z\xE1v\xECr");
}

TEST(ParTagsTest, DamagedFilesGiveAnEmptyList)
{
    const std::string anyHeader(32, 'x'); // the header is not checked
    // A negative count is taken as 0 and succeeds, with the bytes after it ignored. A damaged
    // record fails the whole file: with a count of 2 and one good record, that record is dropped
    // too. The last count must be refused against the 8 bytes that follow it.
    struct TCase {
        std::string Bytes;
        bool Ok;
        size_t Tags;
        const char *What;
    } cases[] = {
        {anyHeader + HexBytes("00 00 00 00"), true, 0, "count 0"},
        {anyHeader + HexBytes("FF FF FF FF 01 00 00 00 00 00 00 00"), true, 0, "a negative count"},
        {anyHeader + HexBytes("01 00 00 00 07 00 00 00 01 00 00 00 41"), true, 1, "any header, one tag"},
        {std::string(20, 'x'), false, 0, "shorter than the header"},
        {anyHeader + HexBytes("01 00"), false, 0, "the count cut off"},
        {anyHeader + HexBytes("02 00 00 00 07 00 00 00 01 00 00 00 41"), false, 0, "a record missing"},
        {anyHeader + HexBytes("01 00 00 00 07 00 00 00 05 00 00 00 41"), false, 0, "a name shorter than its length"},
        {anyHeader + HexBytes("FF FF FF 7F 07 00 00 00"), false, 0, "a count the file cannot hold"},
    };
    for (const TCase &c : cases) {
        TQXParTagList list;
        // An entry from before shows that reading replaces the list, and that a failed read
        // empties it too.
        list.Add(9, TQXString("stará"));
        EXPECT_EQ(list.ReadFromBytes(c.Bytes), c.Ok) << c.What;
        EXPECT_EQ(list.Items.size(), c.Tags) << c.What;
    }
}

TEST(ParTagsTest, NewNumberFollowsTheLargest)
{
    TQXParTagList list;
    EXPECT_EQ(list.GetNewParTag(), 1);
    list.Add(3, TQXString("a"));
    list.Add(7, TQXString("b"));
    EXPECT_EQ(list.GetNewParTag(), 8);
    TQXParTagList negative;
    // The next number is one above the largest, but the largest starts at 0, so -5 gives 1 and not
    // -4, and not 0, which marks an untagged paragraph.
    negative.Add(-5, TQXString("c"));
    EXPECT_EQ(negative.GetNewParTag(), 1) << "the largest counts as at least 0";
}

TEST(ParTagsTest, UserFileIsWrittenAtomicallyAndTheShippedOneReadWithoutIt)
{
    TempDir dir;
    const std::string user = dir / "user/partags.dat";
    const std::string shipped = dir / "partags.dat";
    TQXParTagList shippedList;
    shippedList.Add(4, TQXString("Dodaná"));
    {
        FILE *f = std::fopen(shipped.c_str(), "wb");
        const std::string b = shippedList.ToBytes();
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    TQXParTagList list;
    list.EnsureRead(user, shipped);
    ASSERT_EQ(list.Items.size(), 1u) << "no user file: the shipped one";
    EXPECT_EQ(list.Items[0].TagNumber, 4);
    list.Add(list.GetNewParTag(), TQXString("Nová"));
    // The test does not create the user folder itself, so Save has to cope with a path whose
    // folder is not there yet.
    ASSERT_TRUE(list.Save(user));
    EXPECT_EQ(ReadFileBytes(user), list.ToBytes());
    EXPECT_EQ(ReadFileBytes(shipped), shippedList.ToBytes()) << "the shipped copy stays";

    TQXParTagList again;
    again.EnsureRead(user, shipped);
    ASSERT_EQ(again.Items.size(), 2u) << "the user's file wins";
    again.Items.clear();
    // The list remembers that it was read. Reading again would bring back tags removed during the
    // run.
    again.EnsureRead(user, shipped);
    EXPECT_TRUE(again.Items.empty()) << "read once per run";

    // A failed write keeps the old file and reports it.
    testsupport::FaultySystem faulty;
    // The failure hits the first write of the next Save. The list in memory then has three tags,
    // while the file must still give the two saved earlier.
    faulty.FailNthWrite(1);
    list.Add(9, TQXString("x"));
    EXPECT_FALSE(list.Save(user));
    TQXParTagList kept;
    kept.EnsureRead(user, shipped);
    EXPECT_EQ(kept.Items.size(), 2u);
}

TEST(ParTagsTest, NothingIsWrittenWhenNoTagWasReadOrMade)
{
    TempDir dir;
    const std::string user = dir / "partags.dat";
    TQXParTagList unread;
    // The list has a tag but was never read. Saving it could replace a file whose tags it does not
    // know, so nothing is written and the call still counts as a success.
    unread.Add(1, TQXString("a"));
    EXPECT_TRUE(unread.Save(user));
    EXPECT_EQ(ReadFileBytes(user), "") << "never read in this run";
    TQXParTagList empty;
    empty.EnsureRead(dir / "none.dat", dir / "none2.dat");
    EXPECT_TRUE(empty.Save(user));
    EXPECT_EQ(ReadFileBytes(user), "") << "an empty list writes nothing";
}

TWPDocument Doc(std::initializer_list<std::pair<uint32_t, const char *>> pars)
{
    TWPDocument d;
    // A new document already contains an empty paragraph, which would shift the indexes the tests
    // use.
    d.Paragraphs().clear();
    for (const auto &[tag, text] : pars) {
        auto p = std::make_unique<TWPParagraph>();
        p->Props.ParId = tag;
        p->Append(std::string(text), TWPCharAttr());
        d.Paragraphs().push_back(std::move(p));
    }
    return d;
}

std::vector<std::string> Texts(const TWPDocument &d)
{
    std::vector<std::string> out;
    for (const auto &p : d.Paragraphs())
        out.push_back(p->Text);
    return out;
}

TEST(ParTagsTest, TaggedTextMovesUnderTheSameTag)
{
    // Untagged paragraphs belong to the tag above them, so úvod, with no tag above it, goes
    // nowhere. Under tag 1, první replaces staré and druhý needs a new paragraph. The tagged
    // paragraphs themselves are not copied: the target keeps Popis: with its colon.
    TWPDocument source = Doc({{0, "úvod"}, {1, "Popis"}, {0, "první"}, {0, "druhý"}, {5, "Cizí"}, {0, "nic"},
                              {2, "Závěr"}, {0, "poslední"}});
    TWPDocument target = Doc({{1, "Popis:"}, {0, "staré"}, {2, "Závěr:"}});
    target.Par(1)->DefaultAttr.Size = 24;
    GetTaggedParsFrom(target, source);
    EXPECT_EQ(Texts(target), (std::vector<std::string>{"Popis:", "první", "druhý", "Závěr:", "poslední"}))
        << "tag 5 is not in the target: its text is passed over";
    EXPECT_EQ(target.Par(1)->Attrs[0].Size, 24) << "the text takes the target paragraph's attribute";
    EXPECT_EQ(target.Par(2)->Props.ParId, 0u);
    EXPECT_EQ(target.Par(4)->Props.ParId, 0u) << "added after the last paragraph";
}

// A name longer than the file keeps was written whole, the next run refused the file, and its
// first save wiped every name.
TEST(ParTagsTest, ALongNameIsCutToWhatTheFileKeeps)
{
    TQXParTagList typed;
    typed.Add(1, TQXString("\xDAvod"));
    typed.Add(2, TQXString(std::string(600, 'n').c_str()));
    ASSERT_EQ(typed.Items.size(), 2u);
    EXPECT_EQ(typed.Items[1].TagName.Length(), ParTagMaxName) << "cut when typed";
    TQXParTagList next;
    ASSERT_TRUE(next.ReadFromBytes(typed.ToBytes()));
    ASSERT_EQ(next.Items.size(), 2u) << "the next run reads every name";
    EXPECT_STREQ(next.Items[0].TagName.ToCharPtr(), "\xDAvod");

    // a file written with a longer name keeps its other names
    const std::string written = std::string(32, 'x') + HexBytes("02 00 00 00 07 00 00 00 00 02 00 00") +
                                std::string(512, 'a') + HexBytes("08 00 00 00 01 00 00 00 42");
    TQXParTagList read;
    ASSERT_TRUE(read.ReadFromBytes(written));
    ASSERT_EQ(read.Items.size(), 2u);
    EXPECT_EQ(read.Items[0].TagName.Length(), ParTagMaxName);
    EXPECT_EQ(read.Items[1].TagNumber, 8);
    EXPECT_STREQ(read.Items[1].TagName.ToCharPtr(), "B");
}

// The source's non-empty lines replace the target's first line; the target's later lines follow
// them, each character in its own attribute; what is written takes the paragraph's.
TEST(ParTagsTest, CopyTextOfParAddsLinesAndKeepsTheRest)
{
    const TWPCharAttr italic{.Style = afsItalic};
    struct TCase {
        const char *Source, *Target, *Expected;
        const char *Looks; // b: the paragraph's (bold), i: the target line's own (italic)
        const char *What;
    } cases[] = {
        {"a\n\nb", "x\ny\nz", "a\nb\ny\nz", "bbbiiii", "the empty line skipped, two lines added before y and z"},
        {"a", "x\ny", "a\ny", "bii", "one line replaces the first"},
        {"a\nb", "x", "a\nb", "bbb", "a target of one line"},
        {"a\nb", "", "a\nb", "bbb", "an empty target"},
        {"\n\n", "x\ny", "x\ny", "iii", "no line with characters: the target stays"},
    };
    for (const TCase &c : cases) {
        TWPParagraph source, target;
        // The source characters are neither bold nor italic, so one copied with its own attribute
        // would show as a question mark. The line break before a kept line belongs to that line:
        // a, break, y gives bii.
        source.Append(std::string(c.Source), TWPCharAttr());
        target.Append(std::string(c.Target), italic);
        target.DefaultAttr.Style = afsBold;
        CopyTextOfPar(&source, &target);
        EXPECT_EQ(target.Text, c.Expected) << c.What;
        std::string looks;
        for (const TWPCharAttr &a : target.Attrs)
            looks += a.Style == afsBold ? 'b' : a.Style == afsItalic ? 'i' : '?';
        EXPECT_EQ(looks, c.Looks) << c.What;
    }
    TWPParagraph target;
    target.Append(std::string("x"), italic);
    // Without a source the target's text stays as it is.
    CopyTextOfPar(nullptr, &target);
    EXPECT_EQ(target.Text, "x");
}

}  // namespace
