/*
 * Checks the catalogue of report templates, variants and profiles, first alone through memory
 * streams, then through the reporter that keeps it in files. Small builders compose the catalogue
 * bytes by hand, so reading is tested on known input and writing against the same bytes. A variant
 * record gives the place of its body by offset and length, while the body itself lies in a second
 * stream or file, so the two have to match. The system part is read before the user part, whose
 * records refer to system templates by name.
 */
#include "QXReportCatalog.h"

#include "Cp1250.h"
#include "FaultySystem.h"
#include "QXDefs.h"
#include "QXException.h"
#include "QXReporter.h"
#include "QXMessageSink.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using testsupport::FillStream;
using testsupport::HexBytes;
using testsupport::StreamBytes;
using testsupport::ToHex;

namespace {

// Gives the four bytes of a number with the lowest first, whatever the byte order of the machine:
// U32(2) is 02 00 00 00.
std::string U32(uint32_t v)
{
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
// Puts the length in bytes before the text and no terminator after it, so "Hala" becomes 04 00 00
// 00 and four letters, and an empty text is just four zero bytes.
std::string Str(const std::string &s)
{
    return U32(static_cast<uint32_t>(s.size())) + s;
}

// System part: templates "Hala" and "Chata" (in Czech order "Hala" first), variants
// "Standard" of both and "Kratka" of Hala, one profile "Banka" choosing Hala/Kratka and no
// variant for Chata.
std::string SystemRecords(bool withIds)
{
    // The counts come first: 2 templates, 3 variants, 1 profile. They tell the reader where each
    // list ends, so they must change together with the records below.
    std::string b = U32(2) + U32(3) + U32(1);
    b += Str("Hala") + Str("Chata");
    // A variant is its name, its template's name, then offset and length in Store. The three
    // bodies adjoin: 0+3, 3+4 and 7+2 cover all 9 bytes.
    b += Str("Kratka") + Str("Hala") + U32(0) + U32(3);
    b += Str("Standard") + Str("Hala") + U32(3) + U32(4);
    b += Str("Standard") + Str("Chata") + U32(7) + U32(2);
    // Only the newer form stores a profile's id in front of its name; the rest of the bytes is the
    // same in both forms.
    if (withIds)
        b += U32(7);
    // After the profile's name comes a pair of template and variant name for each template. The
    // empty variant name is how "no choice" is stored; it reads back as -1.
    b += Str("Banka") + Str("Hala") + Str("Kratka") + Str("Chata") + Str("");
    return b;
}
// Each body is built from a letter of its own, so a wrong offset or length shows at once: KKK is
// Kratka, HHHH is Standard of Hala, CC is Standard of Chata.
const std::string Store = "KKKHHHHCC";

TEST(ReportCatalogTest, NewFormRoundTripsByteExactly)
{
    TSouborProfilu c;
    TMemoryStream in, store;
    FillStream(in, SystemRecords(true));
    FillStream(store, Store);
    c.readDefault(in, &store, false, false);
    EXPECT_EQ(c.pocetSablon, 2u);
    EXPECT_EQ(c.pocetSysVariant, 3u);
    EXPECT_EQ(c.pocetSysProfilu, 1u);
    EXPECT_EQ(c.sablony.Items()[0].jmeno, "Hala");
    const TProfil *p = c.profily[7];
    ASSERT_TRUE(p);
    EXPECT_EQ(*c.varianty[p->Choice(c.sablony.getIdForName("Hala"))]->rtf, "KKK");
    EXPECT_EQ(p->Choice(c.sablony.getIdForName("Chata")), -1);

    TMemoryStream out, outStore;
    c.writeDefault(out, outStore);
    EXPECT_EQ(ToHex(StreamBytes(out)), ToHex(SystemRecords(true)));
    EXPECT_EQ(StreamBytes(outStore), Store);
}

// A catalogue whose template list names one template twice: the name is kept once, and
// the profiles after it, each with an entry per stored template, still read right.
TEST(ReportCatalogTest, DuplicateTemplateNameIsReadOnce)
{
    // The count says 3 although only two names differ, and each profile below accordingly has
    // three pairs. A reader going by the 2 templates it kept would stop one pair early and take
    // the length of the third "Hala", 4, for the id of the next profile.
    std::string b = U32(3) + U32(1) + U32(2);
    b += Str("Hala") + Str("Chata") + Str("Hala");
    b += Str("Standard") + Str("Chata") + U32(0) + U32(2);
    b += U32(7) + Str("Banka") + Str("Hala") + Str("") + Str("Chata") + Str("Standard") + Str("Hala") + Str("");
    b += U32(8) + Str("Druhy") + Str("Hala") + Str("") + Str("Chata") + Str("") + Str("Hala") + Str("");
    TSouborProfilu c;
    TMemoryStream in, store;
    FillStream(in, b);
    FillStream(store, "CC");
    c.readDefault(in, &store, false, false);
    EXPECT_EQ(c.pocetSablon, 2u);
    ASSERT_EQ(c.profily.Size(), 2u);
    const TProfil *banka = c.profily[7];
    const TProfil *druhy = c.profily[8];
    ASSERT_TRUE(banka);
    ASSERT_TRUE(druhy);
    EXPECT_EQ(druhy->jmeno, "Druhy");
    const int32_t chata = c.sablony.getIdForName("Chata");
    ASSERT_NE(banka->Choice(chata), -1);
    EXPECT_EQ(*c.varianty[banka->Choice(chata)]->rtf, "CC");
    EXPECT_EQ(druhy->Choice(chata), -1);
}

TEST(ReportCatalogTest, OldFormIsReadAndWrittenInTheNewFormWithIds)
{
    TSouborProfilu c;
    TMemoryStream in, store;
    FillStream(in, SystemRecords(false));
    FillStream(store, Store);
    c.readDefault(in, &store, false, true);
    ASSERT_EQ(c.profily.Size(), 1u);
    EXPECT_EQ(c.profily.Items()[0].id, 1);
    TMemoryStream out, outStore;
    c.writeDefault(out, outStore);
    std::string expected = SystemRecords(true);
    // The old form has no ids, so the profile is numbered from 1 and the expected bytes get 1 in
    // place of 7. The search includes the name because a bare 7 occurs earlier, as the offset of
    // Chata's body.
    expected.replace(expected.find(U32(7) + Str("Banka")), 4, U32(1));
    EXPECT_EQ(ToHex(StreamBytes(out)), ToHex(expected));
}

TEST(ReportCatalogTest, UserPartRoundTripsAndUserIdsStartAboveAMillion)
{
    TSouborProfilu c;
    TMemoryStream in, store;
    FillStream(in, SystemRecords(true));
    FillStream(store, Store);
    c.readDefault(in, &store, false, false);
    // The user part starts with two counts, not three: it lists no templates and names those of
    // the system part. Its offsets count from the start of its own store, so the first body is
    // again at 0.
    const std::string user = U32(1) + U32(1) + Str("Moje") + Str("Chata") + U32(0) + U32(2) + U32(1000005) +
                             Str("Ja") + Str("Hala") + Str("Standard") + Str("Chata") + Str("Moje");
    TMemoryStream uin, ustore;
    FillStream(uin, user);
    FillStream(ustore, "UU");
    c.readUser(uin, &ustore, false, false);
    EXPECT_EQ(c.pocetProfilu(), 2u);
    EXPECT_EQ(c.pocetVariant(), 4u);
    // A variant's name is unique only within its template ("Standard" exists twice), so the lookup
    // needs the template's id as well.
    const TVariantaSablony *moje = c.varianty[c.varianty.getIdForName("Moje", c.sablony.getIdForName("Chata"))];
    ASSERT_TRUE(moje);
    EXPECT_GT(moje->id, 1000000);
    EXPECT_TRUE(moje->uzivatelska);
    TMemoryStream out, outStore;
    c.writeUser(out, outStore);
    EXPECT_EQ(ToHex(StreamBytes(out)), ToHex(user));
    EXPECT_EQ(StreamBytes(outStore), "UU");
    // A system variant added now gets an id above the user ones.
    c.EmptyVariantFile = "/dev/null";
    EXPECT_GT(c.pridejVariantu("Nova", c.sablony.getIdForName("Hala"), false), 1000001);
}

TEST(ReportCatalogTest, DamagedFilesRaiseWithTheReason)
{
    struct Case {
        const char *what;
        std::string bytes;
        std::string store;
        const char *reason;
    };
    // In the first case the body would end at 2 + 5 = 7 in a store of 3 bytes. The length in the
    // second is still positive as a signed 32-bit number, so a test for negative lengths alone
    // would not catch it.
    const Case cases[] = {
        // the variant's body runs past the end of the store
        {"body", U32(1) + U32(1) + U32(0) + Str("A") + Str("V") + Str("A") + U32(2) + U32(5), "abc",
         "tělo varianty leží mimo soubor variant"_cz},
        // a name length far beyond the file
        {"length", U32(1) + U32(0) + U32(0) + U32(0x7FFFFFF0), "", "délka textu přesahuje konec souboru"_cz},
        // the file ends inside a variant record
        {"short", U32(1) + U32(1) + U32(0) + Str("A") + Str("V"), "x", "soubor končí uprostřed záznamu"_cz},
    };
    // Each case gets a new catalogue, so nothing read before one failure can influence the next.
    for (const Case &k : cases) {
        TSouborProfilu c;
        TMemoryStream in, store;
        FillStream(in, k.bytes);
        FillStream(store, k.store);
        try {
            c.readDefault(in, &store, true, false);
            ADD_FAILURE() << k.what;
        } catch (const EQXException &e) {
            // Looks for the reason inside the message, which may therefore say more around it.
            // Both sides go through the same conversion before they are compared.
            EXPECT_NE(e.Message().ToAnsiString().find(TQXString(k.reason).ToAnsiString()), std::string::npos)
                << k.what << ": " << e.what();
        }
    }
}

TEST(ReportCatalogTest, FileWithoutVariantsNeedsNoStoreAndEndsEarly)
{
    TSouborProfilu c;
    TMemoryStream in;
    FillStream(in, U32(2) + U32(0) + U32(0) + Str("Hala") + Str("Chata"));
    c.readDefault(in, nullptr, false, false);
    EXPECT_EQ(c.pocetSablon, 2u);
    // Chata sorts after Hala: "ch" follows "h".
    EXPECT_EQ(c.sablony.Items()[1].jmeno, "Chata");
}

// Starts each test with the system part loaded: Hala with two variants, Chata with one, and
// profile 7 choosing Kratka for Hala and nothing for Chata. New variants take their body from
// EmptyVariantFile, so that file is written before a test can add one.
class CatalogEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        TMemoryStream in, store;
        FillStream(in, SystemRecords(true));
        FillStream(store, Store);
        c.readDefault(in, &store, false, false);
        c.EmptyVariantFile = dir / "emptyvar.rtf";
        TMemoryStream empty;
        FillStream(empty, "{\\rtf1 }");
        empty.SaveToFile(c.EmptyVariantFile);
        hala = c.sablony.getIdForName("Hala");
        chata = c.sablony.getIdForName("Chata");
    }
    testsupport::TempDir dir;
    TSouborProfilu c;
    int32_t hala = 0, chata = 0;
};

