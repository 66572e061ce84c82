// The main window's "Odeslat SPZ a PDF soubor emailem": the SPZ files and the report PDF of
// the active bank appraisal, with its Word, Excel and PDF documents, mailed to the bank.
#pragma once

#include "QXString.h"

#include <vector>

class TFMainWindow;
class TQXReview;

void InstallSPZMailCommand(TFMainWindow &w);

// A mail of a bank appraisal: to the client's contact ("Kontakt.Email") with the bank in copy,
// or to the bank alone; the subject is the client's company, or name, followed by subjectEnd.
struct TBankMail {
    TQXString To, Cc, Subject;
};
// The bank's address from the settings; empty after the message that says where to enter it.
TQXString BankMailAddressOrSay();
TBankMail MakeBankMail(TQXReview &review, const TQXString &bank, const char *subjectEnd);
// Sends with the program's body text; result 11 (attachments refused): its message and one
// retry without attachments. The first result.
int SendBankMail(const TBankMail &mail, const std::vector<TQXString> &attachments);
