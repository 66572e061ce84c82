// "Průvodce importem přehledu jednotek z CSV souboru": opens the unit list template in the
// desktop's spreadsheet program and imports a filled list into a unit overview
// (bank/UnitCsvImport.h).
#pragma once

#include "QXHooks.h"
#include "QXString.h"
#include "RPForm.h"

#include <functional>
#include <vector>

class QLabel;
class QProgressBar;
class TQXButton;
class TQXDataObject;

class TFCSVWizard : public TQXForm {
    Q_OBJECT
public:
    explicit TFCSVWizard(QWidget *parent = nullptr);

    // The overview the import fills (not owned); set by the opening page.
    TQXDataObject *ImportTarget = nullptr;

    // "Otevření vzorové tabulky v programu MS Excel": a copy of the shipped template, opened.
    void QXButton1Click();
    // "Načtení přehledu jednotek z CSV souboru": the import; the wizard closes when it ends.
    void QXButton2Click();
    // Whether an import added to the target.
    bool Imported() const { return FImported; }

    QLabel *WPRichText1, *QXLabel1;
    TQXButton *QXButton1, *QXButton2;
    QProgressBar *ProgressBar1;

private:
    bool FImported = false;
};

// The message box of the import's messages: one a line.
TQXString BQImportMessageText(const std::vector<TQXString> &messages);