TEST_F(CatalogEditTest, TemplatesAndVariants)
{
    const int32_t t = c.pridejSablonu("Byt");
    EXPECT_EQ(t, 3);
    EXPECT_EQ(c.pocetSablon, 3u);
    EXPECT_EQ(c.profily[7]->Choice(t), -1);
    // Names of templates are compared without regard to case when one is added; the refusal is -1
    // and the count stays.
    EXPECT_EQ(c.pridejSablonu("BYT"), -1);
    EXPECT_EQ(c.pocetSablon, 3u);

    const int32_t v = c.pridejVariantu("Nova", t, true);
    // Ids of user items begin just above 1000000, which keeps them apart from the low system ids
    // such as 3 for the template above.
    EXPECT_EQ(v, 1000001);
    EXPECT_EQ(*c.varianty[v]->rtf, "{\\rtf1 }");
    EXPECT_EQ(c.pocetUzivVariant, 1u);
    EXPECT_FALSE(c.jeVariantaPouzita(v));

    const int32_t used = c.profily[7]->Choice(hala);
    EXPECT_TRUE(c.jeVariantaPouzita(used));
    // A variant chosen by a profile is refused and stays in the catalogue, whereas removing the
    // whole template below takes its variants along even when one is chosen.
    EXPECT_FALSE(c.odeberVariantu(used));
    EXPECT_TRUE(c.varianty[used]);
    EXPECT_TRUE(c.odeberVariantu(v));
    EXPECT_FALSE(c.odeberVariantu(v));
    EXPECT_EQ(c.pocetUzivVariant, 0u);

    EXPECT_TRUE(c.odeberSablonu(hala));
    EXPECT_EQ(c.pocetSablon, 2u);
    // Hala's two variants go with it, 3 - 2 = 1, and the profile loses its entry for Hala
    // altogether instead of keeping one with -1.
    EXPECT_EQ(c.pocetSysVariant, 1u);
    EXPECT_EQ(c.profily[7]->varianty.count(hala), 0u);
}

