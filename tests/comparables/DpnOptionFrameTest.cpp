// The options page of the comparables database, reached through the options dialog and run
// against the local HTTPS service: the login test, the shared boxes, sharing with another box
// and the offer by e-mail through a recording mail route.
#include "Cp1250.h"
#include "DpnOptionFrame.h"
#include "MOptions.h"
#include "ProgramDeposit.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXMessageSink.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "RecordingWaitWindow.h"
#include "SheetTyping.h"
#include "volby.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testsupport::THttpsRequest;

// One event handler may post further events, so several passes give follow-up work a chance to run
// before a test reads the page. Deferred deletions are not covered by this; TearDown sends those
// itself.
void SettlePage()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// One call of the recorded mail route. The address and subject fields are turned into UTF-8,
// attachments are only counted, and Body keeps the bytes of ToAnsiString so that a test can
// compare the offer byte for byte.
struct TMail {
    std::string To, Cc, Subject;
    size_t Attachments;
    std::string Body;
};

// The hooks installed here write into the fixture's own members. Messages is declared before Sink,
// so the vector exists before the first message can arrive and is destroyed only after the guard.
class DpnOptionFrameTest : public ::testing::Test {
protected:
    deposittest::ProgramDeposit Deposit;
    testsupport::RecordingWaitWindows Windows;
    struct TMessage {
        std::string Text, Caption;
        unsigned Flags;
    };
    std::vector<TMessage> Messages;
    // A message is recorded and answered with IDOK at once, so the page's code continues as if the
    // user had confirmed it and no test waits for a click.
    TQXMessageSinkGuard Sink{[this](const TQXString &text, const TQXString &caption, unsigned flags) {
        Messages.push_back({QXToUtf8(text), QXToUtf8(caption), flags});
        return IDOK;
    }};
    std::vector<TMail> Mails;
    // What the mail route returns to the page. With 0 the page stays silent; the last test sets 2
    // to get the failure message.
    int MailResult = 0;
    TFOptions *Dialog = nullptr;
    TFDPNOptionFrame *Page = nullptr;

