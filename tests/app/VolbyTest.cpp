// The options object: defaults, fix-ups, reset, the "Options.dat" round trip and bad files.
#include "volby.h"

#include "Cp1250.h"
#include "FaultySystem.h"
#include "QXComDef.h"
#include "QXCore.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "OptionsSecret.h"
#include "QXRichTextStore.h"
#include "SecretStore.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sys/stat.h>

using testsupport::EnvGuard;
using testsupport::ReadFileBytes;
using testsupport::TempDir;

namespace {

// Gives each test its own data and documents folders and options that start from their defaults.
// Both folders are set through the environment, so the user's own options file is neither read nor
// written.
class VolbyTest : public ::testing::Test {
protected:
    VolbyTest()
        : FData("XDG_DATA_HOME", (FDir / "data").c_str()), FDocs("XDG_DOCUMENTS_DIR", (FDir / "docs").c_str())
    {
        // The classes have to be registered before the first GetOptionsGroup, which creates the
        // options object from them.
        RegisterQXCore();
        RegisterOptionsDataClasses();
        // Made here because several tests put files into this folder before the options are saved
        // for the first time.
        std::filesystem::create_directories(FDir / "data/Valmero");
        std::filesystem::create_directories(FDir / "docs");
        // Discards options an earlier test may have left, whose folders belong to that test's
        // directory.
        FreeOptions();
    }
    ~VolbyTest() override
    {
        // The body runs before the members are destroyed, so the options go while the environment
        // still points to the temporary folders.
        FreeOptions();
        // Loading options also fills Globals, the configuration of the controls, which would
        // otherwise carry over into the next test.
        Globals->SetDefaults();
    }

    std::string OptionsPath() { return FDir / "data/Valmero/Options.dat"; }
    void WriteOptionsFile(const std::string &bytes)
    {
        // Binary, so that the bytes reach the disk unchanged. The temporary stream closes the file
        // at the end of the statement, before the caller loads it.
        std::ofstream(OptionsPath(), std::ios::binary) << bytes;
    }
    // The record the options make, as SaveOptions writes it (the deposit's password empty),
    // or as an earlier program wrote it (withPassword).
    std::string DefaultRecord(bool withPassword = false)
    {
        // The record is made from the options as they are at the moment, with any changes the test
        // has made, not from fresh defaults. The password is blanked only for the write and put
        // back afterwards, so the call leaves the options as they were.
        TQXDataObject *dpn = GetOptionsGroup(OG_DPN);
        const TQXString password = dpn->GetString("Password");
        if (!withPassword)
            dpn->SetString("Password", "");
        TMemoryStream stream;
        GetOptionsGroup(OG_ALL)->Write(stream);
        dpn->SetString("Password", password);
        return testsupport::StreamBytes(stream);
    }
    std::string SecretPath() { return FDir / "data/Valmero/Options.secret"; }
    // Fails with an exception if the file is damaged, and the test with it.
    TOptionsSecrets SecretFile() { return ParseOptionsSecret(ReadFileBytes(SecretPath())); }

