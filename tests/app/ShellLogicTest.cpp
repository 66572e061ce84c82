// The shell's logic without windows: status-bar panels, new-file names, close questions and
// the small helpers.
#include "Cp1250.h"
#include "DocumentCommands.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFiles.h"
#include "QXCore.h"
#include "QuickValues.h"
#include "ShellHelpers.h"
#include "StatusPanels.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Writes the panels as text@width joined by " | ", so one string comparison covers order, texts
// and widths; a panel without text shows as "@60".
std::string Describe(const std::vector<TStatusPanel> &panels)
{
    std::string out;
    for (const TStatusPanel &p : panels) {
        if (!out.empty())
            out += " | ";
        out += QXToUtf8(p.Text) + "@" + std::to_string(p.Width);
    }
    return out;
}

// Sample values that all differ, so a panel showing the wrong field is noticed. Which of them
// appear depends on the bits in requested.
TQuickValues Values(uint64_t requested)
{
    TQuickValues v;
    v.Requested = requested;
    v.CC = 1234567;
    v.ZC = 5000;
    v.JC = 1500.4;
    v.K3 = 1.05;
    v.VHCelkem = 100;
    v.VHCelkem_BS = 200;
    v.PH = 300;
    v.PH_BS = 400;
    return v;
}

// Calls BuildStatusPanels without a font, so the widths are fixed ones and may exceed the bar: K3
// gets 160 in a bar of 100, and the four panels of 110 make 440 in one of 240.
TEST(StatusPanelsTest, LayoutAndPanelsAsTheBarShowsThem)
{
    const struct {
        const char *What;
        uint64_t Requested;
        // With 1 the second values join in: VHCelkem_BS gets a label of its own, while PH_BS (400)
        // repeats the label "PH" next to PH (300).
        uint8_t ShowBS;
        int Width;
        std::string Panels;
    } cases[] = {
        // CC is admitted first but ZC stands first; share = (400 - 200) / 2 = 100
        {"ZC before CC", QV_CC | QV_ZC, 0, 400, "ZC = 5 000 Kč@180 | CC = 1 234 567 Kč@210"},
        {"CC alone: spacer and 140 at the right", QV_CC, 0, 500, "@360 | CC = 1 234 567 Kč@140"},
        // JC (80) does not fit after CC (120) into 150: only CC, in the single-value form
        {"a panel that does not fit stops the layout", QV_CC | QV_JC, 0, 150, "@10 | CC = 1 234 567 Kč@140"},
        {"K3 is wider on screen than in the layout", QV_K3, 0, 100, "K3 = 1,050@160"},
        {"second state of the total and comparative values", QV_VH_CELKEM | QV_PH, 1, 240,
         "VH celk. = 100 Kč@110 | VH celk. BS = 200 Kč@110 | PH = 300 Kč@110 | PH = 400 Kč@110"},
        // share = (400 - 332) / 4 = 17
        {"tool panels first", QV_TOOL_PANELS | QV_JC, 0, 400, "PageLayout@56 | DisplayFieds@76 | Stránka 1/1@157 | JC = 1 500 Kč@97"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        TQuickValues v = Values(c.Requested);
        v.ShowBS = c.ShowBS;
        std::vector<TStatusPanel> panels;
        ASSERT_TRUE(BuildStatusPanels(v, c.Width, panels));
        EXPECT_EQ(Describe(panels), c.Panels);
    }
}

// Measured by the bar's font, every panel holds its whole text and all of them end within the
// bar, whatever is requested and however narrow the window: a panel with no room is left out,
// never cut. The font here takes 8 pixels a character, wider than the table's widths allow.
TEST(StatusPanelsTest, MeasuredPanelsHoldTheirWholeTextWithinTheBar)
{
    // An empty text takes 0, so a spacer may have any width. "CC = 12 121 415 Kč" has 18
    // characters and needs 18 * 8 + 12 = 156, more than the fixed 140 of a lone CC.
    const TStatusTextWidth font = [](const TQXString &text) {
        return text.IsEmpty() ? 0 : static_cast<int>(text.Length()) * 8 + 12;
    };
    // The two numeric masks are those FillDocumentQuickValues is expected to set in
    // DocumentValuesByTypStavby: 0xC0790000 for type 1, 0xC0780000 for types 0 and 5.
    const struct {
        const char *What;
        uint64_t Requested;
        uint8_t ShowBS;
    } cases[] = {
        {"an appraisal window's values with the second state", 0xC0790000ull | QV_VH_CELKEM, 1},
        {"an appraisal window's values", 0xC0780000ull, 0},
        {"a building's cost chain", QV_CC | QV_ZC | QV_ZCU | QV_JC | QV_K3 | QV_K4 | QV_K5 | QV_KI | QV_OP | QV_OL, 0},
        {"a price alone", QV_CC, 0},
        {"the text's tool panels beside the values", QV_TOOL_PANELS | QV_CC | QV_PH, 1},
    };
    for (const auto &c : cases)
        for (int width : {1600, 1175, 1024, 700, 300}) {
            SCOPED_TRACE(std::string(c.What) + " at " + std::to_string(width));
            TQuickValues v = Values(c.Requested);
            v.ShowBS = c.ShowBS;
            // Eight-digit amounts make the texts longer than those of Values(), which puts more
            // pressure on the narrow widths.
            v.CC = v.VHCelkem = v.VHCelkem_BS = v.PH = v.PH_BS = v.Vynos = v.Vynos_BS = v.OC = 12121415;
            v.HodnotaPozemku = 2700000;
            v.Plocha = 1000;
            v.Rozestavenost = 80;
            std::vector<TStatusPanel> panels;
            // False means that not even one panel found room, so there is nothing to measure at
            // this width.
            if (!BuildStatusPanels(v, width, panels, TQXString(), font))
                continue;
            int total = 0;
            for (const TStatusPanel &p : panels) {
                total += p.Width;
                // Only text panels are held to the font; the other kinds still count towards the
                // total.
                if (p.Kind == TStatusPanelKind::Text)
                    EXPECT_GE(p.Width, font(p.Text)) << QXToUtf8(p.Text);
            }
            EXPECT_LE(total, width) << Describe(panels);
        }
}

// A refused layout must not disturb what the bar already shows, and a value that cannot be shown
// must not print as "nan".
TEST(StatusPanelsTest, NothingFitsKeepsThePanelsAndNaNLeavesAPanelEmpty)
{
    TQuickValues v = Values(QV_CC);
    // An old panel put in beforehand: the call with width 100 has no room for CC, so it must
    // return false and leave this one in place.
    std::vector<TStatusPanel> panels{{TStatusPanelKind::Text, "staré"_cz, 50}};
    EXPECT_FALSE(BuildStatusPanels(v, 100, panels));
    EXPECT_EQ(v.Count, 0);
    EXPECT_EQ(panels.size(), 1u);

    v = Values(QV_ZC | QV_JC);
    v.JC = NAN;
    ASSERT_TRUE(BuildStatusPanels(v, 160, panels));
    // Only ZC has a text; the two widths of 80 together fill the bar of 160.
    EXPECT_EQ(Describe(panels), "@80 | ZC = 5 000 Kč@80");
    // CC of 0 alone: an empty panel
    v = Values(QV_CC);
    v.CC = 0;
    ASSERT_TRUE(BuildStatusPanels(v, 200, panels));
    // No "0 Kč" is printed, yet the value keeps its 140 at the right and the spacer takes 200 -
    // 140 = 60.
    EXPECT_EQ(Describe(panels), "@60 | @140");
}

TEST(StatusPanelsTest, ValueTexts)
{
    // Halves round away from zero: -1234.5 gives -1 235, where rounding to even would give -1 234.
    EXPECT_EQ(QXToUtf8(StatusCurrency(-1234.5)), "-1 235 Kč");
    EXPECT_EQ(QXToUtf8(StatusFixed(12.345, 5, 2)), "12,35");
    // Seven digits before the decimal point are one more than the 6 passed, so the text changes to
    // exponent form with six significant digits.
    EXPECT_EQ(QXToUtf8(StatusFixed(1234567, 6, 0)), "1,23457E+06");
    EXPECT_EQ(QXToUtf8(StatusFixed(NAN, 5, 2)), "");
}

// The type of building decides which fields FillDocumentQuickValues writes: type 0 takes neither
// the BS value nor the completion, type 5 only the BS value, type 1 both. The expected mask of
// type 1 differs from the others by the bit 0x00010000.
TEST(StatusPanelsTest, DocumentValuesByTypStavby)
{
    RegisterQXCore();
    static DataItem items[] = {
        {"Typ stavby", QX_DWORD, {}, 0, 0, true, nullptr},
        {"Obvykla cena SS", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Vecna celkem BS", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Rozestavenost", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {},
    };
    static TQXDataClass cls("DC_SHELL_TEST_DOC", 0, items, 0, nullptr);
    const struct {
        uint32_t Typ;
        uint64_t Requested;
        double BS;
        double Rozestavenost;
    } cases[] = {
        {0, 0xC0780000ull, -1, -1},  // BS and completion keep what they held
        {1, 0xC0790000ull, 7, 80},
        {5, 0xC0780000ull, 7, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typ);
        TQXDataClassObject data(&cls);
        data.SetDword("Typ stavby", c.Typ);
        data.SetDouble("Obvykla cena SS", 900);
        data.SetDouble("Vecna celkem BS", 7);
        data.SetDouble("Rozestavenost", 80);
        TQuickValues v;
        v.Requested = QV_TOOL_PANELS | QV_CC;
        // The document holds no -1, so a field still at -1 was left alone, while 7 or 80 shows
        // that it was filled.
        v.VHCelkem_BS = -1;
        v.Rozestavenost = -1;
        FillDocumentQuickValues(data, v);
        EXPECT_EQ(v.Requested, c.Requested);
        EXPECT_EQ(v.OC, 900);
        EXPECT_EQ(v.VHCelkem_BS, c.BS);
        EXPECT_EQ(v.Rozestavenost, c.Rozestavenost);
    }
}

// The extension is matched without regard to case and the typed spelling stays. A different one is
// extended, not replaced: "odhad.txt" becomes "odhad.txt.pos", and ".posx" does not pass for
// ".pos".
TEST(DocumentCommandsTest, NewFileNames)
{
    const struct {
        const char *Name;
        const char *Result;
    } cases[] = {
        {"odhad", "odhad.pos"}, {"odhad.POS", "odhad.POS"}, {"odhad.Pos", "odhad.Pos"}, {"odhad.txt", "odhad.txt.pos"},
        {"a.posx", "a.posx.pos"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(std::string(WithPosExtension(c.Name).ToCharPtr()), c.Result) << c.Name;
    // The check is for a bare name, not a path, so both kinds of slash are refused too.
    for (const char *bad : {"a/b", "a\\b", "a|b", "a*", "a?", "c:x", "<a>", "\"a\""})
        EXPECT_TRUE(HasForbiddenFileChars(bad)) << bad;
    EXPECT_FALSE(HasForbiddenFileChars("odhad 1.pos"));
    // The folder comes without its closing slash, except for the root, where the slash is the
    // folder; a name without any slash gives an empty text.
    EXPECT_EQ(std::string(FolderOfPath("/home/u/odhad.pos").ToCharPtr()), "/home/u");
    EXPECT_EQ(std::string(FolderOfPath("/odhad.pos").ToCharPtr()), "/");
    EXPECT_EQ(std::string(FolderOfPath("odhad.pos").ToCharPtr()), "");
}

// A folder is created only when it is the proposed one; a mistyped path must not leave a new
// folder behind.
TEST(DocumentCommandsTest, OnlyTheProposedFolderIsCreated)
{
    testsupport::TempDir dir;
    const std::string proposed = dir / "Posudky";
    const std::string other = dir / "Jinde";
    EXPECT_FALSE(EnsureProposedFolder(other.c_str(), (proposed + "/").c_str()));
    EXPECT_FALSE(DirExist(other.c_str()));
    // The slash at the end of the proposal does not count in the comparison.
    EXPECT_TRUE(EnsureProposedFolder(proposed.c_str(), (proposed + "/").c_str()));
    EXPECT_TRUE(DirExist(proposed.c_str()));
    EXPECT_TRUE(EnsureProposedFolder(proposed.c_str(), ""));  // exists already
    // Two empty paths are equal, but this is still no folder to create.
    EXPECT_FALSE(EnsureProposedFolder("", ""));
}

// The question is left out only for a document that is both saved and named. One without a file
// name asks even when the first argument is true, with a text of its own.
TEST(DocumentCommandsTest, CloseQuestions)
{
    EXPECT_FALSE(ReviewCloseQuestion(true, "/d/byt.pos", "byt").Ask);
    const TCloseQuestion unnamed = ReviewCloseQuestion(true, "", "Nový odhad"_cz);
    EXPECT_TRUE(unnamed.Ask);
    EXPECT_EQ(QXToUtf8(unnamed.Caption), "Varování");
    EXPECT_EQ(QXToUtf8(unnamed.Text).rfind("Nový odhad není uložen, protože doposud nebyl pojmenován!\r\n\r\n", 0), 0u);
    // With a file name the text uses its last part, "byt.pos", and ignores the title "okno";
    // without one, as in the last check, the title stands in.
    const TCloseQuestion named = ReviewCloseQuestion(false, "/d/byt.pos", "okno");
    EXPECT_EQ(QXToUtf8(named.Text), "Odhad byt.pos\r\nnení uložen, chcete jej uložit.\r\n");
    EXPECT_EQ(QXToUtf8(named.Caption), "Upozornění");
    EXPECT_EQ(QXToUtf8(ReviewCloseQuestion(false, "", "okno").Text), "okno\r\nnení uložen, chcete jej uložit.\r\n");
}

TEST(ShellHelpersTest, ValuationYearAndEnvironment)
{
    EXPECT_EQ(ValuationYearOf("15.3.2009"), 2009);
    // Text without a date falls back to a default year. It is fetched once and compared with the
    // result for "nic", so no fixed year is needed beyond the lower bound.
    const int thisYear = ValuationYearOf("");
    EXPECT_GE(thisYear, 2024);
    EXPECT_EQ(ValuationYearOf("nic"), thisYear);

    testsupport::EnvGuard a("VALMERO_TEST_A", "alfa");
    // An unknown variable keeps its percent signs and does not stop the search for the next one; a
    // lone "%" and an empty "%%" stay as they are. The limit applies to the expanded text: 2043 +
    // 4 = 2047 is accepted, 2044 + 4 = 2048 leaves the input whole.
    const struct {
        std::string In;
        std::string Out;
    } cases[] = {
        {"%VALMERO_TEST_A%/x", "alfa/x"},
        {"%NEZNAMA_PROMENNA_X%/%VALMERO_TEST_A%", "%NEZNAMA_PROMENNA_X%/alfa"},
        {"100 %", "100 %"},
        {"%%", "%%"},
        {std::string(2043, 'x') + "%VALMERO_TEST_A%", std::string(2043, 'x') + "alfa"},  // 2047 fit
        {std::string(2044, 'x') + "%VALMERO_TEST_A%", std::string(2044, 'x') + "%VALMERO_TEST_A%"},  // too long: kept
    };
    for (const auto &c : cases) {
        TQXString text(c.In.c_str());
        ExpandEnvironmentText(text);
        // Only the first 40 characters go into the failure message, as two of the inputs run to
        // over two thousand.
        EXPECT_EQ(std::string(text.ToCharPtr()), c.Out) << c.In.substr(0, 40);
    }
}

// A key path with a leading backslash must reach the same key as one without, and a key that does
// not exist reads as empty text.
TEST(ShellHelpersTest, RegistryTextWithOrWithoutLeadingBackslash)
{
    testsupport::TempDir dir;
    // Both variables point into the temporary folder before the first registry call, to keep the
    // test's keys out of the user's own configuration.
    testsupport::EnvGuard reg("VALMERO_REGISTRY_DIR", dir.Path().c_str());
    testsupport::EnvGuard config("XDG_CONFIG_HOME", dir.Path().c_str());
    os::RegValue value;
    value.Type = os::REG_SZ;
    const std::string text = "C:\\Data";
    value.Data.assign(text.begin(), text.end());
    // REG_SZ data includes its closing zero: the 7 characters of the path are stored as 8 bytes,
    // and the reader is expected to give back the 7.
    value.Data.push_back(0);
    ASSERT_EQ(os::RegistryStore::CreateKey(os::RegHive::CurrentUser, "Software\\Test"), 0);
    ASSERT_EQ(os::RegistryStore::SetValue(os::RegHive::CurrentUser, "Software\\Test", "Cesta", value), 0);
    EXPECT_EQ(std::string(ReadRegistryText(os::RegHive::CurrentUser, "Software\\Test", "Cesta").ToCharPtr()), text);
    EXPECT_EQ(std::string(ReadRegistryText(os::RegHive::CurrentUser, "\\Software\\Test", "Cesta").ToCharPtr()), text);
    EXPECT_EQ(std::string(ReadRegistryText(os::RegHive::CurrentUser, "Software\\Jiny", "Cesta").ToCharPtr()), "");
}

}  // namespace
