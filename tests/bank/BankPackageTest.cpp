// The signed package for the bank's target system, read back with libzip as the bank reads it:
// each SPZ entry is the reviewed SPZ file, CR LF and the identification XML; each signature
// passes openssl's verification of its entry and fails once one byte of it changes. Then the
// failures: none of them leaves a new archive or touches an older one.
#include "SpzAppraisals.h"
#include "BankPackage.h"
#include "IdentPack.h"
#include "IdentXml.h"
#include "Katastr.h"
#include "PrepareData.h"
#include "SpzWorkData.h"
#include "SpzWriter.h"
#include "TestSigner.h"

#include "Cp1250.h"
#include "Golden.h"
#include "HookGuard.h"
#include "HttpClient.h"
#include "HttpsFake.h"
#include "Lexikon.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace bankpackagetest {

using namespace spzappraisals;

// What the tests compare of one archive entry, copied out so that it stays valid after the archive
// is closed.
struct TEntry {
    std::string Name;  // UTF-8
    std::string Bytes;
    // 0 is a real ZIP method, stored without compression, so -1 marks a value that was not read.
    int Method = -1;
    bool Utf8Flag = false;
    uint32_t UnixMode = 0;  // the permission bits unzip gives the file; 0 without a Unix mode
};

// The archive's entries in order, with each one's compression and its name's UTF-8 flag from
// the local header.
std::vector<TEntry> ReadArchive(const std::string &path)
{
    std::vector<TEntry> entries;
    int error = 0;
    zip_t *zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (zip == nullptr) {
        // A missing archive is reported here and gives an empty list, so the size assertions in
        // the tests stop before an entry is indexed.
        ADD_FAILURE() << "no archive " << path;
        return entries;
    }
    // The file is also read as plain bytes, because the name flag is taken straight from the local
    // headers.
    const std::string raw = testsupport::ReadFileBytes(path);
    size_t header = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
        TEntry e;
        e.Name = st.name;
        e.Method = st.comp_method;
        // The size is the uncompressed one and zip_fread returns inflated data, so the bytes
        // compare directly with the source files.
        e.Bytes.resize(st.size);
        zip_file_t *file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        zip_fread(file, e.Bytes.data(), st.size);
        zip_fclose(file);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // The upper 16 bits hold the Unix mode when the entry was made for Unix. The mask drops
        // the file type, so 0100644 becomes 0644.
        if (zip_file_get_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX)
            e.UnixMode = (attributes >> 16) & 07777;
        // local header: signature, version, flags (bit 11: UTF-8 name)
        header = raw.find("PK\x03\x04", header);
        // The flags take bytes 6 and 7 of the header, low byte first, so bit 11 is bit 3 of byte
        // 7, the mask 0x08. Stepping one byte on makes the next search find the following header,
        // which pairs headers with entries in file order.
        if (header != std::string::npos) {
            e.Utf8Flag = (static_cast<unsigned char>(raw[header + 7]) & 0x08) != 0;
            ++header;
        }
        entries.push_back(std::move(e));
    }
    zip_close(zip);
    return entries;
}

// Keeps the archive's order, which the tests compare as well as the names.
std::vector<std::string> Names(const std::vector<TEntry> &entries)
{
    std::vector<std::string> names;
    for (const TEntry &e : entries)
        names.push_back(e.Name);
    return names;
}

using banktest::SignerFile;
using banktest::TScriptedChooser;