    void SetUp() override
    {
        // the page alone: the recorded wait windows stay installed
        RegisterDpnOptionsPage();
        // The route starts no mail program: it stores the call and hands back the current
        // MailResult, which a test may change between two clicks.
        DpnSendMail.Set([this](const TQXString &to, const TQXString &cc, const TQXString &subject,
                               const std::vector<TQXString> &attachments, const TQXString &body) {
            Mails.push_back({QXToUtf8(to), QXToUtf8(cc), QXToUtf8(subject), attachments.size(), body.ToAnsiString()});
            return MailResult;
        });
        Deposit.AnswerWith([](const std::string &operation, const THttpsRequest &request) -> std::string {
            // Only the beginning of the password is compared: whatever starts with "tajn" logs in
            // as G-ME, anything else, such as "spatne-heslo", gets the errors document.
            if (operation == "VratGUIDPodleJmenaAHesla")
                return request.Body.find("<korv:heslo>tajn") != std::string::npos
                           ? "<output><id><logItem>G-ME</logItem></id></output>"
                           : "<output><errors><logItem>Neplatné přihlášení</logItem></errors></output>";
            if (operation == "VratDataPrihlasenehoUzivatele") {
                // 15 is the length of "<korv:userGUID>", so at points just behind the tag. For
                // "<korv:userGUID>G-A1<" the text up to the next "<" is "G-A1" and the answer
                // becomes "Jméno G-A1|1|2|3|4", of which the page shows the part before the first
                // bar.
                const size_t at = request.Body.find("<korv:userGUID>") + 15;
                return "<output><id><logItem>Jméno " + request.Body.substr(at, request.Body.find('<', at) - at) +
                       "|1|2|3|4</logItem></id></output>";
            }
            // Two accepted boxes here and one unconfirmed box in the next operation: the page
            // gives the first kind status 3 and the second status 1.
            if (operation == "VratSeznamGUIDUzivateluSdilejicichSeMnouNemovitosti")
                return "<output><id><logItem>G-A1</logItem><logItem>G-A2</logItem></id></output>";
            if (operation == "VratSeznamGUIDUzivateluSdilejicichSeMnouNemovitostiNeodsouhlaseni")
                return "<output><id><logItem>G-W1</logItem></id></output>";
            return "<output><id><logItem>ok</logItem></id></output>";
        });
        // as the user reaches it: the options dialog, which opens on this page
        Dialog = TFOptions::Open(nullptr);
        SettlePage();
        Page = Dialog->findChild<TFDPNOptionFrame *>();
        // A fatal failure in SetUp skips the test body but not TearDown, so the dialog is still
        // closed there.
        ASSERT_NE(Page, nullptr);
        ASSERT_EQ(Dialog->Pages()->currentIndex(), 11);
    }
    void TearDown() override
    {
        // Dialog is a plain pointer and stays null if SetUp stops before opening it. Cancelling
        // closes the dialog without taking over its working copy.
        if (Dialog)
            Dialog->CancelButtonClick();
        // The repeated processEvents calls leave deferred deletions pending. Sending them here
        // destroys the closed dialog while the fixture's hooks and vectors still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TQXDataObject &Dpn() { return *Page->GetData(); }
    // Flattens each row to "GUID Fullname Status StatusTXT", for example "G-W1 Jméno G-W1 1 Čeká
    // na autorizaci", so that one comparison covers content and order together.
    std::vector<std::string> Shares()
    {
        std::vector<std::string> out;
        TQXList *list = Dpn().GetList("Share");
        for (uint16_t i = 0; i < list->GetSize(); ++i) {
            auto *s = dynamic_cast<TQXDataObject *>(list->GetItem(i));
            out.push_back(QXToUtf8(s->GetString("GUID")) + " " + QXToUtf8(s->GetString("Fullname")) + " " +
                          std::to_string(s->GetByte("Status")) + " " + QXToUtf8(s->GetString("StatusTXT")));
        }
        return out;
    }
};

TEST_F(DpnOptionFrameTest, TheAccountIsTheDialogsCopyWithAMaskedPassword)
{
    // The pointers are compared, not the contents: what the page edits must be the very object
    // inside the dialog's working copy.
    EXPECT_EQ(Page->GetData(), Dialog->WorkingCopy()->GetDataObject("DPN"));
    EXPECT_EQ(Page->QXStringEdit2->echoMode(), QLineEdit::Password);
    EXPECT_EQ(QXToUtf8(FromQString(Page->QXStringEdit1->text())), "valmero");
    // Without a login the name, the box identifier and the field for another box are disabled,
    // while both sharing buttons can already be pressed.
    EXPECT_FALSE(Page->QXStringEdit3->isEnabled());
    EXPECT_FALSE(Page->QXStringEdit4->isEnabled());
    EXPECT_FALSE(Page->QXStringEdit5->isEnabled());
    EXPECT_TRUE(Page->ShareDPNButton->isEnabled());
    EXPECT_TRUE(Page->RequestDPNButton->isEnabled());
}

TEST_F(DpnOptionFrameTest, AWrongPasswordShowsTheLoginErrorAndLeavesNoWaitWindow)
{
    Dpn().SetString("Password", "spatne-heslo");
    // An identifier from an earlier login, set so that the check below can tell a failed login
    // that keeps it from one that overwrites or clears it.
    Dpn().SetString("GUID", "G-OLD");
    Page->LoginDPNButton->click();
    SettlePage();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Caption, "Chyba přihlášení");
    // rfind with position 0 succeeds only at the start of the text, so this tests the beginning of
    // the message and leaves its remainder open.
    EXPECT_EQ(Messages[0].Text.rfind("Vaše kombinace uživatelského jména a hesla není platná", 0), 0u);
    // The mask 0xF0 keeps the icon bits of the message flags, so the choice of buttons does not
    // affect the comparison.
    EXPECT_EQ(Messages[0].Flags & 0xF0u, static_cast<unsigned>(MB_ICONWARNING));
    EXPECT_EQ(Windows.Alive, 0);
    ASSERT_FALSE(Windows.Log.empty());
    EXPECT_EQ(Windows.Log.back(), "hide");
    // the page's own wait window told what runs
    EXPECT_NE(Windows.Joined().find("texts Probíhá ověřování přihlašovacích údajů ...|Databáze porovnatelných nemovitostí"),
              std::string::npos);
    EXPECT_EQ(QXToUtf8(Dpn().GetString("GUID")), "G-OLD");
    EXPECT_FALSE(Page->QXStringEdit5->isEnabled());
    // the typed password went only to the service
    EXPECT_EQ(Messages[0].Text.find("spatne"), std::string::npos);
    EXPECT_NE(Deposit.Server.Requests().back().Body.find("<korv:heslo>spatne-heslo</korv:heslo>"), std::string::npos);
}

TEST_F(DpnOptionFrameTest, AServiceNotReachedTellsWhyNotAWrongPassword)
{
    // no address, and an address where nothing listens: the reason, never the login error
    for (const char *url : {"", "https://127.0.0.1:1/dpn"}) {
        Messages.clear();
        // The address is changed while the page is already open, so the click must read the
        // setting anew for each of the two rounds.
        deposittest::ProgramDeposit::SetText(kDepositRegistryKey, "ServiceUrl", url);
        Page->LoginDPNButton->click();
        SettlePage();
        ASSERT_EQ(Messages.size(), 1u) << url;
        EXPECT_EQ(Messages[0].Caption, "Upozornění") << url;
        EXPECT_EQ(Messages[0].Text.find("Vaše kombinace"), std::string::npos) << Messages[0].Text;
        EXPECT_EQ(Windows.Alive, 0);
    }
    // Neither round may fall back to the local server, which is running and would have answered.
    EXPECT_TRUE(Deposit.Server.Requests().empty());
}