    // Declared first, because the two guards take their paths from it. They are also destroyed
    // before it, so the environment no longer names the folder when it is removed.
    TempDir FDir;
    EnvGuard FData;
    EnvGuard FDocs;
};

mode_t FileMode(const std::string &path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // Only the permission bits are kept, without the file type. If stat fails, the structure is
    // still zeroed and the result is 0.
    return st.st_mode & 0777;
}

// The index numbers are fixed, since callers use them through the OG_ constants. The check goes by
// class name, so exchanged groups would be noticed.
TEST_F(VolbyTest, GroupsAreFoundByIndexAndIndex13IsNull)
{
    struct Case {
        uint8_t Index;
        const char *ClassName;
    };
    const Case cases[] = {
        {0, "DC_OPTIONS"},     {1, "DC_ADRESAR"}, {2, "DC_PROGRAM"},     {3, "DC_PAGE"},
        {4, "DC_PRINT"},       {5, "DC_USER"},    {6, "DC_USER"},        {7, "DC_COUNT"},
        {8, "DC_COLOR"},       {9, "DC_YB_OPTION"}, {10, "DC_KOMUNIKACE"}, {11, "DC_ZD_OPTIONS"},
        {12, "DC_DPN_OPTIONS"},
    };
    for (const Case &c : cases) {
        auto *group = dynamic_cast<TQXDataClassObject *>(GetOptionsGroup(c.Index));
        ASSERT_NE(group, nullptr) << int(c.Index);
        EXPECT_STREQ(group->GetDataClass()->GetDataClassId(), c.ClassName) << int(c.Index);
    }
    // Groups 5 and 6 are the two user identities. They share one class, so only the addresses show
    // that they are separate objects.
    EXPECT_NE(GetOptionsGroup(5), GetOptionsGroup(6));
    // 13 is the first index past the groups and 255 the largest the type can hold; both give null
    // instead of a group.
    EXPECT_EQ(GetOptionsGroup(13), nullptr);
    EXPECT_EQ(GetOptionsGroup(255), nullptr);
}

TEST_F(VolbyTest, DefaultsOfTheGroups)
{
    struct Num {
        uint8_t Group;
        const char *Item;
        double Value;
    };
    const Num numbers[] = {
        {OG_PROGRAM, "Interval AS", 5.0},   {OG_PAGE, "Stranka LO", 2.0},    {OG_PAGE, "Stranka HO", 2.5},
        {OG_PAGE, "Stranka DO", 2.5},       {OG_COUNT, "Zaokr V", 0.01},     {OG_COUNT, "Zaokr C", 100.0},
        {OG_COUNT, "Koeficient trh", 0.7},  {OG_COUNT, "Dotace orná"_cz, 35270.0},
        {OG_COUNT, "Dotace chmelnice", 56465.0}, {OG_COUNT, "Dotace ostatní"_cz, 54096.0},
    };
    for (const Num &n : numbers)
        EXPECT_DOUBLE_EQ(GetOptionsGroup(n.Group)->GetDouble(n.Item), n.Value) << n.Item;

    // Type selects the getter, as the data object has a separate one for each integer width. All
    // values are widened to uint32_t so that one table can hold them.
    struct Int {
        uint8_t Group;
        const char *Item;
        uint8_t Type;
        uint32_t Value;
    };
    const Int ints[] = {
        {OG_PROGRAM, "Vzhled", QX_BYTE, 0},          {OG_PROGRAM, "EV count", QX_BYTE, 10},
        {OG_PROGRAM, "DPI", QX_WORD, 150},           {OG_PROGRAM, "Kvalita JPEG", QX_BYTE, 50},
        {OG_PROGRAM, "Kvalita PDF", QX_BYTE, 2},     {OG_PROGRAM, "Zoom", QX_WORD, 100},
        {OG_PROGRAM, "Format stranky", QX_BYTE, 2},  {OG_PROGRAM, "Last Save Time", QX_DWORD, 0xFFFFFFFF},
        {OG_PROGRAM, "Calen months", QX_BYTE, 255},  {OG_PRINT, "Profil", QX_INT32, 1},
        {OG_PRINT, "First num", QX_BYTE, 255},       {OG_ADRESAR, "Adresare version", QX_DWORD, 1},
        {OG_KOMUNIKACE, "SMTP port", QX_WORD, 25},   {OG_ZNALECKY_DENIK, "Akce_novy_odhad", QX_BYTE, 1},
        {OG_DPN, "Deposit", QX_BYTE, 0},             {OG_DPN, "Box id", QX_DWORD, 0xFFFFFFFF},
    };
    for (const Int &n : ints) {
        TQXDataObject *g = GetOptionsGroup(n.Group);
        const uint32_t got = n.Type == QX_BYTE    ? g->GetByte(n.Item)
                             : n.Type == QX_WORD  ? g->GetWord(n.Item)
                             : n.Type == QX_INT32 ? static_cast<uint32_t>(g->GetInt32(n.Item))
                                                  : g->GetDword(n.Item);
        EXPECT_EQ(got, n.Value) << n.Item;
    }

    struct Flag {
        uint8_t Group;
        const char *Item;
        bool Value;
    };
    const Flag flags[] = {
        {OG_PROGRAM, "Auto save", true},      {OG_PROGRAM, "Required name", true},
        {OG_PROGRAM, "Restore program status", true}, {OG_PROGRAM, "Show version", false},
        {OG_PRINT, "Rek bez opot", true},     {OG_PRINT, "Rek nakl", false},
        {OG_PRINT, "Use CE font", true},      {OG_COUNT, "Is fixed KI", false},
        {OG_COUNT, "Is vypocet K4", true},    {OG_COLOR, "Take widows colors", true},
        {OG_ADRESAR, "Is multi save", true},  {OG_USER2, "Enable", false},
        {OG_KOMUNIKACE, "SMTP pouzit auth", false}, {OG_ZNALECKY_DENIK, "Denik_detail_automaticky", true},
    };
    // Both states occur in the table, so a getter that returned the same for each item would fail.
    for (const Flag &f : flags)
        EXPECT_EQ(GetOptionsGroup(f.Group)->GetBool(f.Item), f.Value) << f.Item;

    EXPECT_EQ(GetOptionsGroup(OG_DPN)->GetString("Username"), "valmero");
    EXPECT_EQ(GetOptionsGroup(OG_DPN)->GetString("Password"), "rivan8261");
    EXPECT_EQ(GetOptionsGroup(OG_VARNESA)->GetString("Service"), "/soap/ipodatelnaconnector.asmx");
    EXPECT_TRUE(GetOptionsGroup(OG_VARNESA)->GetString("Host").IsEmpty());  // no known host: the user enters it
    EXPECT_NE(GetOptionsGroup(OG_USER)->GetDataObject("Znalec"), nullptr);
    EXPECT_NE(GetOptionsGroup(OG_ZNALECKY_DENIK)->GetDataObject("Filtr"), nullptr);
    // The default footer is looked at as RTF: \qc centres the paragraph, \fs18 is a size in half
    // points, so 9 points, and PAGE is the page number field.
    const std::string footer = GetOptionsGroup(OG_PAGE)->GetRichText("FooterAll")->GetRtf();
    EXPECT_NE(footer.find("\\qc"), std::string::npos) << footer;
    EXPECT_NE(footer.find("\\fs18"), std::string::npos) << footer;
    EXPECT_NE(footer.find("PAGE"), std::string::npos) << footer;
}

TEST_F(VolbyTest, FolderDefaultsFollowTheUserFolders)
{
    TQXDataObject *a = GetOptionsGroup(OG_ADRESAR);
    // The expected folders end with a slash, because file names are appended to them directly, as
    // in the last check of this test.
    const std::string data = (FDir / "data/Valmero/");
    const std::string docs = (FDir / "docs/Posudky/");
    EXPECT_EQ(QXToUtf8(a->GetString("Adresar userdata")), data);
    EXPECT_EQ(QXToUtf8(a->GetString("Adresar splch")), data);
    EXPECT_EQ(QXToUtf8(a->GetString("Adresar")), docs);
    EXPECT_EQ(QXToUtf8(a->GetString("Adresar open")), docs);
    // This item is an array. The first element and the one at index 14 must both have the default
    // folder.
    EXPECT_EQ(QXToUtf8(a->GetString("Adresar multi save", 0)), docs);
    EXPECT_EQ(QXToUtf8(a->GetString("Adresar multi save", 14)), docs);
    EXPECT_EQ(QXToUtf8(GetOptionsFile()), data + "Options.dat");
}

TEST_F(VolbyTest, RoundTripKeepsEveryChangedValue)
{
    // One value of each kind is changed: a number, an array element, a flag, Czech text, and items
    // inside nested objects. Each of them takes its own path through writing and reading.
    GetOptionsGroup(OG_PROGRAM)->SetDouble("Interval AS", 12.0);
    GetOptionsGroup(OG_PROGRAM)->SetString("MRU List", "/tmp/a.pos", 2);
    GetOptionsGroup(OG_PROGRAM)->SetDword("Last Save Time", 1234);
    GetOptionsGroup(OG_USER2)->SetBool("Enable", true);
    GetOptionsGroup(OG_USER)->SetString("Vypracoval", "Ing. Říha"_cz);
    GetOptionsGroup(OG_USER)->GetDataObject("Znalec")->SetString("Jmeno", "Jan");
    GetOptionsGroup(OG_COUNT)->SetDouble("Dotace sad", 1.5);
    GetOptionsGroup(OG_ZNALECKY_DENIK)->GetDataObject("Filtr")->SetByte("Metodiky", 3);
    GetOptionsGroup(OG_DPN)->SetString("GUID", "not kept");
    SaveOptions();
    // Only the owner may read or write the file.
    EXPECT_EQ(FileMode(OptionsPath()), 0600u);

    // Without this the checks below would find the values still in memory and prove nothing about
    // the file.
    FreeOptions();
    const TOptionsLoadResult r = LoadOptions();
    EXPECT_TRUE(r.Loaded);
    EXPECT_TRUE(r.Warning.IsEmpty());
    EXPECT_DOUBLE_EQ(GetOptionsGroup(OG_PROGRAM)->GetDouble("Interval AS"), 12.0);
    EXPECT_EQ(GetOptionsGroup(OG_PROGRAM)->GetString("MRU List", 2), "/tmp/a.pos");
    EXPECT_EQ(GetOptionsGroup(OG_PROGRAM)->GetDword("Last Save Time"), 1234u);
    EXPECT_TRUE(GetOptionsGroup(OG_USER2)->GetBool("Enable"));
    EXPECT_EQ(GetOptionsGroup(OG_USER)->GetString("Vypracoval"), "Ing. Říha"_cz);
    EXPECT_EQ(GetOptionsGroup(OG_USER)->GetDataObject("Znalec")->GetString("Jmeno"), "Jan");
    EXPECT_DOUBLE_EQ(GetOptionsGroup(OG_COUNT)->GetDouble("Dotace sad"), 1.5);
    EXPECT_EQ(GetOptionsGroup(OG_ZNALECKY_DENIK)->GetDataObject("Filtr")->GetByte("Metodiky"), 3);
    EXPECT_TRUE(GetOptionsGroup(OG_DPN)->GetString("GUID").IsEmpty());  // not persistent

    // exactly one record of DC_OPTIONS version 0, nothing before or after it
    const std::string bytes = ReadFileBytes(OptionsPath());
    // The first 16 bytes are the length of the class name, 10, in four bytes with the lowest
    // first, then the ten letters, then the version 0 in two bytes.
    EXPECT_EQ(bytes.substr(0, 16), std::string("\x0A\x00\x00\x00" "DC_OPTIONS" "\x00\x00", 16));
    // DefaultRecord writes the options just loaded, with all the changes. Equal bytes therefore
    // mean that loading and writing again loses nothing.
    EXPECT_EQ(bytes, DefaultRecord());
}

// The expert may be stored with "Cislo" and "Obec" or with "CP" and "Mesto". Reading must bring
// both to the second set of names.
TEST_F(VolbyTest, ExpertWrittenUnderEitherAddressLayoutReadsBack)
{
    // the layout an earlier build wrote the expert with, when it registered its own address
    DataItem oldItems[] = {
        {"Spolecnost", QX_STRING, 0, 0, 0, true, nullptr}, {"Jmeno", QX_STRING, 0, 0, 0, true, nullptr},
        {"Prijmeni", QX_STRING, 0, 0, 0, true, nullptr},   {"Ulice", QX_STRING, 0, 0, 0, true, nullptr},
        {"Cislo", QX_STRING, 0, 0, 0, true, nullptr},      {"Obec", QX_STRING, 0, 0, 0, true, nullptr},
        {"PSC", QX_STRING, 0, 0, 0, true, nullptr},        {},
    };
    TQXDataClass oldAddress("DC_ADRESA", 0, oldItems, 0, nullptr, nullptr, false);
    TQXDataClassObject old(&oldAddress);
    old.SetString("Jmeno", "Jan");
    old.SetString("Cislo", "12");
    old.SetString("Obec", "Brno");
    // A reference to the pointer inside the options, so assigning to it makes SaveOptions write
    // the old object in place of the options' own.
    TQXDataObject *&slot = GetOptionsGroup(OG_USER)->GetDataObject("Znalec");
    TQXDataObject *const own = slot;
    slot = &old;
    // the second identity under the model's names
    TQXDataObject *second = GetOptionsGroup(OG_USER2)->GetDataObject("Znalec");
    second->SetString("CP", "7");
    second->SetString("Mesto", "Zlín"_cz);
    SaveOptions();
    // Has to happen before FreeOptions: the options own what is in the slot, and "old" lives on
    // the stack.
    slot = own;

    FreeOptions();
    ASSERT_TRUE(LoadOptions().Loaded);
    TQXDataObject *expert = GetOptionsGroup(OG_USER)->GetDataObject("Znalec");
    EXPECT_EQ(expert->GetString("Jmeno"), "Jan");
    // "Cislo" has become "CP" and "Obec" has become "Mesto"; "Jmeno" has the same name in both
    // layouts.
    EXPECT_EQ(expert->GetString("CP"), "12");
    EXPECT_EQ(expert->GetString("Mesto"), "Brno");
    second = GetOptionsGroup(OG_USER2)->GetDataObject("Znalec");
    // The second identity was written under the current names in the same file, so the two layouts
    // can occur side by side.
    EXPECT_EQ(second->GetString("CP"), "7");
    EXPECT_EQ(second->GetString("Mesto"), "Zlín"_cz);
}

TEST_F(VolbyTest, PasswordsStayOutOfTheOptionsFile)
{
    // Both passwords start with "tajne-", so one search finds either of them in the files.
    GetOptionsGroup(OG_KOMUNIKACE)->SetString("SMTP heslo", "tajne-heslo-42");
    GetOptionsGroup(OG_DPN)->SetString("Password", "tajne-dpn-43");
    SaveOptions();
    const std::string bytes = ReadFileBytes(OptionsPath());
    EXPECT_EQ(bytes.find("tajne-"), std::string::npos);
    EXPECT_NE(bytes.find("Password"), std::string::npos);  // the item stays, empty
    const TOptionsSecrets kept = SecretFile();
    // Saved to the private file and parsed back to the same text, although the raw bytes don't
    // show it.
    EXPECT_EQ(kept.Smtp, "tajne-heslo-42");
    EXPECT_EQ(kept.Dpn, "tajne-dpn-43");
    EXPECT_EQ(ReadFileBytes(SecretPath()).find("tajne-"), std::string::npos);  // not in clear there either
    EXPECT_EQ(FileMode(SecretPath()), 0600u);

    FreeOptions();
    LoadOptions();
    EXPECT_EQ(GetOptionsGroup(OG_KOMUNIKACE)->GetString("SMTP heslo"), "tajne-heslo-42");
    EXPECT_EQ(GetOptionsGroup(OG_DPN)->GetString("Password"), "tajne-dpn-43");

    // one password cleared: the other stays; both cleared: no file
    GetOptionsGroup(OG_KOMUNIKACE)->SetString("SMTP heslo", "");
    SaveOptions();
    // The flag tells a password that isn't kept from one that is kept but empty.
    EXPECT_FALSE(SecretFile().HasSmtp);
    FreeOptions();
    LoadOptions();
    EXPECT_TRUE(GetOptionsGroup(OG_KOMUNIKACE)->GetString("SMTP heslo").IsEmpty());
    EXPECT_EQ(GetOptionsGroup(OG_DPN)->GetString("Password"), "tajne-dpn-43");
    GetOptionsGroup(OG_DPN)->SetString("Password", "");
    SaveOptions();
    // With nothing left to keep, saving removes the file instead of leaving an empty one.
    EXPECT_FALSE(std::filesystem::exists(SecretPath()));
    FreeOptions();
    LoadOptions();
    // The options file exists and holds an empty password, which counts as the user's choice. The
    // built-in default applies only when there is no options file.
    EXPECT_TRUE(GetOptionsGroup(OG_DPN)->GetString("Password").IsEmpty());  // not the default again
}

TEST_F(VolbyTest, ClearDepositPasswordOfAnEarlierProgramMovesOutOnLoading)
{
    GetOptionsGroup(OG_DPN)->SetString("Username", "znalec");
    GetOptionsGroup(OG_DPN)->SetString("Password", "stare-heslo-ř"_cz);
    // Written with the password in the record, so loading has to find it there and move it to the
    // private file.
    WriteOptionsFile(DefaultRecord(true));
    // the SMTP password in the earlier layout of the private file: its bytes alone
    std::ofstream(SecretPath(), std::ios::binary) << "smtp-\xE8";

    // Drops the values set above; from here on the two files are the only source of both
    // passwords.
    FreeOptions();
    const TOptionsLoadResult r = LoadOptions();
    EXPECT_TRUE(r.Loaded);
    EXPECT_EQ(GetOptionsGroup(OG_DPN)->GetString("Password"), "stare-heslo-ř"_cz);
    // The byte \xE8 must come through unchanged, as the old layout stores the password's bytes
    // without any encoding.
    EXPECT_EQ(GetOptionsGroup(OG_KOMUNIKACE)->GetString("SMTP heslo"), "smtp-\xE8");
    // the file was rewritten without it, the rest as it was
    EXPECT_EQ(ReadFileBytes(OptionsPath()), DefaultRecord());
    EXPECT_EQ(ReadFileBytes(OptionsPath()).find("stare-heslo"), std::string::npos);
    EXPECT_EQ(GetOptionsGroup(OG_DPN)->GetString("Username"), "znalec");
    const TOptionsSecrets kept = SecretFile();
    EXPECT_EQ(kept.Dpn, "stare-heslo-ř"_cz);
    // The private file was rewritten as well: the password from its old layout is now beside the
    // one moved out of the options file.
    EXPECT_EQ(kept.Smtp, "smtp-\xE8");

    FreeOptions();
    LoadOptions();
    // The second loading finds the password in the private file alone, which shows that the move
    // was complete.
    EXPECT_EQ(GetOptionsGroup(OG_DPN)->GetString("Password"), "stare-heslo-ř"_cz);
}

TEST_F(VolbyTest, DamagedSecretFileLeavesThePasswordsUnsetAndIsReplacedOnSaving)
{
    // The "g" is no hexadecimal digit, so the file is refused as a whole.
    std::ofstream(SecretPath(), std::ios::binary) << "VALMERO-SECRET 1\nSMTP heslo=6g\n";
    FreeOptions();
    // The damaged file must not make loading fail; its password is just left unset.
    LoadOptions();
    EXPECT_TRUE(GetOptionsGroup(OG_KOMUNIKACE)->GetString("SMTP heslo").IsEmpty());
    EXPECT_EQ(GetOptionsGroup(OG_DPN)->GetString("Password"), "rivan8261");  // no file: the default
    SaveOptions();
    // Saving writes a new, readable file in place of the damaged one.
    EXPECT_EQ(SecretFile().Dpn, "rivan8261");
}

TEST(OptionsSecretTest, ReaderRefusesWhatTheProgramCannotHaveWritten)
{
    const std::string head = "VALMERO-SECRET 1\n";
    // A password may have 1024 bytes, which makes 2048 hexadecimal digits; the case has two digits
    // more, one byte too many. The file as a whole is limited to 16384 bytes, and the heading
    // alone takes the last case past that.
    const struct {
        const char *What;
        std::string Bytes;
        const char *Message;
    } cases[] = {
        {"no line end", head + "SMTP heslo=61", "poslední řádek nemá konec (řádek 2)"},
        {"no =", head + "SMTP heslo\n", "řádek bez \"=\" (řádek 2)"},
        {"odd digits", head + "DPN Password=616\n", "lichý počet číslic hesla (řádek 2)"},
        {"no hex", head + "DPN Password=6x\n", "heslo obsahuje znak, který není šestnáctková číslice (řádek 2)"},
        {"too long", head + "DPN Password=" + std::string(2 * kMaxSecretPassword + 2, 'a') + "\n",
         "heslo je delší než 1024 bajtů (řádek 2)"},
        {"old layout too long", std::string(kMaxSecretPassword + 1, 'x'), "heslo je delší než 1024 bajtů (řádek 1)"},
        {"file too long", head + std::string(kMaxSecretFile, '\n'), "soubor je delší než 16384 bajtů (řádek 1)"},
    };
    for (const auto &c : cases) {
        try {
            ParseOptionsSecret(c.Bytes);
            ADD_FAILURE() << c.What << ": read";
        } catch (const EQXException &e) {
            // The reader's message is a fixed beginning, the cause with its line, and a full stop,
            // so the table lists only the middle part.
            EXPECT_EQ(QXToUtf8(e.Message()), std::string("Soubor hesel Options.secret je poškozen: ") + c.Message + ".")
                << c.What;
        }
    }
    // read: both layouts, unknown names skipped, any byte in a password
    const TOptionsSecrets secrets = ParseOptionsSecret(head + "Nove=00\nSMTP heslo=0a00ff\nDPN Password=\n");
    // 0a00ff gives the bytes 0A, 00 and FF. The length 3 is given because the text contains a zero
    // byte, which would end a plain literal.
    EXPECT_EQ(secrets.Smtp, std::string("\n\0\xFF", 3));
    // An entry with nothing after the = is a password that is present and empty, unlike a missing
    // entry.
    EXPECT_TRUE(secrets.HasDpn);
    EXPECT_TRUE(secrets.Dpn.empty());
    // Writing uses the current layout and leaves out the unknown name "Nove".
    EXPECT_EQ(FormatOptionsSecret(secrets), head + "SMTP heslo=0a00ff\nDPN Password=\n");
    // Without the heading, the line end belongs to the password.
    EXPECT_EQ(ParseOptionsSecret("heslo\n").Smtp, "heslo\n");
    EXPECT_FALSE(ParseOptionsSecret("").HasSmtp);
}

// The desktop's secret service as the options see it: a map, or a service that refuses.
class TFakeSecretStore : public TSecretStore {
public:
    // The second argument, which goes unused here, doesn't affect what is kept. A refusal leaves
    // Kept as it was.
    bool Store(const std::string &key, const std::string &, const std::string &password) override
    {
        if (Refuse)
            return false;
        Kept[key] = password;
        return true;
    }
    bool Lookup(const std::string &key, std::string &password) override
    {
        // A refusal and a missing key give the same answer, and the caller's string is left
        // untouched in both cases.
        const auto found = Kept.find(key);
        if (Refuse || found == Kept.end())
            return false;
        password = found->second;
        return true;
    }
    bool Clear(const std::string &key) override
    {
        // Clearing a key that isn't there succeeds; only a refusal fails.
        if (Refuse)
            return false;
        Kept.erase(key);
        return true;
    }
    // Open to the test, which reads the stored passwords directly and switches Refuse between
    // steps.
    std::map<std::string, std::string> Kept;
    bool Refuse = false;
};

TEST_F(VolbyTest, SmtpPasswordGoesToTheSecretServiceAndToTheFileOnlyWithoutOne)
{
    TFakeSecretStore store;
    OptionsSecretStore = &store;
    // Declared after the store and so destroyed before it. The global pointer is reset even when
    // an ASSERT leaves the test early, and the fixture's destructor doesn't meet a deleted store.
    struct Restore {
        ~Restore() { OptionsSecretStore = nullptr; }
    } restore;
    const std::string secret = SecretPath();
    // The SMTP password is kept under the path of the options file, and the deposit's under the
    // same path with "#DPN" added.
    const std::string key = OptionsPath();

    // a file of an earlier run is read, then replaced by the service
    GetOptionsGroup(OG_KOMUNIKACE)->SetString("SMTP heslo", "staré"_cz);
    // The service is switched off for one save, which makes the private file that an earlier run
    // would have left.
    OptionsSecretStore = nullptr;
    SaveOptions();
    ASSERT_TRUE(std::filesystem::exists(secret));
    OptionsSecretStore = &store;
    FreeOptions();
    LoadOptions();
    // The service has nothing under the key yet, so the value can only come from the file.
    EXPECT_EQ(GetOptionsGroup(OG_KOMUNIKACE)->GetString("SMTP heslo"), "staré"_cz);

    GetOptionsGroup(OG_KOMUNIKACE)->SetString("SMTP heslo", "heslo-řeř"_cz);
    SaveOptions();
    ASSERT_EQ(store.Kept.size(), 2u);
    // The literal without _cz is UTF-8, so this compares the converted text; the options
    // themselves hold it in the form that _cz gives.
    EXPECT_EQ(store.Kept[key], "heslo-řeř");  // UTF-8 for the service
    EXPECT_EQ(store.Kept[key + "#DPN"], "rivan8261");
    // Once the service has taken both passwords, the file is removed, so that no second copy
    // remains.
    EXPECT_FALSE(std::filesystem::exists(secret));
    EXPECT_EQ(ReadFileBytes(OptionsPath()).find("heslo-"), std::string::npos);
    FreeOptions();
    LoadOptions();
    EXPECT_EQ(GetOptionsGroup(OG_KOMUNIKACE)->GetString("SMTP heslo"), "heslo-řeř"_cz);

    // a service that refuses: the private file serves
    store.Refuse = true;
    GetOptionsGroup(OG_KOMUNIKACE)->SetString("SMTP heslo", "jine");
    SaveOptions();
    // Storing fails now, and the file has to be written again. The password isn't lost because the
    // service is unavailable.
    EXPECT_EQ(SecretFile().Smtp, "jine");
    EXPECT_EQ(FileMode(secret), 0600u);
    FreeOptions();
    LoadOptions();
    // Lookup is refused too, so the value comes from the file. The service still holds the older
    // password and must not win over it.
    EXPECT_EQ(GetOptionsGroup(OG_KOMUNIKACE)->GetString("SMTP heslo"), "jine");

    // clearing empties the service and leaves no file
    store.Refuse = false;
    GetOptionsGroup(OG_KOMUNIKACE)->SetString("SMTP heslo", "");
    GetOptionsGroup(OG_DPN)->SetString("Password", "");
    SaveOptions();
    // Both keys have to be cleared in the service, or the removed passwords would return on the
    // next loading.
    EXPECT_TRUE(store.Kept.empty());
    EXPECT_FALSE(std::filesystem::exists(secret));
}

TEST_F(VolbyTest, FixUpsAfterLoading)
{
    struct Case {
        const char *Item;
        double Stored;
        double Loaded;
    };
    // NaN compares false with any limit, so a plain "less than 1" test would let it through; it
    // takes the default 5 and not the minimum 1.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"Stranka HO", 0.0, 2.5},  // a zero margin takes its default
        {"Stranka HO", 0.5, 0.5},
        {"Stranka LO", 0.0, 2.0},
        {"Stranka DO", 3.0, 3.0},
        {"Interval AS", 0.5, 1.0},  // at least one minute
        {"Interval AS", 0.0, 1.0},
        {"Interval AS", -3.0, 1.0},
        {"Interval AS", nan, 5.0},
        {"Interval AS", 7.5, 7.5},
    };
    for (const Case &c : cases) {
        // Each case starts from defaults, so a value corrected in one can't influence the next.
        FreeOptions();
        // The page items in the table start with "S" and the others belong to the program group.
        const uint8_t group = c.Item[0] == 'S' ? OG_PAGE : OG_PROGRAM;
        GetOptionsGroup(group)->SetDouble(c.Item, c.Stored);
        SaveOptions();
        FreeOptions();
        // The correction is made on loading: the stored value goes into the file as it is, and the
        // loaded one is compared.
        LoadOptions();
        EXPECT_DOUBLE_EQ(GetOptionsGroup(group)->GetDouble(c.Item), c.Loaded) << c.Item << " " << c.Stored;
    }
}