TEST_F(CatalogEditTest, ProfilesAddCopyRenameDelete)
{
    c.pridejProfil("Uzivatel", true);
    EXPECT_FALSE(c.pridejProfil("Banka", false));
    ASSERT_TRUE(c.pridejProfil("Akce", true));
    const TProfil *akce = c.profily.getProfilByName("Akce");
    ASSERT_TRUE(akce);
    EXPECT_GT(akce->id, 1000000);
    // The base is the first system profile, even with a user profile before it.
    EXPECT_EQ(akce->Choice(hala), c.profily[7]->Choice(hala));
    EXPECT_EQ(akce->Choice(chata), -1);
    EXPECT_EQ(c.pocetUzivProfilu, 2u);

    EXPECT_TRUE(c.kopirujProfil(7, "Kopie", false));
    const TProfil *kopie = c.profily.getProfilByName("Kopie");
    ASSERT_TRUE(kopie);
    // The copy is a system profile, yet its id follows those of the two user profiles added before
    // it. Ids are never shared between the two kinds, so a new one goes above the highest in use.
    EXPECT_EQ(kopie->id, 1000003);
    EXPECT_EQ(kopie->varianty, c.profily[7]->varianty);
    EXPECT_FALSE(c.kopirujProfil(99, "X", false));

    EXPECT_TRUE(c.prejmenujProfil(7, "Zbytek"));
    // Renaming also moves the profile to the place of its new name, since the list is kept in
    // order of names; here it becomes the last one.
    EXPECT_EQ(c.profily.Items().back().jmeno, "Zbytek");
    EXPECT_FALSE(c.prejmenujProfil(99, "X"));

    EXPECT_TRUE(c.smazProfil(7));
    EXPECT_FALSE(c.smazProfil(7));
    // Banka and its system copy made 2; one deletion leaves 1, and the repeated one, which finds
    // nothing, must not lower the count again.
    EXPECT_EQ(c.pocetSysProfilu, 1u);
}