// Runs the package code with real signing and a scripted choice of certificate. The hooks turn
// messages, questions and progress into lists, and documents and archives share one temporary
// folder, so a test can check what was shown and what was left on disk.
class BankPackageTest : public ::testing::Test {
public:
    BankPackageTest()
    {
        bankhouses::Register();
        RegisterSPZClasses();
        // This is set for the whole program, so the destructor takes it back. The class
        // registration above runs once per process and is not undone.
        SetBQExpertOptionsProc(&Expert);
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<Lexikon>()); });
        // A fixed version text keeps the output from changing with the program's own version. The
        // plus turns the lambda into a plain function pointer.
        SPZVersionText.Set(+[] { return TQXString("1.11.40"); });
        // The address of the member is passed, so a test may assign a new chooser to the same
        // member without registering it again.
        Katastr.SetCertificateChooser(&Chooser);
        // The hooks capture the fixture, so they may be called only while it lives.
        Hooks.Sign = [this](TMemoryStream &content, TQXString &reason) { return Katastr.SignStream(content, reason); };
        Hooks.CertificateFile = [] { return RememberedCertificate(); };
        // Each message gets a prefix for the hook it came through, so a comparison of the text
        // also checks whether it was an error, a notice or a question.
        Hooks.Error = [this](const TQXString &text) { Shown.push_back("Chyba: " + QXToUtf8(text)); };
        Hooks.Notice = [this](const TQXString &text) { Shown.push_back("Upozornění: " + QXToUtf8(text)); };
        // The question is recorded first and then answered from GoOn, so a test decides beforehand
        // whether the user carries on.
        Hooks.GoOnWithout = [this](const TQXString &text) {
            Shown.push_back("Otázka: " + QXToUtf8(text));
            return GoOn;
        };
        Hooks.Progress = [this](const TQXString &line) { Progress.push_back(QXToUtf8(line)); };
    }
    ~BankPackageTest() override { SetBQExpertOptionsProc(nullptr); }

    // The fill function must leave at least one ownership sheet, because the region, district and
    // municipality codes are written to the first one after it has run. It is a plain function
    // pointer, so a lambda passed here cannot capture.
    std::unique_ptr<TQXReview> Document(uint16_t type, void (*fill)(TQXReview &))
    {
        auto review = Appraisal(Dir.Path().string(), type, 0);
        fill(*review);
        TQXDataObject &sheet = *dynamic_cast<TQXDataObject *>(review->Data.GetList("Listy vlastnictvi")->GetItem(0));
        sheet.SetString("Kód region"_cz, "CZ064");
        sheet.SetString("Kód okres"_cz, "CZ0643");
        sheet.SetDword("Kód obce"_cz, 583341);
        return review;
    }

    // The report PDF as the command's PDF writer leaves it beside the document.
    std::function<bool(const TQXString &)> Pdf(bool works = true)
    {
        // The name is noted even when the writer is to fail, and in that case no file appears. The
        // temporary stream closes at the end of its statement, so the file is complete when the
        // caller reads it.
        return [this, works](const TQXString &name) {
            PdfNames.push_back(QXToUtf8(name));
            if (works)
                std::ofstream(QXToUtf8(name), std::ios::binary) << "%PDF-1.4\n% zpráva\n%%EOF\n";
            return works;
        };
    }

    // Every signature entry verifies over the entry before it, and fails with one byte changed.
    void ExpectSigned(const std::vector<TEntry> &entries)
    {
        // A pair counts when the next entry has the same name plus ".p7s". Entries without one,
        // such as the document, are passed over, so a lacking signature must be caught by the
        // tests' checks of names or counts.
        for (size_t i = 0; i + 1 < entries.size(); ++i) {
            if (entries[i + 1].Name != entries[i].Name + ".p7s")
                continue;
            SCOPED_TRACE(entries[i].Name);
            EXPECT_EQ(banktest::VerifyDetached(entries[i].Bytes, entries[i + 1].Bytes), 0);
            std::string changed = entries[i].Bytes;
            // One flipped bit in the middle leaves the length as it was, so the failure shows that
            // the signature covers the content. The entry must not be empty.
            changed[changed.size() / 2] ^= 1;
            EXPECT_NE(banktest::VerifyDetached(changed, entries[i + 1].Bytes), 0);
        }
    }

    // The archive lies in the document's folder, so the folder listing also shows anything left
    // over from writing it.
    std::string Zip() const { return Dir / "balik.zip"; }

    std::vector<std::string> FilesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(Dir.Path()))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted to give the same result
        // everywhere.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The order of these members matters. The guard comes first and is destroyed last, the
    // registry folder must exist before the environment variable is given its path, and the HTTP
    // client must be built before the object that takes a reference to it.
    testsupport::HookGuard Guard;
    FixedClock Clock;
    testsupport::TempDir Dir;
    testsupport::TempDir Registry;
    testsupport::EnvGuard RegistryDir{"VALMERO_REGISTRY_DIR", Registry.Path().c_str()};
    std::unique_ptr<net::IHttpClient> Http = net::MakeCurlHttpClient();
    TFKatastr Katastr{*Http, TKatastrSettings()};
    TScriptedChooser Chooser;
    TBankPackageHooks Hooks;
    bool GoOn = true;
    std::vector<std::string> Shown, Progress, PdfNames;
};