TEST_F(VolbyTest, AutoSaveIntervalIsAtLeastOneMinute)
{
    struct Case {
        double Minutes;
        uint32_t Ms;
    };
    // Minutes become milliseconds: 1.5 * 60000 = 90000. Anything below one minute gives 60000, NaN
    // gives the default 5 minutes, and the upper limit is 86400000, one day, which also keeps 1e12
    // from overflowing the result.
    const Case cases[] = {
        {5.0, 300000}, {0.5, 60000}, {0.0, 60000}, {1.5, 90000}, {std::numeric_limits<double>::quiet_NaN(), 300000},
        {1e12, 86400000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AutoSaveIntervalMs(c.Minutes), c.Ms) << c.Minutes;
}

TEST_F(VolbyTest, UnreadableFileGivesDefaultsAndIsKeptBeside)
{
    // The class name's length takes bytes 0 to 3 and the ten letters bytes 4 to 13, so byte 14 is
    // the low byte of the version and byte 4 the first letter of the name.
    std::string newer = DefaultRecord();
    newer[14] = 1;  // version 1 of DC_OPTIONS: written by a newer program
    std::string unknown = DefaultRecord();
    unknown[4] = 'X';  // "XC_OPTIONS": a class nobody knows
    const struct {
        const char *What;
        std::string Bytes;
        const char *Cause;
    } cases[] = {
        {"newer version", newer, "novější verzí programu"},
        {"unknown class", unknown, "Neznámá datová třída"},
        {"cut short", DefaultRecord().substr(0, 200), ""},
        {"length past the end", testsupport::HexBytes("FF FF FF 7F 41 42"), ""},
        {"no object", testsupport::HexBytes("00 00 00 00"), "neobsahuje volby programu"},
        // a record of another known class
        {"another class", testsupport::HexBytes("0A 00 00 00 44 43 5F 50 52 4F 47 52 41 4D 00 00 00 00 00 00"),
         "neobsahuje volby programu"},
    };
    for (const auto &c : cases) {
        // Needed because the previous case left options in memory, and they would hide whether
        // this loading set the defaults.
        FreeOptions();
        WriteOptionsFile(c.Bytes);
        const TOptionsLoadResult r = LoadOptions();
        EXPECT_FALSE(r.Loaded) << c.What;
        const std::string warning = QXToUtf8(r.Warning);
        // The warning names the file, the cause and the place where the file was put, so the user
        // can find it.
        EXPECT_NE(warning.find("Soubor voleb " + OptionsPath() + " nelze načíst"), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.Cause), std::string::npos) << warning;
        EXPECT_NE(warning.find("Options.dat.poskozeny"), std::string::npos) << warning;
        EXPECT_EQ(QXToUtf8(r.Rejected), OptionsPath() + ".poskozeny");
        // The rejected file is kept byte for byte, and the next line shows that it was moved and
        // not copied.
        EXPECT_EQ(ReadFileBytes(OptionsPath() + ".poskozeny"), c.Bytes) << c.What;
        EXPECT_FALSE(std::filesystem::exists(OptionsPath())) << c.What;
        // Values from two groups are checked, as a half-read file must not leave part of its
        // contents in the options.
        EXPECT_DOUBLE_EQ(GetOptionsGroup(OG_PROGRAM)->GetDouble("Interval AS"), 5.0) << c.What;
        EXPECT_EQ(GetOptionsGroup(OG_DPN)->GetString("Username"), "valmero") << c.What;
    }
}