TEST_F(DpnOptionFrameTest, ALoginListsActiveSharesFirstThenWaiting)
{
    Page->LoginDPNButton->click();
    SettlePage();
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(QXToUtf8(Dpn().GetString("GUID")), "G-ME");
    EXPECT_EQ(QXToUtf8(FromQString(Page->QXStringEdit4->text())), "G-ME");
    EXPECT_EQ(QXToUtf8(FromQString(Page->QXStringEdit3->text())), "Jméno G-ME");
    EXPECT_EQ(Shares(), (std::vector<std::string>{"G-A1 Jméno G-A1 3 Aktivní", "G-A2 Jméno G-A2 3 Aktivní",
                                                  "G-W1 Jméno G-W1 1 Čeká na autorizaci"}));
    EXPECT_EQ(Page->QXSheet1->DataLineCount(), 3);
    for (int32_t row = 0; row < 3; ++row) {
        TQXString text;
        // The sheet asks for a button's caption through this event and gets it in the last
        // argument. The column comes before the row here, whereas OnButtonClick takes the row
        // first.
        Page->QXSheet1->Events().OnButtonTextChanged(Page->QXSheet1, 3, row, text);
        EXPECT_EQ(text, "Odstranit") << row;
    }
    // The service's two lists yield only statuses 3 and 1, so status 2 is set by hand to reach the
    // third caption.
    dynamic_cast<TQXDataObject *>(Dpn().GetList("Share")->GetItem(0))->SetByte("Status", 2);
    TQXString text;
    Page->QXSheet1->Events().OnButtonTextChanged(Page->QXSheet1, 3, 0, text);
    EXPECT_EQ(text, "Autorizovat");
    EXPECT_TRUE(Page->QXStringEdit5->isEnabled());
    EXPECT_EQ(Windows.Alive, 0);
    if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
        Dialog->grab().save(QString::fromUtf8(folder) + QStringLiteral("/dpn-options-page.png"));
}

TEST_F(DpnOptionFrameTest, TheShareTextsAreEditableUntilTheNextReload)
{
    Page->LoginDPNButton->click();
    SettlePage();
    ASSERT_EQ(Page->QXSheet1->DataLineCount(), 3);
    // what the user types reaches the shown list, in each of the three text columns
    QApplication::setActiveWindow(Dialog);
    // Each text goes to a different row and a different column, so a value written to the wrong
    // cell shows up in the list compared below.
    banktest::TypeCell(Page->QXSheet1, 0, "GUID", "G-TYPED");
    banktest::TypeCell(Page->QXSheet1, 1, "Fullname", "Jan Novak");
    banktest::TypeCell(Page->QXSheet1, 2, "StatusTXT", "poznamka");
    EXPECT_EQ(Shares(), (std::vector<std::string>{"G-TYPED Jméno G-A1 3 Aktivní", "G-A2 Jan Novak 3 Aktivní",
                                                  "G-W1 Jméno G-W1 1 poznamka"}));
    if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
        Dialog->grab().save(QString::fromUtf8(folder) + QStringLiteral("/dpn-options-shares-typed.png"));
    // the row's button reloads the list from the deposit: the typed texts are gone
    Page->QXSheet1->Events().OnButtonClick(Page->QXSheet1, 0, 3, "Akce");
    SettlePage();
    EXPECT_EQ(Shares(), (std::vector<std::string>{"G-A1 Jméno G-A1 3 Aktivní", "G-A2 Jméno G-A2 3 Aktivní",
                                                  "G-W1 Jméno G-W1 1 Čeká na autorizaci"}));
}

// A deposit that lists more shared boxes than the page shows: the first ones, each box's name
// asked once, and a note of how many the deposit gave.
TEST_F(DpnOptionFrameTest, AListLongerThanTheBoundShowsItsStartAndANote)
{
    Deposit.AnswerWith([](const std::string &operation, const THttpsRequest &) -> std::string {
        if (operation == "VratGUIDPodleJmenaAHesla")
            return "<output><id><logItem>G-ME</logItem></id></output>";
        if (operation == "VratSeznamGUIDUzivateluSdilejicichSeMnouNemovitosti") {
            std::string doc = "<output><id>";
            // 250 entries exceed the page's bound of 200, and all carry the same GUID, so the
            // number of name queries shows whether a name is looked up once or for each row.
            for (int i = 0; i < 250; ++i)
                doc += "<logItem>G-SAME</logItem>";
            return doc + "</id></output>";
        }
        if (operation == "VratDataPrihlasenehoUzivatele")
            return "<output><id><logItem>Jméno|1|2|3|4</logItem></id></output>";
        return "<output><id></id></output>";
    });
    Page->LoginDPNButton->click();
    SettlePage();
    EXPECT_EQ(Shares().size(), static_cast<size_t>(kDepositMaxShares));
    EXPECT_EQ(Shares().front(), "G-SAME Jméno 3 Aktivní");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Služba DPN vrátila 250 sdílených schránek, zobrazuje se prvních 200.");
    EXPECT_EQ(Messages[0].Caption, "Upozornění");
    size_t names = 0;
    // Each comparison adds 0 or 1, which counts the name queries: one for G-ME and one for G-SAME,
    // although 200 rows show that name.
    for (const THttpsRequest &r : Deposit.Server.Requests())
        names += r.Header("SOAPAction").find("VratDataPrihlasenehoUzivatele") != std::string::npos;
    // the user's own name and the one box's
    EXPECT_EQ(names, 2u);
    EXPECT_EQ(Windows.Alive, 0);
}