// The stem shared by the file names of one appraisal. Units and protocols add their own endings to
// it.
const std::string kBase = "ZP_077@2026_123_2026";

// The XML every SPZ entry of the package carries, checked against its reviewed copy; of the
// document as its data preparation leaves it, as the package's is.
std::string CheckedXml(TQXReview &review, bool protocol, const std::string &golden)
{
    // The call is made for its effect on the review, and the object it returns is freed at once.
    // It has to come before the identification pack is built, or the XML would describe the
    // document in an earlier state.
    std::unique_ptr<TQXDataObject>(review.PrepareData());
    const auto pack = BuildIdentificationPack(&review, protocol);
    const std::string xml = WriteIdentificationXml(*pack).Xml;
    // A mismatch fails the test but does not end it, so the XML is still returned and the package
    // is compared with it.
    EXPECT_TRUE(testsupport::MatchesGolden("data/identxml/" + golden, xml));
    return xml;
}

TEST_F(BankPackageTest, FamilyHouse)
{
    auto review = Document(100, &FamilyHouse);
    // the rooms' counted area, never shown on the recapitulation page: the package computes
    // its indicators, and that edit, not yet saved, goes into the package's document
    TQXMethod *house = GetFirstMethodOfSectionGroup(review.get(), "SG_OBJEKTY");
    ASSERT_TRUE(house);
    // Followed through to the end: 151.5 entered here has to be found as "JCZP Plocha" in the
    // document read back from the archive.
    house->Data.SetDouble("AdditionalBQ.Prepoctena plocha", 151.5);
    const std::string xml = CheckedXml(*review, false, "family_house_package.xml");
    // Stands in scope around the package call. The certificate is asked for once, although both
    // the SPZ file and the PDF are signed.
    TSigningCommand command(Katastr);
    ASSERT_TRUE(CreateBankPackage(review.get(), nullptr, Zip(), Hooks, Pdf()));
    EXPECT_EQ(Shown, std::vector<std::string>{});
    EXPECT_EQ(Chooser.Calls, 1);

    const std::vector<TEntry> entries = ReadArchive(Zip());
    EXPECT_EQ(Names(entries), (std::vector<std::string>{kBase + ".spz", kBase + ".spz.p7s", kBase + ".pdf",
                                                        kBase + ".pdf.p7s", kBase + ".pos"}));
    // Stops the test before the fixed indexes below could run past the end of a shorter archive.
    ASSERT_EQ(entries.size(), 5u);
    const std::string spz = testsupport::ReadFileBytes("data/spz/family_house/" + kBase + ".spz");
    EXPECT_EQ(entries[0].Bytes, spz + "\r\n" + xml);
    EXPECT_EQ(entries[2].Bytes, testsupport::ReadFileBytes(Dir / (kBase + ".pdf")));
    // The method, the name flag and the permissions are checked for signatures and the document
    // entry too, not just for the signed files.
    for (const TEntry &e : entries) {
        EXPECT_EQ(e.Method, ZIP_CM_DEFLATE) << e.Name;
        EXPECT_FALSE(e.Utf8Flag) << e.Name;
        EXPECT_EQ(e.UnixMode, 0644u) << e.Name;
    }
    ExpectSigned(entries);
    // the document entry reads back as the document stands in memory
    TMemoryStream pos;
    // The stream has to be wound back after writing, since reading goes on from the current
    // position.
    pos.WriteBuffer(entries[4].Bytes.data(), static_cast<int64_t>(entries[4].Bytes.size()));
    pos.SetPosition(0);
    TQXReview back;
    back.Read(pos);
    EXPECT_EQ(back.Data.GetDouble("JCZP Plocha"), 151.5);
    // the SPZ file also lies beside the document, with the XML
    EXPECT_EQ(testsupport::ReadFileBytes(Dir / (kBase + ".spz")), entries[0].Bytes);
}