// With no system profile to copy from, every template gets a choice. This differs from the case
// with a base, where a missing choice is copied as missing.
TEST_F(CatalogEditTest, NewProfileWithoutSystemProfilesTakesEachTemplatesFirstVariant)
{
    c.smazProfil(7);
    ASSERT_TRUE(c.pridejProfil("Prvni", false));
    const TProfil *p = c.profily.getProfilByName("Prvni");
    EXPECT_EQ(c.varianty[p->Choice(hala)]->jmeno, "Kratka");
    EXPECT_EQ(c.varianty[p->Choice(chata)]->jmeno, "Standard");
}

// Puts the system part into real files in a temporary folder. The user files are named but not
// created, so a test that needs them has to write them first.
class ReporterProfilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        TMemoryStream profile, store;
        // The tag before the records is given as plain bytes because U32(1) would put the 01
        // first.
        FillStream(profile, HexBytes("00 00 00 01") + SystemRecords(true));
        profile.SaveToFile(dir / "sysprof.dat");
        FillStream(store, Store);
        store.SaveToFile(dir / "sysvar.rtf");
        R.ProfileFileName = dir / "sysprof.dat";
        R.VariantFileName = dir / "sysvar.rtf";
        R.UserProfileFileName = dir / "userprof.dat";
        R.UserVariantFileName = dir / "uservar.rtf";
    }
    testsupport::TempDir dir;
    TQXReporter R;
};

