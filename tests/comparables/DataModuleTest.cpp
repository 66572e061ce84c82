// The comparables data module: the wait window of a deposit call and its percentage, the
// message of a failed call, the one module and its exporter's settings.
#include "DataModuleDPN.h"
#include "RecordingWaitWindow.h"

#include "Cp1250.h"
#include "HookGuard.h"
#include "QXMessageSink.h"
#include "QXXSDExporter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each direction covers half of the scale, in whole numbers: the request shows percent / 2, the
// answer 50 + percent / 2. So 99 gives 49 %, and 41 gives the same 70 % as 40.
TEST(DataModuleDPNTest, TransferFillsHalfForTheRequestAndHalfForTheAnswer)
{
    struct Case {
        int Direction, Percent;
        const char *Label;
    } cases[] = {
        {0, 0, "0 %"}, {0, 40, "20 %"}, {0, 99, "49 %"}, {0, 100, "50 %"},
        {1, 0, "50 %"}, {1, 40, "70 %"}, {1, 41, "70 %"}, {1, 100, "100 %"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXToUtf8(DpnTransferLabel(c.Direction, c.Percent)), c.Label) << c.Direction << " " << c.Percent;

    // Declared before the module and therefore destroyed after it, so a window the module might
    // still hold goes while the recorder exists.
    testsupport::RecordingWaitWindows windows;
    TDataModuleDPN module;
    // without a wait window a transfer changes nothing
    module.ipsSOAPS1Transfer(0, 40);
    EXPECT_TRUE(windows.Log.empty());
    // The second argument asks for the percentage, which is set to 0 % before the window is shown.
    // Each later transfer then changes the label and repaints.
    module.ShowWaitWindow("Probíhá hledání"_cz, true);
    module.ipsSOAPS1Transfer(0, 40);
    module.ipsSOAPS1Transfer(1, 40);
    module.HideWaitWindow();
    EXPECT_EQ(module.WaitWindow(), nullptr);
    EXPECT_EQ(windows.Alive, 0);
    EXPECT_EQ(windows.Joined(), "new\n"
                                "texts Probíhá hledání|Databáze porovnatelných nemovitostí\n"
                                "percent visible 1\n"
                                "percent 0 %\n"
                                "show\n"
                                "percent 20 %\n"
                                "repaint\n"
                                "percent 70 %\n"
                                "repaint\n"
                                "hide");
}

TEST(DataModuleDPNTest, DepositErrorAddsTheExceptionAfterAnEmptyLineOnlyWhenThereIsOne)
{
    std::string shown;
    unsigned flags = 0;
    // Takes the message box's place: it keeps the text, caption and flags and answers IDOK, so the
    // test does not wait for a click.
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &caption, unsigned f) {
        shown = QXToUtf8(caption) + ": " + QXToUtf8(text);
        flags = f;
        return IDOK;
    });
    TDataModuleDPN module;
    module.ErrorText = "Neidentifikovatelná chyba"_cz;
    module.ShowDepositError();
    EXPECT_EQ(shown, "Upozornění: Neidentifikovatelná chyba");
    // The mask singles out the icon, so other flags, such as the buttons, do not matter here.
    EXPECT_EQ(flags & MB_ICONMASK, unsigned(MB_ICONINFORMATION));
    module.ExceptionText = "Spojení selhalo"_cz;
    module.ShowDepositError();
    EXPECT_EQ(shown, "Upozornění: Neidentifikovatelná chyba\r\n\r\nSpojení selhalo");
    module.ClearErrors();
    EXPECT_TRUE(module.ErrorText.IsEmpty());
    EXPECT_TRUE(module.ExceptionText.IsEmpty());
}

TEST(DataModuleDPNTest, SecondEnsureCreatesNothingAndShowsNoWindow)
{
    testsupport::HookGuard guard;
    testsupport::RecordingWaitWindows windows;
    // The module is one per program and an earlier test may have left it behind; the creation
    // window appears only if none exists.
    FreeDataModuleDPN();
    ASSERT_EQ(DataModuleDPN(), nullptr);
    TDataModuleDPN &first = EnsureDataModuleDPN();
    EXPECT_EQ(DataModuleDPN(), &first);
    EXPECT_EQ(windows.Joined(), "new\n"
                                "texts Vytváří se základní datový modul DPN ...|Databáze porovnatelných nemovitostí\n"
                                "show\n"
                                "repaint\n"
                                "hide");
    EXPECT_EQ(windows.Alive, 0);
    // Emptied so that the last check sees just what the second call does.
    windows.Log.clear();
    EXPECT_EQ(&EnsureDataModuleDPN(), &first);
    EXPECT_TRUE(windows.Log.empty());
}

TEST(DataModuleDPNTest, GuardFreesTheModuleItsTestMade)
{
    FreeDataModuleDPN();
    {
        testsupport::HookGuard guard;
        EnsureDataModuleDPN();
        ASSERT_NE(DataModuleDPN(), nullptr);
    }
    // The guard's destructor at the brace above has freed the module, so nothing carries over into
    // the next test.
    EXPECT_EQ(DataModuleDPN(), nullptr);
}

// The interval is the shortest time plus the random number modulo the width of the range. With 400
// to 800 the width is 400, so 399 gives 799 and 400 wraps to 400; the upper bound itself is not
// reached. A range that is empty or reversed gives the shortest time.
TEST(DataModuleDPNTest, TimedWindowStaysFromTheShortestToBelowTheLongest)
{
    struct Case {
        uint32_t Shortest, Longest, Random, Interval;
    } cases[] = {
        {400, 800, 0, 400},     {400, 800, 399, 799}, {400, 800, 400, 400},
        {400, 800, 32767, 767}, // 32767 mod 400 = 367
        {400, 400, 123, 400},   // an empty range: no division by zero
        {800, 400, 5, 800},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DpnWaitInterval(c.Shortest, c.Longest, c.Random), c.Interval)
            << c.Shortest << " " << c.Longest << " " << c.Random;

    testsupport::RecordingWaitWindows windows;
    // With the random source fixed, the modal time is known beforehand: 400 + 367 = 767.
    DpnWaitRandom.Set([] { return 32767u; });
    std::unique_ptr<IDpnWaitWindow> window = NewDpnWaitWindow();
    ShowDpnWaitModalTimed(*window, 400, 800);
    EXPECT_EQ(windows.Log.back(), "modal 767");
}

TEST(DataModuleDPNTest, TheRandomSourceStaysInItsRange)
{
    for (int i = 0; i < 50; ++i)
        EXPECT_LE(DpnWaitRandom(), 32767u);
}

TEST(DataModuleDPNTest, ExporterWritesWindows1250AndTakesEveryValueUnchanged)
{
    TDataModuleDPN module;
    TQXXSDExporter &exporter = module.QXXSDExporter1();
    EXPECT_EQ(&module.QXXSDExporter1(), &exporter);
    EXPECT_EQ(exporter.XMLFormat, TQXXSDExporter::WCP1250);
    // ASSERT and not EXPECT, because calling an empty handler below would throw.
    ASSERT_TRUE(exporter.OnEditOccurance);
    ASSERT_TRUE(exporter.OnEditValue);
    // Both values are variables because the handler could change them; it has to return true and
    // leave them alone.
    AnsiString value("Lipová 5"_cz);
    double number = 12.5;
    EXPECT_TRUE(exporter.OnEditValue(&exporter, nullptr, value, number, nullptr));
    EXPECT_EQ(value, AnsiString("Lipová 5"_cz));
    EXPECT_EQ(number, 12.5);
}

}  // namespace
