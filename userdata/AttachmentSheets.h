// The sheets of an attachment (the DC_SOUBOR elements of a DC_PODKLAD's "Soubory"): what each
// kind ("Druh podkladu") is called on its tab and which of its files count, the totals the
// attachment keeps, the layout the picture wizard picks, and the quick entries of a name.
#pragma once

#include <cstdint>
#include <span>

class TQXDataObject;

enum : uint8_t { kSheetWord = 20, kSheetExcel = 21, kSheetPdf = 22, kSheetDocument = 30 };

// The tab caption of a kind (Windows-1250); "" for a kind without a frame.
const char *SheetCaption(int32_t kind);
// How many of "Soubor1" … "Soubor8" count for a sheet of the kind: the slots of a photo
// layout, one document file, all eight for an unknown kind.
int32_t SheetCountedFiles(int32_t kind);
// The photo layout the picture wizard builds for n chosen pictures (n ≥ 1).
int32_t WizardLayoutKind(int32_t pictures);
// The attachment's "Počet stran" (the sheets' page counts summed) and "Počet souboru" (the
// non-empty files each sheet's kind counts).
void SumAttachmentSheets(TQXDataObject &attachment);

struct TAttachmentQuickEntry {
    const char *Caption; // the button (Windows-1250)
    bool Photo;          // "IsFotodokumentace"
    const char *Name;    // written into "Text"
};
std::span<const TAttachmentQuickEntry> AttachmentQuickEntries();