// A file that could be neither read nor moved aside is never replaced by the defaults.
TEST_F(VolbyTest, AnUnreadFileThatCannotBeMovedIsNeverWrittenOver)
{
    FreeOptions();
    const std::string damaged = DefaultRecord().substr(0, 200);
    WriteOptionsFile(damaged);
    {
        // Makes only the renaming to the ".poskozeny" name fail. The fault ends with this block,
        // so the refusal to save below comes from the options themselves.
        testsupport::FaultySystem system;
        system.FailRenameTo = "Options.dat.poskozeny";
        const TOptionsLoadResult r = LoadOptions();
        EXPECT_FALSE(r.Loaded);
        // Empty because there is no moved file to name; the warning says instead that the file
        // won't be written over.
        EXPECT_TRUE(r.Rejected.IsEmpty());
        EXPECT_NE(QXToUtf8(r.Warning).find("se nepřepíše"), std::string::npos) << QXToUtf8(r.Warning);
    }
    try {
        // The folder is writable and saving would succeed, so the refusal rests on the remembered
        // failure of the loading.
        SaveOptions();
        ADD_FAILURE() << "saved over the file that was not read";
    } catch (const EFCreateError &e) {
        EXPECT_EQ(QXToUtf8(e.Message()), "Soubor " + OptionsPath() + " nebyl načten, volby se do něj nezapíší.");
    }
    EXPECT_EQ(ReadFileBytes(OptionsPath()), damaged);
    // once read again, the file is the options' own
    FreeOptions();
    // The damaged content is replaced by a good record. A successful loading lifts the refusal.
    WriteOptionsFile(DefaultRecord());
    ASSERT_TRUE(LoadOptions().Loaded);
    EXPECT_NO_THROW(SaveOptions());
}