TEST_F(BankPackageTest, ApartmentBuildingHasAFilePerUnit)
{
    auto review = Document(106, &ApartmentBuilding);
    const std::string xml = CheckedXml(*review, false, "apartment_building_package.xml");
    TSigningCommand command(Katastr);
    ASSERT_TRUE(CreateBankPackage(review.get(), nullptr, Zip(), Hooks, Pdf()));
    const std::vector<TEntry> entries = ReadArchive(Zip());
    // Eleven SPZ files, one for the building and ten for its units, each with a signature, then
    // the PDF, its signature and the document: 25 entries.
    ASSERT_EQ(entries.size(), 11u * 2 + 3);
    EXPECT_EQ(Chooser.Calls, 1);  // one choice of the certificate for the whole package
    for (size_t i = 0; i < 22; i += 2) {
        SCOPED_TRACE(entries[i].Name);
        const std::string spz = testsupport::ReadFileBytes("data/spz/building_current/" + entries[i].Name);
        // The reviewed copy is looked up by the entry's own name, so an entry named wrongly finds
        // no file and stops here with a clear reason.
        ASSERT_FALSE(spz.empty());
        EXPECT_EQ(entries[i].Bytes, spz + "\r\n" + xml);
        EXPECT_EQ(entries[i + 1].Name, entries[i].Name + ".p7s");
    }
    ExpectSigned(entries);
    std::vector<std::string> expected;
    // Only the units are counted in the progress lines. The building's own file comes without one,
    // so ten lines stand for eleven files.
    for (int i = 1; i <= 10; ++i)
        expected.push_back("   vytváří se SPZ soubor jednotky " + std::to_string(i) + "/10");
    expected.push_back("   probíhá sestavení PDF dokumentu ...");
    EXPECT_EQ(Progress, expected);
}

// Three flats, two non-residential units and a garage: seven SPZ files; the unit's prefix in
// upper-case ASCII.
TEST_F(BankPackageTest, SmallerApartmentBuilding)
{
    auto review = Document(106, +[](TQXReview &r) {
        ApartmentBuilding(r);
        TQXDataObject &overview = *r.Data.GetDataObject("Přehled jednotek"_cz);
        TQXList *flats = overview.GetList("Byty");
        // Flats are taken from the end, so the first three keep their places and no index shifts
        // during the loop.
        while (flats->GetSize() > 3)
            flats->Remove(static_cast<uint16_t>(flats->GetSize() - 1));
        auto *first = dynamic_cast<TQXDataObject *>(flats->GetItem(0));
        // The building's name loses its accents and becomes upper case, and the slash in "12/3"
        // becomes an underscore: "DUM C. 2_12_3". A slash left in the name would be read as a
        // folder.
        first->SetString("Objekt", "Dům č. 2"_cz);
        first->SetString("Cislo", "12/3");
    });
    std::vector<TPackageEntry> entries;
    TQXString main;
    ASSERT_TRUE(ExportSPZPackage(review.get(), main, &entries, Hooks));
    EXPECT_EQ(QXToUtf8(main), Dir / (kBase + ".spz"));
    std::vector<std::string> names;
    // Files and signatures alternate, so every second entry is an SPZ file, and the seven files
    // make the 14 entries counted below.
    for (size_t i = 0; i < entries.size(); i += 2)
        names.push_back(QXToUtf8(entries[i].Name));
    EXPECT_EQ(names, (std::vector<std::string>{
                         kBase + ".spz", kBase + "_BJ&DUM C. 2_12_3.spz", kBase + "_BJ&1234_2.spz",
                         kBase + "_BJ&1234_3.spz", kBase + "_NBJ&1234_101.spz", kBase + "_NBJ&A_1_12_3.spz",
                         kBase + "_GAR&1234_G1.spz"}));
    EXPECT_EQ(entries.size(), 14u);
    EXPECT_EQ(Progress.front(), "   vytváří se SPZ soubor jednotky 1/6");
    EXPECT_EQ(Progress.back(), "   vytváří se SPZ soubor jednotky 6/6");
    // every file lies beside the document under its own name
    EXPECT_EQ(FilesInFolder().size(), 7u);
}