TEST_F(ReporterProfilesTest, VariantBodiesComeFromMemoryOrFromTheStore)
{
    // Both ways of loading must give the same answers, whether the bodies are read with the
    // profiles or left in the variant file until asked for.
    for (bool skip : {false, true}) {
        R.InitProfiles(true, skip);
        R.SetIdProfilu(7);
        EXPECT_EQ(R.IdAktualnihoProfilu, 7);
        auto s = R.dejRtfVarianty("Hala");
        ASSERT_TRUE(s) << skip;
        EXPECT_EQ(StreamBytes(*s), "KKK");
        EXPECT_FALSE(R.dejRtfVarianty("Chata"));
        // Unlike adding a template, asking for one by name distinguishes case.
        EXPECT_FALSE(R.dejRtfVarianty("hala"));
    }
}

TEST_F(ReporterProfilesTest, UnknownProfileWarnsThroughTheSink)
{
    std::vector<std::string> boxes;
    // The sink stands in for the message box, so the test does not wait for a user. The vector is
    // declared before the guard and therefore outlives the lambda that writes into it.
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &caption, unsigned flags) {
        boxes.push_back(text.ToAnsiString() + "|" + caption.ToAnsiString() + "|" + std::to_string(flags));
        return IDOK;
    });
    // Profile 7 is not known until the profiles are loaded, so this call gives the first of the
    // two warnings and the 0 below gives the second.
    R.SetIdProfilu(7);
    R.InitProfiles(true, false);
    R.SetIdProfilu(0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], std::string("Zvolen chybný profil výstupních šablon!|Upozornění!|"_cz) +
                            std::to_string(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(R.IdAktualnihoProfilu, 0);
}

TEST_F(ReporterProfilesTest, SavedPartsReadBackTheSame)
{
    R.InitProfiles(true, false);
    // The system store serves as the empty body here, so the new variant's body is all of
    // KKKHHHHCC, which is what the last check expects.
    R.Catalogue->EmptyVariantFile = dir / "sysvar.rtf";
    R.Catalogue->pridejVariantu("Vlastni", R.Catalogue->sablony.getIdForName("Chata"), true);
    R.Catalogue->pridejProfil("Muj", true);
    R.SaveProfiles(false);
    R.SaveProfiles(true);
    TMemoryStream saved;
    saved.LoadFromFile(dir / "sysprof.dat");
    // The system file has to come out as it went in, without the user variant and profile that are
    // in the same catalogue.
    EXPECT_EQ(ToHex(StreamBytes(saved)), ToHex(HexBytes("00 00 00 01") + SystemRecords(true)));

    R.InitProfiles(false, false);
    EXPECT_EQ(R.Catalogue->pocetUzivVariant, 1u);
    EXPECT_EQ(R.Catalogue->pocetUzivProfilu, 1u);
    const TVariantaSablony *v =
        R.Catalogue->varianty[R.Catalogue->varianty.getIdForName("Vlastni", R.Catalogue->sablony.getIdForName("Chata"))];
    ASSERT_TRUE(v);
    EXPECT_EQ(*v->rtf, Store);
}

