// The options dialog "Nastavení": the working copy, its buttons and close question, the page
// rules and the header fields, on the offscreen platform.
#include "MOptions.h"
#include "MMainWindow.h"

#include "Cp1250.h"
#include "MCreateFileDialog.h"
#include "OptionsPages.h"
#include "QXButton.h"
#include "QXComDef.h"
#include "QXCore.h"
#include "QXDataObject.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXRichTextStore.h"
#include "QXStringEdit.h"
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "WPRuler.h"
#include "volby.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using testsupport::EnvGuard;
using testsupport::TempDir;

namespace {

// Gives a test its own data and documents folders, a sink that records message boxes and answers
// them from a queue, and a recorder for the autosave interval. A test opens the dialog, works on
// its controls or its working copy, and compares the result with the options in force.
class OptionsDialogTest : public ::testing::Test {
protected:
    OptionsDialogTest()
        : FData("XDG_DATA_HOME", (FDir / "data").c_str()), FDocs("XDG_DOCUMENTS_DIR", (FDir / "docs").c_str()),
          FSink([this](const TQXString &text, const TQXString &caption, unsigned) {
              // A box is stored as "caption: text", so a caption that itself ends in a colon shows
              // two of them, as in the question about unsaved changes.
              Boxes.push_back(QXToUtf8(caption) + ": " + QXToUtf8(text));
              // With no scripted answer left the box is answered with Yes, so a test has to queue
              // something only when it wants a refusal.
              if (Answers.empty())
                  return int(IDYES);
              const int answer = Answers.front();
              Answers.pop_front();
              return answer;
          })
    {
        RegisterQXCore();
        RegisterOptionsDataClasses();
        // the user-data folder, where a confirmed dialog writes "Options.dat"
        std::filesystem::create_directories(FDir / "data/Valmero");
        // Options left in memory by an earlier test are dropped, so this one loads them afresh
        // from its own folder.
        FreeOptions();
        // The hook is shared by the whole process. Its former function is kept here and put back
        // by the destructor, since the replacement captures this fixture.
        FTimerBefore = *TFOptions::SetAutoSaveTimer;
        TFOptions::SetAutoSaveTimer.Set([this](uint32_t ms) { Timer.push_back(ms); });
    }
    ~OptionsDialogTest() override
    {
        // The dialog goes first, while the options and the timer hook are still in place. If it
        // has already deleted itself, the QPointer is null and delete does nothing.
        delete Dialog.data();
        TFOptions::SetAutoSaveTimer.Set(FTimerBefore);
        FreeOptions();
        Globals->SetDefaults();
    }

    TFOptions *Open()
    {
        // The dialog is opened without a parent, so the fixture has to delete it unless it was
        // closed by its own buttons.
        Dialog = TFOptions::Open(nullptr);
        QApplication::processEvents();
        return Dialog;
    }
    bool Shown(const char *group, const char *item, const char *suffix = "")
    {
        // Controls are named "group/item" after the option they edit, with suffixes such as
        // ":label", ":section" or ":suffix" for the parts that belong to them.
        QWidget *w = Dialog->findChild<QWidget *>(ToQString(group) + QLatin1Char('/') + ToQString(item) +
                                                  QString::fromLatin1(suffix));
        EXPECT_TRUE(w) << group << "/" << item << suffix;
        // isHidden() reads the widget's own flag. isVisible() would also be false for a control on
        // a page that is not in front, which says nothing about the page rules.
        return w && !w->isHidden();
    }
    QWidget *Button(const char *name) { return Dialog->findChild<QPushButton *>(QString::fromLatin1(name)); }
    // The cast is sound because Button() searches for QPushButton objects only. click() runs the
    // connected code directly, without the window having to be active.
    void Click(const char *name) { static_cast<QPushButton *>(Button(name))->click(); }

