// The main window's "Vygenerovat odhad pro systém KRT": the signed package of the active bank
// appraisal for the bank's target system, with the save dialog, the certificate choice and
// the wait window.
#pragma once

#include "QXHooks.h"
#include "QXString.h"

#include <functional>

class ICertificateChooser;
class TFMainWindow;
class TQXDataObject;
class TQXReview;

void InstallBankPackageCommand(TFMainWindow &w);

// The package of a checked appraisal (protocol null) or of one of its protocols: the wait
// window, the save dialog in folder proposing the name of proposed, one certificate choice
// for the whole command and the outcome on screen. makePdf writes the PDF under its name.
void RunBankPackageCommand(TFMainWindow &w, TQXReview *review, TQXDataObject *protocol, const TQXString &folder,
                           const TQXString &proposed, const std::function<bool(const TQXString &pdf)> &makePdf);

// The certificate choice of the command; null (the default): the program's dialog. Tests
// answer it.
extern TQXSeam<std::function<ICertificateChooser *()>> PackageCertificateChooser;
