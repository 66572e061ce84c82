// The main window's "Vygenerovat odhad pro systém KRT": the signed package of the active bank
// appraisal for the bank's target system, with the save dialog, the certificate choice and
// the wait window.
#pragma once

#include "QXHooks.h"

#include <functional>

class ICertificateChooser;
class TFMainWindow;

void InstallBankPackageCommand(TFMainWindow &w);

// The certificate choice of the command; null (the default): the program's dialog. Tests
// answer it.
extern TQXSeam<std::function<ICertificateChooser *()>> PackageCertificateChooser;