    // Members are built in the order of declaration: the folder has to exist as a path before the
    // two environment variables are pointed into it, and it is removed after they are restored.
    TempDir FDir;
    EnvGuard FData, FDocs;
    TQXMessageSinkGuard FSink;
    std::vector<std::string> Boxes;
    std::deque<int> Answers;
    std::vector<uint32_t> Timer;
    // A closed dialog deletes itself later; the QPointer then turns null instead of dangling.
    QPointer<TFOptions> Dialog;
    std::function<void(uint32_t)> FTimerBefore;
};

TEST(OptionsPagesTest, PagesResetTheirOwnGroupAndThreeResetNothing)
{
    // A group of -1 means nothing to reset. That holds for pages 8, 10 and 11 and for the numbers
    // 12 and -1, which lie outside the pages 0 to 11. OG_COUNT is a group like the others here,
    // the one of page 7, and not the number of groups.
    const struct {
        int Page;
        int Group;
    } cases[] = {{0, OG_ADRESAR}, {1, OG_PROGRAM}, {2, OG_PAGE},  {3, OG_USER}, {4, OG_USER2},       {5, OG_PRINT},
                 {6, OG_COLOR},   {7, OG_COUNT},   {8, -1},       {9, OG_KOMUNIKACE}, {10, -1}, {11, -1}, {12, -1}, {-1, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(OptionsResetGroup(c.Page), c.Group) << c.Page;
    EXPECT_FALSE(OptionsPage(8)->Shown);
}

TEST(OptionsPagesTest, PostalCodeTakesDigitsAndBlanksOnly)
{
    // An empty code is accepted, so the field may be left blank. The code "6O2 00" has the letter
    // O in place of a zero.
    const struct {
        const char *Text;
        bool Valid;
    } cases[] = {{"", true}, {"602 00", true}, {"60200", true}, {"602-00", false}, {"6O2 00", false}, {"602 0a", false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsValidPostalCode(c.Text), c.Valid) << c.Text;
}

TEST(OptionsPagesTest, RunningModeDecidesTheBankVariantSwitch)
{
    // SetActivate tells whether the mode forces the switch, and Activate to what. Modes 0 and 3
    // force it off and hide it, mode 1 forces it on and shows it locked, mode 2 leaves the value
    // to the user. Mode 7 stands for an unknown one: Changes is false, so the page stays as it is.
    const struct {
        uint8_t Mode;
        bool Changes, SetActivate, Activate, Visible, Enabled;
    } cases[] = {
        {0, true, true, false, false, false}, {3, true, true, false, false, false}, {1, true, true, true, true, false},
        {2, true, false, false, true, true},  {7, false, false, false, true, true},
    };
    for (const auto &c : cases) {
        const TRunningModeLook look = RunningModeLook(c.Mode);
        EXPECT_EQ(look.Changes, c.Changes) << int(c.Mode);
        EXPECT_EQ(look.SetActivate, c.SetActivate) << int(c.Mode);
        EXPECT_EQ(look.Activate, c.Activate) << int(c.Mode);
        EXPECT_EQ(look.CheckVisible, c.Visible) << int(c.Mode);
        EXPECT_EQ(look.CheckEnabled, c.Enabled) << int(c.Mode);
    }
}

TEST_F(OptionsDialogTest, OpensOnTheLastPageWithTheIntervalInForce)
{
    // Set before opening, because the dialog takes its working copy of the options when it is
    // created.
    GetOptionsGroup(OG_PROGRAM)->SetDouble("Interval AS", 2.5);
    Open();
    EXPECT_EQ(Dialog->windowTitle(), ToQString("Nastavení"_cz));
    // The count includes page 8, whose tab is merely hidden. Tab index and page number therefore
    // stay the same, and index 11 is the last page.
    ASSERT_EQ(Dialog->Pages()->count(), 12);
    EXPECT_EQ(Dialog->Pages()->currentIndex(), 11);
    EXPECT_EQ(Dialog->Pages()->tabText(11), ToQString("Databáze porovnatelných nemovitostí"_cz));
    EXPECT_FALSE(Dialog->Pages()->isTabVisible(8));
    EXPECT_TRUE(Dialog->Pages()->isTabVisible(3));
    ASSERT_FALSE(Timer.empty());
    // The option is in minutes and the timer in milliseconds: 2.5 * 60 * 1000 = 150000.
    EXPECT_EQ(Timer.back(), 150000u);
    EXPECT_NE(Dialog->WorkingCopy(), GetOptionsGroup(OG_ALL));
}

TEST_F(OptionsDialogTest, CancelKeepsTheOptionsButTheIntervalStaysInForce)
{
    Open();
    // The widget is found by its Qt name, and the dynamic_cast crosses over to its TQXWinControl
    // side, which has SetData().
    auto *interval = dynamic_cast<TQXWinControl *>(Dialog->findChild<QWidget *>(QStringLiteral("Program/Interval AS")));
    ASSERT_TRUE(interval);
    const double minutes = 10;
    // sopUser makes the change count as the user's own, so the dialog reacts as it would to typing
    // and passes the new interval on at once: 10 * 60 * 1000 = 600000.
    interval->SetData(&minutes, sopUser);
    Dialog->WorkingCopy()->SetString("User.Telefon", "123");
    EXPECT_EQ(Timer.back(), 600000u);
    Click("CancelButton");
    EXPECT_TRUE(Boxes.empty());
    // Cancel throws the working copy away, so neither the interval nor the telephone number
    // reaches the options. The timer is not set back, though, and the last recorded value stays
    // 600000.
    EXPECT_NE(GetOptionsGroup(OG_PROGRAM)->GetDouble("Interval AS"), 10.0);
    EXPECT_TRUE(GetOptionsGroup(OG_USER)->GetString("Telefon").IsEmpty());
    EXPECT_EQ(Timer.back(), 600000u);
}

TEST_F(OptionsDialogTest, OkAppliesTheWorkingCopy)
{
    Open();
    Dialog->WorkingCopy()->SetString("User.Telefon", "777 123 456");
    Click("OkButton");
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(QXToUtf8(GetOptionsGroup(OG_USER)->GetString("Telefon")), "777 123 456");
    // written at once, not only at shut-down
    FreeOptions();
    // The options were just dropped from memory, so what is read here can only come from the file
    // that "Ok" wrote.
    LoadOptions();
    EXPECT_EQ(QXToUtf8(GetOptionsGroup(OG_USER)->GetString("Telefon")), "777 123 456");

    // a folder that refuses the file: applied all the same, and the user is told
    std::filesystem::remove_all(FDir / "data/Valmero");
    // A plain file now stands where the folder was, so nothing can be created below it. Unlike a
    // folder without write permission, this also stops a privileged user.
    std::ofstream(FDir / "data/Valmero") << "x";
    Open();
    Dialog->WorkingCopy()->SetString("User.Telefon", "602 000 000");
    Click("OkButton");
    ASSERT_EQ(Boxes.size(), 1u);
    // rfind() with position 0 tests the beginning of the text only, so it works as "starts with".
    EXPECT_EQ(Boxes[0].rfind("Nastala výjimka: Soubor ", 0), 0u) << Boxes[0];
    // the passwords' file goes first, so it is the one named
    EXPECT_NE(Boxes[0].find("Valmero/Options.secret nelze vytvořit"), std::string::npos) << Boxes[0];
    EXPECT_EQ(QXToUtf8(GetOptionsGroup(OG_USER)->GetString("Telefon")), "602 000 000");
}

// The zoom and the report profile chosen in the dialog are what the next start reads; a second
// "Nastavení" shows the open window, whose "Ok" would otherwise undo the other's.
TEST_F(OptionsDialogTest, ZoomAndProfileChosenSurviveARestart)
{
    Open();
    // A second call returns the window that is already open instead of making another with its own
    // working copy.
    EXPECT_EQ(TFOptions::Open(nullptr), Dialog.data());
    auto *zoom = dynamic_cast<TQXWinControl *>(Dialog->findChild<QWidget *>(QStringLiteral("Program/Zoom")));
    auto *profile = dynamic_cast<QComboBox *>(Dialog->findChild<QWidget *>(QStringLiteral("Print/Profil")));
    ASSERT_TRUE(zoom);
    ASSERT_TRUE(profile);
    const int64_t percent = 125;
    zoom->SetData(&percent, sopUser);
    // the reporter's profiles fill the list in the program; one of the user's own here
    profile->addItem(QStringLiteral("Můj profil"), QVariant::fromValue<qlonglong>(7));
    // What is stored is the number kept as the data of the chosen entry, here 7, and not its
    // caption.
    profile->setCurrentIndex(profile->count() - 1);
    Click("OkButton");
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();

    FreeOptions();
    LoadOptions();
    EXPECT_EQ(GetOptionsGroup(OG_PROGRAM)->GetWord("Zoom"), 125);
    EXPECT_EQ(GetOptionsGroup(OG_PRINT)->GetInt32("Profil"), 7);
    // The confirmed dialog is waiting for its deferred deletion, which needs an event loop to
    // return to. Sending the event by hand removes it, so that the next Open() builds a new dialog
    // from the options just loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Open();
    auto *shown = dynamic_cast<QLineEdit *>(Dialog->findChild<QWidget *>(QStringLiteral("Program/Zoom")));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text().toStdString(), "125");
}

TEST_F(OptionsDialogTest, EditorSwitchesReachTheEditsOnceConfirmed)
{
    // each switch of the page "Program" and the configuration field the edits read
    const struct {
        const char *Item;
        // A pointer to member lets one loop check a different field of Globals for each switch.
        bool TQXConfig::*Field;
    } switches[] = {
        {"Begin overwrite", &TQXConfig::ClearOnFirstKey},
        {"Edit tis space", &TQXConfig::UseNumberSeparators},
    };
    for (const auto &s : switches) {
        // The order matters: both fields start out as true, so false is a change and true after it
        // is another. The check before "Ok" needs the field to differ from the new value.
        for (const bool on : {false, true}) {
            Open();
            auto *box = dynamic_cast<TQXWinControl *>(
                Dialog->findChild<QWidget *>(QStringLiteral("Program/") + QString::fromLatin1(s.Item)));
            ASSERT_TRUE(box) << s.Item;
            box->SetData(&on, sopUser);
            EXPECT_NE(Globals->*s.Field, on) << s.Item << ": nothing before the dialog is confirmed";
            Click("OkButton");
            EXPECT_EQ(Globals->*s.Field, on) << s.Item;
            // Removes the confirmed dialog before the next round, so that Open() starts with a new
            // one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(OptionsDialogTest, CloseBoxAlwaysAsksAndYesApplies)
{
    Open();
    Dialog->WorkingCopy()->SetString("User.Fax", "5");
    Answers = {IDNO};
    // close() stands for the window's close box. It asks first, whereas the Cancel and Ok buttons
    // raise no question in the tests above.
    Dialog->close();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Upozornění:: Provedené změny ve volbách nejsou uloženy!\nChcete tyto změny uložit?");
    // Answering No closes the dialog and discards the working copy.
    EXPECT_TRUE(GetOptionsGroup(OG_USER)->GetString("Fax").IsEmpty());

    Open();
    Dialog->WorkingCopy()->SetString("User.Fax", "6");
    Answers = {IDYES};
    Dialog->close();
    // One question for each of the two closings; Boxes is not emptied in between.
    EXPECT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(QXToUtf8(GetOptionsGroup(OG_USER)->GetString("Fax")), "6");
}

TEST_F(OptionsDialogTest, ResetsAskAndRestoreThePageGroupOrAll)
{
    Open();
    TQXDataObject *w = Dialog->WorkingCopy();
    // One value is changed in each of three groups, so the resets below show how far they reach.
    w->SetString("Adresar.Adresar URS", "/jinde/");
    w->SetString("DPN.Username", "pepa");
    w->SetString("Znalecky denik.Filtr.Datum od", "1.1.2020");

    Dialog->Pages()->setCurrentIndex(10);  // "Znalecký deník": nothing to reset
    // The question appears even on a page without a group to reset. It is answered with the
    // default Yes, and still nothing changes.
    Click("ResetItemButton");
    EXPECT_EQ(Boxes.back(), "Dotaz: Chcete nastavit původní hodnoty?");
    EXPECT_EQ(QXToUtf8(w->GetString("Znalecky denik.Filtr.Datum od")), "1.1.2020");

    // The refusal is used up by the first click; the second finds the queue empty and gets Yes.
    Answers = {IDNO};
    Dialog->Pages()->setCurrentIndex(0);
    Click("ResetItemButton");
    EXPECT_EQ(QXToUtf8(w->GetString("Adresar.Adresar URS")), "/jinde/");
    Click("ResetItemButton");
    EXPECT_NE(QXToUtf8(w->GetString("Adresar.Adresar URS")), "/jinde/");
    auto *urs = Dialog->findChild<QLineEdit *>(QStringLiteral("Adresar/Adresar URS"));
    // The reset has to refresh the controls too, otherwise the page would go on showing the old
    // folder.
    EXPECT_EQ(urs->text(), ToQString(w->GetString("Adresar.Adresar URS")));
    EXPECT_EQ(QXToUtf8(w->GetString("DPN.Username")), "pepa");

    Click("ResetAllButton");
    EXPECT_EQ(Boxes.back(), "Dotaz: Chcete nastavit všechny původní hodnoty?");
    EXPECT_NE(QXToUtf8(w->GetString("DPN.Username")), "pepa");
    // The journal filter has no page that resets it, so "reset all" is the one button that clears
    // it.
    EXPECT_TRUE(w->GetString("Znalecky denik.Filtr.Datum od").IsEmpty());
}

TEST_F(OptionsDialogTest, FolderRowsTakeOnlyAChosenFolderAndTheGridShowsWithoutMultiSave)
{
    GetOptionsGroup(OG_ADRESAR)->SetBool("Is multi save", true);
    Open();
    EXPECT_TRUE(Shown("Adresar", "Adresar"));
    EXPECT_TRUE(Dialog->MultiSaveGrid()->parentWidget()->isHidden());
    // Deleting the dialog skips the closing question. A new one is needed, because the open one
    // would not notice a change made to the options behind its back.
    delete Dialog.data();
    GetOptionsGroup(OG_ADRESAR)->SetBool("Is multi save", false);
    Open();
    testsupport::ScriptedDialogs script;
    // The folder dialog is scripted, so that no real one opens and waits. Cancelling it must leave
    // the row as it was.
    script.Cancel();
    const TQXString before = Dialog->WorkingCopy()->GetString("Adresar.Adresar RTS");
    Click("Adresar/Adresar RTS:button");
    EXPECT_EQ(QXToUtf8(Dialog->WorkingCopy()->GetString("Adresar.Adresar RTS")), QXToUtf8(before));
    script.ChooseFolder(QStringLiteral("/data/rts/"));
    Click("Adresar/Adresar RTS:button");
    EXPECT_EQ(QXToUtf8(Dialog->WorkingCopy()->GetString("Adresar.Adresar RTS")), "/data/rts/");
    EXPECT_EQ(Dialog->findChild<QLineEdit *>(QStringLiteral("Adresar/Adresar RTS"))->text(), QStringLiteral("/data/rts/"));

    ASSERT_FALSE(Dialog->WorkingCopy()->GetBool("Adresar.Is multi save"));
    EXPECT_FALSE(Shown("Adresar", "Adresar"));
    // The single folder row and the grid exclude each other. The visibility is that of the grid's
    // parent, which holds the grid on the page.
    EXPECT_FALSE(Dialog->MultiSaveGrid()->parentWidget()->isHidden());
    EXPECT_EQ(Dialog->MultiSaveGrid()->rowCount(), 15);
    EXPECT_EQ(Dialog->MultiSaveGrid()->item(13, 0)->text(), QStringLiteral("Trevanka"));
    // Column 1 holds the folder, and the row number is the index in "Adresar multi save": editing
    // row 2 changes element 2 of the working copy.
    Dialog->MultiSaveGrid()->item(2, 1)->setText(QStringLiteral("/vyhl279/"));
    EXPECT_EQ(QXToUtf8(Dialog->WorkingCopy()->GetString("Adresar.Adresar multi save", 2)), "/vyhl279/");
}

TEST_F(OptionsDialogTest, PageRulesFollowTheValues)
{
    // The starting values go into the options before Open(), so the first half shows the rules
    // applied on opening and the second half the rules applied on a change.
    TQXDataObject *options = GetOptionsGroup(OG_ALL);
    options->SetBool("Program.Auto save", false);
    options->SetBool("Komunikace.Pouzit interni e-mail", false);
    options->SetBool("User2.Enable", false);
    options->SetByte("Program.Running mode", 0);
    options->SetBool("Program.Activate internal", true);
    Open();
    EXPECT_FALSE(Shown("Program", "Required name"));
    auto *label = Dialog->findChild<QLabel *>(QStringLiteral("Program/Interval AS:label"));
    EXPECT_EQ(label->text(), ToQString("Interval vytváření záložní bezpečnostní kopie:"_cz));
    // running mode 0 switches the bank variant off and hides it with its e-mail
    EXPECT_FALSE(Dialog->WorkingCopy()->GetBool("Program.Activate internal"));
    EXPECT_FALSE(Shown("Program", "Activate internal"));
    EXPECT_FALSE(Shown("Program", "Email internal"));
    EXPECT_FALSE(Shown("Komunikace", "SMTP server"));
    EXPECT_FALSE(Shown("User2", "Znalec.Jmeno"));
    EXPECT_FALSE(Shown("User2", "Odhadce:", ":section"));
    EXPECT_TRUE(Shown("User", "Odhadce:", ":section"));
    EXPECT_TRUE(Shown("User2", "Enable"));
    EXPECT_FALSE(Shown("User2", "Znalecká doložka"_cz));

    auto set = [this](const char *name, bool value) {
        auto *box = dynamic_cast<TQXWinControl *>(Dialog->findChild<QWidget *>(QString::fromLatin1(name)));
        // ASSERT_TRUE leaves just this lambda; a missing control is recorded as a fatal failure
        // while the test itself runs on.
        ASSERT_TRUE(box) << name;
        box->SetData(&value, sopUser);
    };
    set("Program/Auto save", true);
    EXPECT_TRUE(Shown("Program", "Required name"));
    EXPECT_EQ(label->text(), ToQString("Interval automatického ukládání souboru:"_cz));
    set("Komunikace/Pouzit interni e-mail", true);
    EXPECT_TRUE(Shown("Komunikace", "SMTP server"));
    // The password shows with the other SMTP fields but stays disabled until authentication is
    // switched on. Visibility and availability follow two different switches.
    EXPECT_FALSE(Dialog->findChild<QWidget *>(QStringLiteral("Komunikace/SMTP heslo"))->isEnabled());
    set("Komunikace/SMTP pouzit auth", true);
    EXPECT_TRUE(Dialog->findChild<QWidget *>(QStringLiteral("Komunikace/SMTP heslo"))->isEnabled());
    EXPECT_EQ(Dialog->findChild<QLineEdit *>(QStringLiteral("Komunikace/SMTP heslo"))->echoMode(), QLineEdit::Password);
    set("User2/Enable", true);
    EXPECT_TRUE(Shown("User2", "Znalec.Jmeno"));
    EXPECT_TRUE(Shown("User2", "Odhadce:", ":section"));
    EXPECT_TRUE(Shown("User2", "Znalecká doložka"_cz));
    // Switching the second user on does not show the whole page: this field stays hidden.
    EXPECT_FALSE(Shown("User2", "Vypracoval"));
    EXPECT_FALSE(Shown("Count", "Koeficient inflace"));
    // a hidden control takes its unit along
    for (const char *item : {"Kapitalizace", "Urok mira"})
        EXPECT_FALSE(Shown("Count", item, ":suffix")) << item;
    set("Color/Take widows colors", false);
    // The suffix "#3" names one element of the colour list, the fourth, since the index counts
    // from 0.
    EXPECT_TRUE(Dialog->findChild<QWidget *>(QStringLiteral("Color/ColorItem.#3"))->isEnabled());
    // A colour that no system role supplies, so the check below fails for element 3 if the switch
    // leaves it alone.
    Dialog->WorkingCopy()->SetDword("Color.ColorItem", 0x123456, 3);
    // the switch shows the system colours the program applies with it, role by role
    SetSysColorProvider([](eSysColor which) -> TColor { return 0x00100000u + static_cast<TColor>(which); });
    set("Color/Take widows colors", true);
    EXPECT_FALSE(Dialog->findChild<QWidget *>(QStringLiteral("Color/ColorItem.#3"))->isEnabled());
    using C = eSysColor;
    // The system colour expected for each of the twelve elements. Some serve several elements,
    // such as WindowText, which appears at 3, 5, 7 and 9.
    const C roles[12] = {C::Highlight,  C::HighlightText, C::Window,     C::WindowText,   C::Window,     C::WindowText,
                         C::ButtonFace, C::WindowText,    C::ButtonFace, C::WindowText,   C::ButtonShadow, C::ButtonFace};
    for (int role = 0; role < 12; ++role)
        EXPECT_EQ(Dialog->WorkingCopy()->GetDword("Color.ColorItem", static_cast<uint16_t>(role)),
                  0x00100000u + static_cast<TColor>(roles[role]))
            << role;
    // The provider is shared by the process, so it is taken out again before the next test.
    SetSysColorProvider(nullptr);
}

TEST_F(OptionsDialogTest, OnlyTheFirstUserPageChecksThePostalCode)
{
    Open();
    auto *first = Dialog->findChild<TQXStringEdit *>(QStringLiteral("User/Znalec.PSC"));
    auto *second = Dialog->findChild<TQXStringEdit *>(QStringLiteral("User2/Znalec.PSC"));
    ASSERT_TRUE(first && second);
    const TQXString bad("602-00");
    // The check refuses the value and reports it in a box; the working copy keeps its empty code.
    // The same text goes through on the second page, which has no such check.
    EXPECT_FALSE(first->SetData(&bad, sopUser));
    ASSERT_FALSE(Boxes.empty());
    EXPECT_NE(Boxes.back().find("Zadané poštovní směrovací číslo obsahuje nesprávný znak."), std::string::npos);
    EXPECT_TRUE(Dialog->WorkingCopy()->GetString("User.Znalec.PSC").IsEmpty());
    EXPECT_TRUE(second->SetData(&bad, sopUser));
    EXPECT_EQ(QXToUtf8(Dialog->WorkingCopy()->GetString("User2.Znalec.PSC")), "602-00");
}

// The main window takes its open windows along while the undo stack is there: an edit left
// open records its last step as it goes.
TEST_F(OptionsDialogTest, AnEditLeftOpenGoesWithTheMainWindow)
{
    auto main = std::make_unique<TFMainWindow>();
    // Opened directly and not through Open(), because this test needs the main window as the
    // parent.
    Dialog = TFOptions::Open(main.get());
    QApplication::processEvents();
    QList<TQXStringEdit *> edits = Dialog->findChildren<TQXStringEdit *>();
    ASSERT_FALSE(edits.isEmpty());
    TQXStringEdit *edit = edits.front();
    edit->setFocus();
    // Marks the edit as being edited, so the key typed next belongs to an edit that is still
    // unfinished when the window goes.
    edit->SetEdited();
    QTest::keyClicks(edit, QStringLiteral("x"));
    main.reset();
    // The parent has deleted the dialog, and the QPointer shows it. The fixture's destructor then
    // has nothing left to delete.
    EXPECT_FALSE(Dialog);
}

TEST_F(OptionsDialogTest, HeaderFieldsGoIntoTheTextEditedLast)
{
    Open();
    // Reads the footer anew from the working copy at each call; a text that does not exist counts
    // as empty.
    auto stored = [this] {
        TQXRichTextStore *text = Dialog->WorkingCopy()->GetRichText("Page.FooterAll");
        return text ? text->GetRtf() : std::string();
    };
    const std::string before = stored();
    Dialog->InsertHeaderField(TFOptions::hfPosudek);  // nothing edited yet: nothing happens
    EXPECT_EQ(Dialog->CurrentHeaderText(), nullptr);
    EXPECT_EQ(stored(), before);

    auto *footer = Dialog->findChild<TQXRichText *>(QStringLiteral("Page/FooterAll"));
    ASSERT_TRUE(footer);
    // The footer may hold fields from the start, so the test counts from here and does not expect
    // exactly two.
    const size_t fieldsBefore = footer->Text().Doc().Fields.size();
    footer->SetEdited();
    EXPECT_EQ(Dialog->CurrentHeaderText(), footer);
    Dialog->InsertHeaderField(TFOptions::hfPages);
    Dialog->InsertHeaderField(TFOptions::hfDatum);
    const auto &fields = footer->Text().Doc().Fields;
    ASSERT_EQ(fields.size(), fieldsBefore + 2);
    // The two new fields are the last entries of the container: the second from the end is the
    // page count inserted first, the last one is the date.
    EXPECT_EQ(std::prev(fields.end(), 2)->second.Kind, TWPFieldKind::PageCount);
    EXPECT_EQ(fields.rbegin()->second.Name, "DATUM");
    // Inserting a field writes the text through to the working copy at once, without the control
    // losing the focus.
    EXPECT_NE(stored(), before);
    EXPECT_NE(stored().find("DATUM"), std::string::npos);

    // typed text first, then a field: the field lands where the cursor is, after the text
    auto *header = Dialog->findChild<TQXRichText *>(QStringLiteral("Page/HeaderFirst"));
    ASSERT_TRUE(header);
    header->setFocus();
    QTest::keyClicks(header, QStringLiteral("Strana "));
    // Typing is enough to make a text the current one; the footer used before gives way to the
    // header.
    EXPECT_EQ(Dialog->CurrentHeaderText(), header);
    Dialog->InsertHeaderField(TFOptions::hfVyhotoveni);
    const TWPParagraph &line = *header->Text().Doc().Par(0);
    // The typed text must still open the paragraph; a field put at the start would push it back.
    EXPECT_EQ(line.Text.rfind("Strana ", 0), 0u) << line.Text;
    EXPECT_NE(line.Text.find("VYHOTOVENI"), std::string::npos) << line.Text;
}

// Each header and footer text of "Stránka" has its ruler in centimetres right above it.
TEST_F(OptionsDialogTest, PageTextsHaveARulerAboveThem)
{
    Open();
    Dialog->resize(900, 700);
    // Geometry and visibility can be relied on only after layout, so the dialog is sized and
    // shown, the page brought to the front and the pending events handled.
    Dialog->show();
    auto *pages = Dialog->findChild<QTabWidget *>();
    ASSERT_TRUE(pages);
    pages->setCurrentIndex(2);
    QApplication::processEvents();
    for (const char *item : {"HeaderFirst", "HeaderAll", "FooterFirst", "FooterAll"}) {
        SCOPED_TRACE(item);
        auto *text = Dialog->findChild<TQXRichText *>(QStringLiteral("Page/") + QLatin1String(item));
        auto *ruler = Dialog->findChild<TWPRuler *>(QStringLiteral("Page/") + QLatin1String(item) + QStringLiteral(":ruler"));
        ASSERT_TRUE(text);
        ASSERT_TRUE(ruler);
        EXPECT_TRUE(ruler->isVisible());
        EXPECT_EQ(ruler->parentWidget(), text->parentWidget());
        // QRect::bottom() is the last row inside the rectangle: a ruler with top 40 and height 20
        // ends at 59, so the text has to start at 60, without a gap or an overlap.
        EXPECT_EQ(ruler->geometry().bottom() + 1, text->geometry().top());
        EXPECT_EQ(ruler->width(), text->width());
    }
    // the other pages' rich texts have none
    EXPECT_EQ(Dialog->findChild<TWPRuler *>(QStringLiteral("User/Zivnostensky list:ruler")), nullptr);
}

}  // namespace

// Every caption of every page reads as Czech: a literal shown without its conversion comes out
// as "KoncesnĂ listina:".
TEST_F(OptionsDialogTest, EveryCaptionIsCzechText)
{
    Open();
    QStringList captions;
    // findChildren() searches the whole tree, so captions on hidden pages and of hidden controls
    // are included without opening the pages one by one.
    for (QLabel *label : Dialog->findChildren<QLabel *>())
        captions << label->text();
    // The base class takes in push buttons, check boxes and radio buttons alike.
    for (QAbstractButton *button : Dialog->findChildren<QAbstractButton *>())
        captions << button->text();
    // Proves that captions were collected and that one with an accent came out right; an empty
    // list would pass the loop below. The letters looked for there are the first bytes C3, C4, C5
    // and C2 of two-byte UTF-8 characters, read as Windows-1250: "í" is C3 AD and would begin with
    // "Ă".
    EXPECT_TRUE(captions.contains(QStringLiteral("Koncesní listina:")));
    // what UTF-8 bytes of "í", "á", "č", "ř", "ž" look like when read as Windows-1250
    for (const QString &caption : captions)
        for (const char *broken : {"Ă", "Ä", "Ĺ", "Â"})
            EXPECT_FALSE(caption.contains(QString::fromUtf8(broken))) << caption.toStdString();
}
