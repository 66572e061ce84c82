// The data classes of the second bank's appraisals (Varnesa): DC_YB_KONSTRUKCE_TISK,
// DC_YB_POZEMEK, DC_YB_OCENENI(_BS), DC_YB_PRISLUSENSTVI_ITEM, DC_YB_OCENENI_POZEMEK,
// DC_YB_VYNOS(_ITEM), DC_YB_JEDNOTKY(_ITEM), DC_YB_NALEZ, DC_YB_NAKLAD_ITEM, DC_YB_SN,
// DC_YB_REKAPITULACE, DC_SABEL_KEY, DC_YB_SUPERVIZE, DC_YB_AREAL_ITEM, DC_YB_ODHAD,
// DC_YB_ODHAD_V, DC_YB_PROTOKOL_V, DC_YB_PROTOKOL_ITEM_EXPORT. The protocol classes they share
// with the bank document are in BankData.h.
#pragma once

#include "QXHooks.h"

class TQXDataObject;

// The program's options group of the second bank ("External", "Interní odhad", the contact
// data of its expert block); without it a new appraisal is external and the block is empty.
extern TQXSeam<TQXDataObject *(*)()> SecondBankOptions;

// Registers the classes, with the protocol classes among them, in the order each class's nested
// classes come before it; the rules' classes come first. Safe to call more than once.
void RegisterSecondBankClasses();
// Unregisters them in reverse order (at the program's end).
void UnRegisterSecondBankClasses();
