/*
 * Builds the options page for the comparables' storage and deposit account and carries out its
 * commands. Login and invitation take their values from the data object the page is bound to, pass
 * them to the deposit client, write the results back into the object and have the edits read it
 * again. A successful login stores the box identifier first, because the user's full name and the
 * list of shares are both looked up by it. The e-mailed offer needs no deposit call: it is
 * composed from the name and identifier already in the object. Registration hands over function
 * pointers only, and the page is built when the maker is called.
 */
#include "DpnOptionFrame.h"

#include "FrameKit.h"
#include "Cp1250.h"
#include "DataModuleDPN.h"
#include "DepositClient.h"
#include "MailSend.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "SheetColumns.h"
#include "ShellRegistry.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

#include <memory>
#include <vector>

// The button handler reaches this through Get() at the moment of the click, so a function put in
// its place later takes effect without rebuilding the page.
TQXSeam<TDpnSendMail> DpnSendMail = [](const TQXString &to, const TQXString &cc, const TQXString &subject,
                                       const std::vector<TQXString> &attachments, const TQXString &body) {
    // The result must be passed on unchanged: RequestDPNButtonClick takes 0 as success and any
    // other value as a failure to report.
    return SendMail(to, cc, subject, attachments, body);
};

namespace {

// The first number of a row is the code kept in the item "Deposit": 0 for the local file, 1 for
// the portal. The SEL_TABLE_END row closes the table and has to stay last. The table is static
// because the selector is given it without a copy being made here.
constexpr SelItem kStorage[] = {
    {0, "lokálně do souboru"_cz, nullptr, -1},
    {1, "internetový portál"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

const char *const kWaitCaption = "Databáze porovnatelných nemovitostí"_cz;

TQXStringEdit *Edit(QWidget *parent, const char *name, const char *item, int x, int y, int width)
{
    auto *e = new TQXStringEdit(parent, item);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(x, y, width, 20);
    return e;
}

QPushButton *Button(QWidget *parent, const char *name, const char *caption, int x, int y, int width, int height)
{
    auto *b = new QPushButton(ToQString(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, width, height);
    return b;
}

// A wait window of the page shown for the life of one command.
class TPageWait {
public:
    // The window is shown within the constructor, so declaring a TPageWait is enough to put it up,
    // and every return from the command takes it down through the destructor.
    explicit TPageWait(const char *message) : FWindow(NewDpnWaitWindow())
    {
        FWindow->SetTexts(message, kWaitCaption);
        FWindow->FormStaticShow();
    }
    ~TPageWait() { Close(); }
    // May be called more than once: the first call hides and releases the window, later ones,
    // including the destructor's, find the pointer empty and do nothing. Commands call it early so
    // that the wait window is gone before a message box or another wait window appears.
    void Close()
    {
        if (FWindow)
            FWindow->FormStaticHide();
        FWindow.reset();
    }

private:
    std::unique_ptr<IDpnWaitWindow> FWindow;
};

// The program's client, logged in with what the page shows (the dialog's copy, not yet the
// program's options).
TDepositClient &PageClient(TQXDataObject &dpn)
{
    TDepositClient &client = DpnDepositClient();
    // The settings are loaded at each call, so an item changed between two calls of PageClient is
    // seen by the second. They are set on the client behind the reference, not on a copy, and
    // remain there after the command ends.
    client.SetSettings(LoadDepositSettings(&dpn));
    return client;
}

}  // namespace

// Joins narrow strings throughout, so the name and the identifier, converted by ToAnsiString, must
// be in the same code page as the _cz literals. Only the finished text becomes a TQXString.
TQXString DpnSharingOfferBody(const TQXString &fullName, const TQXString &guid)
{
    std::string body = "Dobrý den, \r\n\r\n"_cz;
    body += "uživatel "_cz;
    body += fullName.ToAnsiString();
    body += " Vám zasílá nabídku sdílení schránek databáze porovnatelných nemovitostí. \r\n\r\n"_cz;
    body += "Identifikátor jeho schránky je: "_cz;
    body += guid.ToAnsiString();
    body += "\r\n\r\n";
    body += "Pokud s nabídkou souhlasíte, zadejte zaslaný identifikátor do programu Valmero v menu Volby položka "
            "Nastavení záložka Databáze porovnatelných nemovitostí do políčka ID sdílené schránky a stiskněte "
            "tlačítkou Nastavit sdílení se schránkou.\r\n\r\n"_cz;
    body += "Schránka a její uživatel se Vám zobrazí v seznamu sdílených schránek. Propojení bude aktivní až ve "
            "chvíli autorizace navrhovatelem."_cz;
    return TQXString(body.c_str());
}

TFDPNOptionFrame::TFDPNOptionFrame(QWidget *owner, QWidget *parent) : TQXFrame(owner, parent)
{
    Hint = "DPN";
    // fits the options dialog without a scroll bar
    setMinimumSize(730, 366);

    // The panels are stacked without gaps: the first covers 0 to 60, the second 60 + 264 = 324,
    // the third 324 + 42 = 366, which is the minimum height set above. Changing one height means
    // moving the panels below it and adjusting that minimum.
    auto *storage = FramePanel(this, "QXPanel3", 0, 730, 60);
    FrameLabel(storage, "DPN - Databáze cen porovnatelných nemovitostí"_cz, 8, 4, 0, true);
    FrameLabel(storage, "Úložiště dat:"_cz, 8, 30);
    QXSelection1 = new TQXSelection(storage, "Deposit");
    QXSelection1->setObjectName(QStringLiteral("QXSelection1"));
    QXSelection1->setGeometry(140, 28, 200, 20);
    QXSelection1->OnSetParams = [](TQXSelection *s) { s->SetParams(kStorage); };
    PrintPassportCheck = new TQXCheckBox(storage, "PrintPassport");
    PrintPassportCheck->setObjectName(QStringLiteral("QXCheckBox1"));
    PrintPassportCheck->setText(ToQString("Tisknout v přílohách nemovitostní karty"_cz));
    PrintPassportCheck->setGeometry(380, 28, 400, 20);

    auto *access = FramePanel(this, "QXPanel1", 60, 730, 264);
    FrameLabel(access, "Přístupové údaje k databázi porovnatelných nemovitostí"_cz, 8, 4, 0, true);
    FrameLabel(access, "Uživatelské jméno:"_cz, 8, 30);
    QXStringEdit1 = Edit(access, "QXStringEdit1", "Username", 140, 28, 250);
    FrameLabel(access, "Heslo:", 8, 54);
    QXStringEdit2 = Edit(access, "QXStringEdit2", "Password", 140, 52, 250);
    QXStringEdit2->setEchoMode(QLineEdit::Password);
    LoginDPNButton = Button(access, "LoginDPNButton", "Přihlásit"_cz, 400, 27, 117, 45);
    FrameLabel(access, "Plné jméno:"_cz, 8, 82);
    QXStringEdit3 = Edit(access, "QXStringEdit3", "Fullname", 140, 80, 250);
    FrameLabel(access, "ID schránky:"_cz, 8, 106);
    QXStringEdit4 = Edit(access, "QXStringEdit4", "GUID", 140, 104, 250);
    // Name and box identifier are results of the login, not input, so these two edits only display
    // what the deposit returned.
    QXStringEdit3->setEnabled(false);
    QXStringEdit4->setEnabled(false);
    FrameLabel(access, "Sdílené schránky"_cz, 8, 132, 0, true);
    QXSheet1 = NewListSheet(access, "QXSheet1", "Share");
    QXSheet1->SetShowExtraLine(false);
    QXSheet1->AutoWidth = false;
    QXSheet1->AutoHeight = false;
    QXSheet1->setGeometry(8, 150, 716, 110);
    // the three texts can be edited; what is typed changes only the list shown here (the list is
    // not among the stored options), and the next reload from the deposit replaces it
    AddColumns(QXSheet1, {{"GUID", "GUID", "ID schránky"_cz, gctEdit, 150},
                          {"Fullname", "Fullname", "Jméno uživatele"_cz, gctEdit, 200},
                          {"StatusTXT", "StatusTXT", "Stav sdílení"_cz, gctEdit, 134},
                          {"Akce", "", "Akce", gctButton, 120, "Odstranit"}});
    TQXSheetEvents &events = QXSheet1->Events();
    events.OnCanInsertLine = [](TQXSheet *, int32_t, bool &can) { can = false; };
    events.OnButtonTextChanged = [this](TQXSheet *, int32_t col, int32_t row, TQXString &text) {
        // Columns count from 0, so 3 is "Akce", the fourth one added above. A column inserted
        // before it would require a new number here and in OnButtonClick.
        if (col != 3)
            return;
        TQXDataObject *share = QXSheet1->GetRowDataObject(row);
        // The caption follows the row's Status: 2 gives "Autorizovat", while 1, 3 or a row without
        // a data object gives "Odstranit".
        text = share && share->GetByte("Status") == 2 ? "Autorizovat" : "Odstranit";
    };
    // no deposit operation removes or authorises a share: the button shows the list as it is now
    events.OnButtonClick = [this](TQXSheet *, int32_t, int32_t col, const TQXString &) {
        if (col == 3)
            RefreshShares();
    };

    auto *sharing = FramePanel(this, "QXPanel2", 324, 730, 42);
    ShareDPNButton = Button(sharing, "ShareDPNButton", "Nastavit sdílení se schránkou"_cz, 8, 8, 200, 26);
    FrameLabel(sharing, "ID sdílené schránky:"_cz, 220, 12);
    QXStringEdit5 = Edit(sharing, "QXStringEdit5", "ExternalGUID", 345, 11, 170);
    // Stays disabled until LoginDPNButtonClick has succeeded, since an invitation needs a working
    // account.
    QXStringEdit5->setEnabled(false);
    RequestDPNButton = Button(sharing, "RequestDPNButton", "Odeslat nabídku sdílení emailem"_cz, 525, 8, 200, 26);

    connect(LoginDPNButton, &QPushButton::clicked, this, &TFDPNOptionFrame::LoginDPNButtonClick);
    connect(ShareDPNButton, &QPushButton::clicked, this, &TFDPNOptionFrame::ShareDPNButtonClick);
    connect(RequestDPNButton, &QPushButton::clicked, this, &TFDPNOptionFrame::RequestDPNButtonClick);
}

// Needed after code has written an item straight into the data object: the edit then fetches the
// new value from it.
void TFDPNOptionFrame::Reload(TQXStringEdit *edit)
{
    edit->GetData();
}

void TFDPNOptionFrame::LoginDPNButtonClick()
{
    TQXDataObject *d = GetData();
    if (!d)
        return;
    TPageWait wait("Probíhá ověřování přihlašovacích údajů ..."_cz);
    EnsureDataModuleDPN();
    TDepositClient &client = PageClient(*d);
    const TQXString guid = client.GetUserGuid(d->GetString("Username"), d->GetString("Password"));
    // An empty identifier has two causes, and Answered() separates them. It has to be asked of the
    // same client directly after GetUserGuid, before another call can change its state. Not
    // answered means the deposit's own error is shown; answered but empty means the login was
    // refused.
    if (guid.IsEmpty() && !client.Answered()) {
        // the service was not reached: its reason, not a wrong password
        wait.Close();
        DataModuleDPN()->ShowDepositError();
        return;
    }
    if (guid.IsEmpty()) {
        wait.Close();
        QXMessageBox("Vaše kombinace uživatelského jména a hesla není platná pro přihlášení k databázi "
                     "porovnatelných nemovitostí. Zkontrolujte Vaše přihlašovací údaje a zkuste přihlášení znovu."_cz,
                     "Chyba přihlášení"_cz, MB_OK | MB_ICONWARNING);
        return;
    }
    // From here on the login is accepted. The identifier goes into the object before RefreshShares
    // runs, because that method reads "GUID" from there and not from a parameter.
    d->SetString("GUID", guid);
    Reload(QXStringEdit4);
    d->SetString("Fullname", PageClient(*d).GetUserFullName(guid));
    Reload(QXStringEdit3);
    // the list of shares takes a call per box: the deposit's wait window, which offers
    // "Přerušit", tells the same in place of the page's
    wait.Close();
    RefreshShares("Probíhá ověřování přihlašovacích údajů ..."_cz);
    ShareDPNButton->setEnabled(true);
    RequestDPNButton->setEnabled(true);
    QXStringEdit5->setEnabled(true);
}

void TFDPNOptionFrame::RefreshShares()
{
    RefreshShares("Probíhá aktualizace sdílení ..."_cz);
}

// Replaces the whole list rather than merging. It returns quietly when the page has no data or the
// data has no "Share" list, so callers need not check.
void TFDPNOptionFrame::RefreshShares(const char *message)
{
    TQXDataObject *d = GetData();
    TQXList *shares = d ? d->GetList("Share") : nullptr;
    if (!shares)
        return;
    const TQXString guid = d->GetString("GUID");
    // Emptied before the deposit is asked, so a call that brings nothing leaves an empty list and
    // not the shares of a previously entered account.
    shares->Clear(true);
    size_t found = 0;
    const std::vector<TDepositShare> got = PageClient(*d).GetShares(guid, message, found);
    for (const TDepositShare &g : got) {
        auto *share = TQXDataClassObject::CreateDCO(d->GetListClass("Share"));
        share->SetString("GUID", g.Guid);
        share->SetString("Fullname", g.FullName);
        // Status and StatusTXT are set from the same flag and must agree: an approved share gets 3
        // and "Aktivní", any other 1 and "Čeká na autorizaci".
        share->SetByte("Status", g.Approved ? 3 : 1);
        share->SetString("StatusTXT", g.Approved ? "Aktivní"_cz : "Čeká na autorizaci"_cz);
        shares->Insert(share);
    }
    // The number of rows may have changed, so the sheet is rebuilt first and then filled from the
    // list.
    QXSheet1->RecreateSheet();
    QXSheet1->GetData();
    QXSheet1->update();
    // GetShares reports through found how many shares there are, while got holds those delivered.
    // With found 12 and 10 entries in got, the note names 12 and says the first 10 are shown; with
    // equal numbers nothing is said.
    if (found > got.size())
        QXMessageBox(TQXString("Služba DPN vrátila "_cz) + TQXString(std::to_string(found)) +
                         " sdílených schránek, zobrazuje se prvních "_cz + TQXString(std::to_string(got.size())) + ".",
                     "Upozornění"_cz, MB_OK | MB_ICONWARNING);
}

void TFDPNOptionFrame::ShareDPNButtonClick()
{
    TQXDataObject *d = GetData();
    if (!d)
        return;
    TPageWait wait("Probíhá aktualizace sdílení ..."_cz);
    EnsureDataModuleDPN();
    PageClient(*d).InviteUserToShare(d->GetString("ExternalGUID"), true);
    // Closed before the refresh, which puts up a wait window of its own.
    wait.Close();
    RefreshShares();
    // The identifier is cleared from the object first and the edit re-read afterwards; in the
    // opposite order the edit would still show the old text.
    d->SetString("ExternalGUID", TQXString());
    Reload(QXStringEdit5);
}

void TFDPNOptionFrame::RequestDPNButtonClick()
{
    TQXDataObject *d = GetData();
    if (!d)
        return;
    const TQXString body = DpnSharingOfferBody(d->GetString("Fullname"), d->GetString("GUID"));
    // Recipient and copy are left empty, so the message is passed on without an address. Only a
    // non-zero result leads to a message; success is silent.
    const int result = DpnSendMail.Get()(TQXString(), TQXString(),
                                         "Nabídka sdílení schránky Databáze porovnatelných nemovitostí"_cz, {},
                                         body);
    if (result != 0)
        QXMessageBox("Odeslání e-mailu se nezdařilo. Došlo k chybě při spouštění standardního poštovního klienta."_cz,
                     "Chyba", MB_OK | MB_ICONINFORMATION);
}

namespace {

// The dialog becomes the frame's owner and the second argument its parent widget. A plain function
// is used so that its address can be stored in the registry.
TQXFrame *MakeDpnPage(QWidget *dialog, QWidget *parent)
{
    return new TFDPNOptionFrame(dialog, parent);
}

}  // namespace

// Has to run before the options dialog collects its pages. Besides the page it registers the label
// of the service address together with the functions that read, check and keep it.
void RegisterDpnOptionsPage()
{
    AddOnce<TOptionsPageMaker>(ShellRegistry().OptionsPages, TOptionsPageMaker{"DPN", &MakeDpnPage});
    AddOnce<TServiceAddress>(ShellRegistry().ServiceAddresses,
                             TServiceAddress{"Adresa služby DPN:"_cz, &DepositAddress, &DepositAddressFault,
                                             &KeepDepositAddress});
}