TEST_F(BankPackageTest, Protocol)
{
    auto review = Document(106, &ApartmentBuilding);
    TQXDataObject *protocol = AddRow(review->Data, "Protokoly");
    protocol->SetString("Číslo protokolu"_cz, "2");
    protocol->SetString("Datum vyhotovení P"_cz, "20.7.2026");
    protocol->SetDouble("Obvyklá cena"_cz, 3650000);
    protocol->SetDouble("Obvyklá cena pozemku"_cz, 900000);
    protocol->SetDouble("Obvyklá cena pozemku B"_cz, 950000);
    protocol->SetDouble("Náklady"_cz, 1250000);
    const std::string xml = CheckedXml(*review, true, "protocol_package.xml");
    TSigningCommand command(Katastr);
    // Passing the protocol's row changes the package: the names gain "AKT" and the protocol's
    // number 2, and there is no document entry at the end, so four entries remain.
    ASSERT_TRUE(CreateBankPackage(review.get(), protocol, Zip(), Hooks, Pdf()));
    const std::vector<TEntry> entries = ReadArchive(Zip());
    const std::string name = "ZP_077@2026_123_2026AKT2";
    EXPECT_EQ(Names(entries),
              (std::vector<std::string>{name + ".spz", name + ".spz.p7s", name + ".pdf", name + ".pdf.p7s"}));
    ASSERT_EQ(entries.size(), 4u);
    const std::string suffix = "\r\n" + xml;
    // Without this check the subtraction below would wrap around for an entry shorter than the
    // XML. The entry is then split in two, and its end and its beginning are compared apart.
    ASSERT_GT(entries[0].Bytes.size(), suffix.size());
    EXPECT_EQ(entries[0].Bytes.substr(entries[0].Bytes.size() - suffix.size()), suffix);
    EXPECT_TRUE(testsupport::MatchesGolden("data/spz/protocol/" + name + ".spz",
                                           entries[0].Bytes.substr(0, entries[0].Bytes.size() - suffix.size())));
    ExpectSigned(entries);
    // The PDF is asked for once, under the protocol's name and in the document's folder.
    EXPECT_EQ(PdfNames, std::vector<std::string>{Dir / (name + ".pdf")});
}

// Names beyond ASCII carry the UTF-8 flag; the others do not.
TEST_F(BankPackageTest, ArchiveNames)
{
    TQXString error;
    // The writer is called directly with ready entries, so no certificate or document is needed
    // here.
    ASSERT_TRUE(WriteBankArchive(Zip(), {{"a.spz", "A"}, {"Čížek.pdf"_cz, std::string(5000, 'x')}}, error));
    const std::vector<TEntry> entries = ReadArchive(Zip());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].Name, "Čížek.pdf");
    EXPECT_FALSE(entries[0].Utf8Flag);
    EXPECT_TRUE(entries[1].Utf8Flag);
    EXPECT_EQ(entries[1].Bytes, std::string(5000, 'x'));
    EXPECT_LT(std::filesystem::file_size(Zip()), 1000u);  // deflated
}