TEST_F(DpnOptionFrameTest, SharingWithABoxEmptiesItsFieldWhateverTheOutcome)
{
    Page->LoginDPNButton->click();
    SettlePage();
    // The first round is answered by the usual "ok", the second by status 503. The login from
    // before the loop serves both.
    for (const bool refused : {false, true}) {
        if (refused)
            Deposit.Server.SetHandler([](const THttpsRequest &) {
                testsupport::THttpsAnswer a;
                a.Status = 503;
                return a;
            });
        Dpn().SetString("ExternalGUID", "G-OTHER");
        // The identifier was set in the data only. GetData brings it into the edit, so both hold
        // G-OTHER before the click and both can be seen to become empty.
        Page->QXStringEdit5->GetData();
        // The number of requests so far is also the index of the first one the click sends, which
        // is the sharing call checked below.
        const size_t before = Deposit.Server.Requests().size();
        Page->ShareDPNButton->click();
        SettlePage();
        EXPECT_TRUE(Dpn().GetString("ExternalGUID").IsEmpty()) << refused;
        EXPECT_TRUE(Page->QXStringEdit5->text().isEmpty()) << refused;
        const std::vector<THttpsRequest> requests = Deposit.Server.Requests();
        ASSERT_GT(requests.size(), before) << refused;
        EXPECT_NE(requests[before].Body.find("<korv:pozvanyUserGUID>G-OTHER</korv:pozvanyUserGUID>"
                                             "<korv:aktivuj>true</korv:aktivuj>"),
                  std::string::npos);
        EXPECT_EQ(Windows.Alive, 0) << refused;
    }
}

TEST_F(DpnOptionFrameTest, TheSharingOfferGoesToTheMailProgramByteExact)
{
    // before any login: an empty name and box
    Page->RequestDPNButton->click();
    Page->LoginDPNButton->click();
    SettlePage();
    Page->RequestDPNButton->click();
    MailResult = 2;
    Page->RequestDPNButton->click();
    ASSERT_EQ(Mails.size(), 3u);
    const std::string tail =
        "\r\n\r\n"
        "Pokud s nabídkou souhlasíte, zadejte zaslaný identifikátor do programu Valmero v menu Volby položka Nastavení "
        "záložka Databáze porovnatelných nemovitostí do políčka ID sdílené schránky a stiskněte tlačítkou Nastavit "
        "sdílení se schránkou.\r\n\r\n"
        "Schránka a její uživatel se Vám zobrazí v seznamu sdílených schránek. Propojení bude aktivní až ve chvíli "
        "autorizace navrhovatelem.";
    const std::string head = "Dobrý den, \r\n\r\nuživatel ";
    const std::string offer = " Vám zasílá nabídku sdílení schránek databáze porovnatelných nemovitostí. \r\n\r\n"
                              "Identifikátor jeho schránky je: ";
    // With an empty name the space ending head meets the one starting offer, so the body contains
    // "uživatel  Vám" with two spaces. The expected text takes the same conversion as the recorded
    // one.
    EXPECT_EQ(Mails[0].Body, Utf8ToQX(head + offer + tail).ToAnsiString());
    EXPECT_EQ(Mails[1].Body, Utf8ToQX(head + "Jméno G-ME" + offer + "G-ME" + tail).ToAnsiString());
    EXPECT_EQ(Mails[1].Subject, "Nabídka sdílení schránky Databáze porovnatelných nemovitostí");
    EXPECT_EQ(Mails[1].To, "");
    EXPECT_EQ(Mails[1].Cc, "");
    EXPECT_EQ(Mails[1].Attachments, 0u);
    // only the failed start is told
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text,
              "Odeslání e-mailu se nezdařilo. Došlo k chybě při spouštění standardního poštovního klienta.");
    EXPECT_EQ(Messages[0].Caption, "Chyba");
}

}  // namespace