// The profile file and the variant store are replaced together: when the profile file
// cannot be replaced, the store keeps its old bodies too.
TEST_F(ReporterProfilesTest, FailedSaveLeavesProfileFileAndStoreMatching)
{
    R.InitProfiles(true, false);
    R.Catalogue->EmptyVariantFile = dir / "sysvar.rtf";
    R.Catalogue->pridejVariantu("Vlastni", R.Catalogue->sablony.getIdForName("Chata"), false);
    // A folder where the profile file should be: it cannot be replaced.
    R.ProfileFileName = dir / "blocked";
    std::filesystem::create_directories(R.ProfileFileName);
    R.VariantFileName = dir / "sysvar.rtf";
    EXPECT_THROW(R.SaveProfiles(true), EFCreateError);
    TMemoryStream store;
    store.LoadFromFile(dir / "sysvar.rtf");
    EXPECT_EQ(StreamBytes(store), Store);
    // Nothing else may remain in the folder, such as a half-written file from the attempt.
    for (const auto &entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_TRUE(entry.path().filename() == "sysprof.dat" || entry.path().filename() == "sysvar.rtf" ||
                    entry.path().filename() == "blocked")
            << entry.path();
}

// A user's file whose reading failed is never written over by the shipped profiles the
// program fell back to, with what the user adds to them.
TEST_F(ReporterProfilesTest, AUserFileThatCouldNotBeReadIsNeverWrittenOver)
{
    const std::string user = dir / "userprof.dat";
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "no right to read" : "damaged");
        TMemoryStream file;
        // the damaged one: a user part cut short after its tag
        FillStream(file, unreadable ? HexBytes("00 00 00 01") + SystemRecords(false) : HexBytes("00 00 00 01 07"));
        file.SaveToFile(user);
        const std::string before = testsupport::ReadFileBytes(user);
        {
            // The fault ends with this block. The save below is thus refused because the reporter
            // remembers the failed reading, not because the file is still unreadable.
            testsupport::FaultySystem system;
            system.UnreadableFile = unreadable ? user : "";
            EXPECT_ANY_THROW(R.InitProfiles(false, false));
            R.InitProfiles(true, false);
        }
        R.Catalogue->EmptyVariantFile = dir / "sysvar.rtf";
        R.Catalogue->pridejProfil("Muj", true);
        EXPECT_THAT([&] { R.SaveProfiles(false); },
                    testing::ThrowsMessage<EQXException>(
                        testing::HasSubstr(" s vlastními profily nebyl načten, změny se do něj nezapíší."_cz)));
        EXPECT_EQ(testsupport::ReadFileBytes(user), before);
    }
    // read again whole, the file is the user part's own
    std::filesystem::remove(user);
    // A file that does not exist counts as an empty user part and not as a failed reading, so this
    // load lifts the refusal and saving works again.
    R.InitProfiles(false, false);
    R.Catalogue->EmptyVariantFile = dir / "sysvar.rtf";
    R.Catalogue->pridejProfil("Muj", true);
    EXPECT_NO_THROW(R.SaveProfiles(false));
}

TEST_F(ReporterProfilesTest, SelectionTableOfProfiles)
{
    R.InitProfiles(true, false);
    R.Catalogue->pridejProfil("Druhy", true);
    // The table ends with an entry whose id is SEL_TABLE_END and belongs to the caller, who gives
    // it back through DestroyProfilesSelItem. The image tells system profiles (0) from user ones
    // (1).
    SelItem *table = R.CreateProfilesSelItem();
    EXPECT_EQ(table[0].id, 7);
    EXPECT_STREQ(table[0].text, " Banka");
    EXPECT_EQ(table[0].image, 0);
    EXPECT_STREQ(table[1].text, " Druhy");
    EXPECT_EQ(table[1].image, 1);
    EXPECT_EQ(table[2].id, SEL_TABLE_END);
    TQXReporter::DestroyProfilesSelItem(table);
}

} // namespace