TEST_F(VolbyTest, SaveToAFolderThatCannotBeWrittenThrowsAndKeepsTheOldFile)
{
    SaveOptions();
    const std::string before = ReadFileBytes(OptionsPath());
    // The folder is itself an option, and both files are written where it points. This one doesn't
    // exist.
    GetOptionsGroup(OG_ADRESAR)->SetString("Adresar userdata", Utf8ToQX(FDir / "missing/folder/"));
    try {
        SaveOptions();
        FAIL() << "no exception";
    } catch (const EFCreateError &e) {
        // the passwords go first (the deposit's default is one), so their file is named
        EXPECT_NE(QXToUtf8(e.Message()).find("Soubor " + (FDir / "missing/folder/Options.secret") + " nelze vytvořit"),
                  std::string::npos)
            << e.what();
    }
    // The failed save must not touch the file in the former folder.
    EXPECT_EQ(ReadFileBytes(OptionsPath()), before);
}

TEST_F(VolbyTest, ColourRolesFillTheControlConfiguration)
{
    // role -> the configuration colours it sets
    const struct {
        int Role;
        // Pointers to members, so that one table can name the fields and Globals->*field reads
        // them.
        std::vector<TColor TQXConfig::*> Fields;
    } roles[] = {
        {0, {&TQXConfig::ActiveColor, &TQXConfig::ListSelectedColor, &TQXConfig::ButtonFocusColor}},
        {1, {&TQXConfig::ActiveFontColor, &TQXConfig::ListSelectedFontColor, &TQXConfig::ButtonFocusFontColor}},
        {2, {&TQXConfig::InactiveColor, &TQXConfig::ListColor}},
        {3, {&TQXConfig::InactiveFontColor, &TQXConfig::ListFontColor, &TQXConfig::ButtonFontColor}},
        {4, {&TQXConfig::EditedColor}},
        {5, {&TQXConfig::EditedFontColor}},
        {6, {&TQXConfig::DisabledColor, &TQXConfig::GridButtonDisabledColor, &TQXConfig::GridCheckDisabledColor}},
        {7, {&TQXConfig::DisabledFontColor, &TQXConfig::ButtonDisabledFontColor}},
        {8, {&TQXConfig::ButtonDownColor}},
        {9, {&TQXConfig::ButtonDownFontColor}},
        {10, {&TQXConfig::ActiveTabColor}},
        {11, {&TQXConfig::ActiveTabFontColor}},
    };
    TQXDataObject *color = GetOptionsGroup(OG_COLOR);
    // Each role gets a colour of its own, 0x00100000 plus its number, so two exchanged roles would
    // show.
    for (int role = 0; role < 12; ++role)
        color->SetDword("ColorItem", 0x00100000u + static_cast<uint32_t>(role), static_cast<uint16_t>(role));

    // stored colours are ignored while the system colours are taken, but kept in the file
    SaveOptions();
    FreeOptions();
    LoadOptions();
    // The flag for taking the system colours is on by default, so the stored colours must not
    // reach Globals yet.
    for (const auto &r : roles)
        for (auto field : r.Fields)
            EXPECT_EQ(Globals->*field, DefaultRoleColor(r.Role)) << r.Role;
    EXPECT_EQ(GetOptionsGroup(OG_COLOR)->GetDword("ColorItem", 7), 0x00100007u);

    // The stored colours are still in the options from the loading above; only the flag changes
    // before they take effect.
    GetOptionsGroup(OG_COLOR)->SetBool("Take widows colors", false);
    SaveOptions();
    FreeOptions();
    LoadOptions();
    for (const auto &r : roles)
        for (auto field : r.Fields)
            EXPECT_EQ(Globals->*field, 0x00100000u + static_cast<uint32_t>(r.Role)) << r.Role;
}