// Whatever goes wrong, no new archive is left and an older one keeps its bytes.
TEST_F(BankPackageTest, FailuresLeaveTheOlderArchive)
{
    // Both signing failures begin with this text, and the particular reason follows on the next
    // line.
    const std::string signFailed = "Chyba: Výstup se nepodařilo dokončit, kvůli problémům s elektronickým podpisem.\r\n";
    // Each case spoils one thing in an otherwise good run. The change is made after the common
    // state has been reset, so the cases do not affect one another and their order does not
    // matter.
    const struct {
        const char *what;
        std::function<void(BankPackageTest &, TQXReview &)> arrange;
        bool pdfWorks;
        std::string shown;  // the one message shown; empty: the write failure's, which names the archive
    } cases[] = {
        {"certificate choice cancelled", [](BankPackageTest &t, TQXReview &) { t.Chooser.Cancel = true; }, true,
         signFailed + "Certifikát nebyl vybrán: Výběr certifikátu byl zrušen."},
        {"wrong password", [](BankPackageTest &t, TQXReview &) { t.Chooser.Password = "jine"; }, true,
         signFailed + "Certifikát " + SignerFile() + ": Heslo k certifikátu není správné."},
        {"sheet number no number",
         [](BankPackageTest &, TQXReview &r) {
             dynamic_cast<TQXDataObject *>(r.Data.GetList("Listy vlastnictvi")->GetItem(0))
                 ->SetString("Název"_cz, "12/3");
         },
         true, "Chyba: ***List Vlastnictví - LV***\n  #Číslo LV - Chybně zadané číslo. Hodnota=12/3\n"},
        {"owner left out, user stops",
         [](BankPackageTest &t, TQXReview &r) {
             // The largest 32-bit value in the share's numerator counts as not filled in. The
             // owner would be left out, the user is asked, and the answer no has to end the run.
             t.GoOn = false;
             dynamic_cast<TQXDataObject *>(r.Data.GetList("Listy vlastnictvi")->GetItem(0))
                 ->SetDword("Vlastnici.#1.Podil 1", 0xFFFFFFFFu);
         },
         true,
         "Otázka: Do identifikace nemovitosti se nezapíší tyto položky, chybí jim povinné údaje:\r\n"
         "LV 1234, vlastník Eva Malá – chybí VP čitatel\r\n\r\nPokračovat bez nich?"},
        {"no PDF", [](BankPackageTest &, TQXReview &) {}, false, "Upozornění: Nelze vytvořit výstup do PDF souboru"},
        {"archive cannot be written", [](BankPackageTest &t, TQXReview &) { t.Clock.FailRenameTo = "balik.zip"; },
         true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is emptied for each case, so a leftover found below belongs to this case. The
        // older archive must be written after that.
        std::filesystem::remove_all(Dir.Path());
        std::filesystem::create_directory(Dir.Path());
        std::ofstream(Zip(), std::ios::binary) << "older archive";
        Chooser = TScriptedChooser();
        GoOn = true;
        Shown.clear();
        // The failing rename is switched off before the document is made and again after the call,
        // so it can hit nothing but the package's own writing.
        Clock.FailRenameTo.clear();
        auto review = Document(100, &FamilyHouse);
        c.arrange(*this, *review);
        TSigningCommand command(Katastr);
        EXPECT_FALSE(CreateBankPackage(review.get(), nullptr, Zip(), Hooks, Pdf(c.pdfWorks)));
        Clock.FailRenameTo.clear();
        // Exactly one message per failure: a second one would mean that the run went on after the
        // first error. The assertion also protects the index below.
        ASSERT_EQ(Shown.size(), 1u);
        if (c.shown.empty())
            EXPECT_NE(Shown[0].find("balik.zip nelze zapsat"), std::string::npos) << Shown[0];
        else
            EXPECT_EQ(Shown[0], c.shown);
        EXPECT_EQ(testsupport::ReadFileBytes(Zip()), "older archive");
        for (const std::string &name : FilesInFolder())
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        // Catches leftovers under another ending as well: a name that starts with the archive's
        // but is not equal to it fails, while the older archive itself passes.
        for (const std::string &name : FilesInFolder())
            EXPECT_EQ(name.find("balik.zip") == 0 && name != "balik.zip", false) << name;
    }
}

}  // namespace bankpackagetest
