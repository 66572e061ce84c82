// TFDPNOptionFrame: the page "Databáze porovnatelných nemovitostí" of the options dialog, bound
// to the dialog's copy of the group "DPN": where the comparables live, the deposit account and
// its login test, the boxes shared with the user's box, sharing with another box and the offer
// of sharing by e-mail. The password edit is masked; the options keep it in the secret store.
#pragma once

#include "QXHooks.h"
#include "QXString.h"
#include "RPFrame.h"

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class TQXCheckBox;
class TQXSelection;
class TQXSheet;
class TQXStringEdit;

class TFDPNOptionFrame : public TQXFrame {
    Q_OBJECT
public:
    TFDPNOptionFrame(QWidget *owner, QWidget *parent);

    void LoginDPNButtonClick();
    void ShareDPNButtonClick();
    void RequestDPNButtonClick();
    // "Share" anew from the deposit: the active boxes, then those waiting for authorisation,
    // at most the client's bound (a note tells of more), behind the deposit's wait window
    // with "Přerušit" (message: its text).
    void RefreshShares();
    void RefreshShares(const char *message);

    TQXSelection *QXSelection1 = nullptr;
    TQXCheckBox *PrintPassportCheck = nullptr;
    TQXStringEdit *QXStringEdit1 = nullptr, *QXStringEdit2 = nullptr, *QXStringEdit3 = nullptr;
    TQXStringEdit *QXStringEdit4 = nullptr, *QXStringEdit5 = nullptr;
    QPushButton *LoginDPNButton = nullptr, *ShareDPNButton = nullptr, *RequestDPNButton = nullptr;
    TQXSheet *QXSheet1 = nullptr;

private:
    void Reload(TQXStringEdit *edit);
};

// The body of the sharing offer by e-mail for the user's full name and box identifier.
TQXString DpnSharingOfferBody(const TQXString &fullName, const TQXString &guid);

// How the offer is sent (to, cc, subject, attachments, body; SendMail's result): the program's
// mail route; tests record it.
using TDpnSendMail = std::function<int(const TQXString &, const TQXString &, const TQXString &,
                                       const std::vector<TQXString> &, const TQXString &)>;
extern TQXSeam<TDpnSendMail> DpnSendMail;

// Hands the options dialog this page for the group "DPN".
void RegisterDpnOptionsPage();