TEST_F(VolbyTest, EditorSwitchesOfTheFileReachTheEdits)
{
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    // "Begin overwrite" ends up in ClearOnFirstKey and "Edit tis space" in UseNumberSeparators.
    // Both are on by default, so they are switched off to make the effect visible.
    program->SetBool("Begin overwrite", false);
    program->SetBool("Edit tis space", false);
    SaveOptions();
    FreeOptions();
    LoadOptions();
    EXPECT_FALSE(Globals->ClearOnFirstKey);
    EXPECT_FALSE(Globals->UseNumberSeparators);

    // a file of the defaults switches both back on
    FreeOptions();
    // Saving straight after FreeOptions writes a file of defaults. Globals still has both switches
    // off at this point, so the loading must set them actively.
    SaveOptions();
    LoadOptions();
    EXPECT_TRUE(Globals->ClearOnFirstKey);
    EXPECT_TRUE(Globals->UseNumberSeparators);
}

TEST_F(VolbyTest, ResetRestoresTheSelectedGroupsOnly)
{
    TQXDataClassObject copy(&DC_OPTIONS);
    // The copy works like that of an options window: it is changed and reset on its own, through
    // GetOptionsGroupOf.
    copy.Assign(GetOptionsGroup(OG_ALL));
    // Both identities and one other group are changed, to tell the reset group from those that
    // must stay.
    GetOptionsGroupOf(&copy, OG_USER2)->SetString("Vypracoval", "Druhý"_cz);
    GetOptionsGroupOf(&copy, OG_USER2)->SetBool("Enable", true);
    GetOptionsGroupOf(&copy, OG_USER)->SetString("Vypracoval", "První"_cz);
    GetOptionsGroupOf(&copy, OG_PROGRAM)->SetDouble("Interval AS", 9.0);

    ResetOptionsGroup(&copy, OG_USER2);
    EXPECT_TRUE(GetOptionsGroupOf(&copy, OG_USER2)->GetString("Vypracoval").IsEmpty());
    EXPECT_FALSE(GetOptionsGroupOf(&copy, OG_USER2)->GetBool("Enable"));
    // The nested expert has to exist again after the reset, since callers use it without creating
    // it.
    EXPECT_NE(GetOptionsGroupOf(&copy, OG_USER2)->GetDataObject("Znalec"), nullptr);
    EXPECT_EQ(GetOptionsGroupOf(&copy, OG_USER)->GetString("Vypracoval"), "První"_cz);
    EXPECT_DOUBLE_EQ(GetOptionsGroupOf(&copy, OG_PROGRAM)->GetDouble("Interval AS"), 9.0);

    // OG_ALL resets the groups spared by the first call as well.
    ResetOptionsGroup(&copy, OG_ALL);
    EXPECT_TRUE(GetOptionsGroupOf(&copy, OG_USER)->GetString("Vypracoval").IsEmpty());
    EXPECT_DOUBLE_EQ(GetOptionsGroupOf(&copy, OG_PROGRAM)->GetDouble("Interval AS"), 5.0);
    // the process-wide object is not the working copy
    EXPECT_NE(GetOptionsGroup(OG_USER2), GetOptionsGroupOf(&copy, OG_USER2));
}

// A document class with only the item that the choice of identity depends on.
DataItem kDocItems[] = {{"SecondaryUser", QX_BOOL, 0, 0, 0, true, nullptr}, {}};
TQXDataClass DC_T_DOC("DC_T_VOLBY_DOC", 0, kDocItems);

TEST_F(VolbyTest, ExpertIdentityOfADocument)
{
    // The second identity is used only when it is enabled in the options and the document asks for
    // it. In the other three combinations the first one serves.
    const struct {
        bool Enable;
        bool Secondary;
        uint8_t Group;
    } cases[] = {{false, false, OG_USER}, {false, true, OG_USER}, {true, false, OG_USER}, {true, true, OG_USER2}};
    for (const auto &c : cases) {
        TQXDataClassObject doc(&DC_T_DOC);
        doc.SetBool("SecondaryUser", c.Secondary);
        GetOptionsGroup(OG_USER2)->SetBool("Enable", c.Enable);
        // Compares addresses: the group itself is returned, so the caller works on the live
        // options.
        EXPECT_EQ(GetExpertOptions(&doc), GetOptionsGroup(c.Group)) << c.Enable << c.Secondary;
    }
}

}  // namespace
