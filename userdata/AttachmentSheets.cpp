/*
 * Rules for the sheets of an attachment: caption, counted files, wizard layout and totals by kind.
 * The Word, Excel and PDF kinds are handled by constants, the other kinds go through the photo
 * layout lookup. SumAttachmentSheets applies the counting rule to each sheet and writes the totals
 * back into the attachment.
 */
#include "AttachmentSheets.h"

#include "Cp1250.h"
#include "PhotoLayouts.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXList.h"

#include <string>

const char *SheetCaption(int32_t kind)
{
    switch (kind) {
    case kSheetWord:
        return "Dokument Word";
    case kSheetExcel:
        return "Dokument Excel";
    case kSheetPdf:
        return "Dokument PDF";
    case kSheetDocument:
        return "Dokument";
    default:
        return PhotoLayoutOfKind(kind) ? "Fotodokumentace" : "";
    }
}

int32_t SheetCountedFiles(int32_t kind)
{
    if (kind == kSheetWord || kind == kSheetExcel || kind == kSheetPdf)
        return 1;
    const TPhotoLayout *layout = PhotoLayoutOfKind(kind);
    return layout ? static_cast<int32_t>(layout->Slots.size()) : 8;
}

int32_t WizardLayoutKind(int32_t pictures)
{
    // Indexed by the number of pictures: 4 pictures give layout 6, a negative number is taken as 0
    // and gives 1, and 7 or more give 9.
    static constexpr int32_t kByCount[] = {1, 1, 2, 3, 6, 7, 8};
    return pictures < 7 ? kByCount[pictures < 0 ? 0 : pictures] : 9;
}

void SumAttachmentSheets(TQXDataObject &attachment)
{
    // The totals start from zero and replace the stored ones, so a repeated call does not add up.
    // An attachment without a list gets 0 for both.
    uint32_t pages = 0, files = 0;
    TQXList *sheets = attachment.GetList("Soubory");
    for (uint16_t i = 0; sheets && i < sheets->GetSize(); ++i) {
        auto *sheet = dynamic_cast<TQXDataObject *>(sheets->GetItem(i));
        if (!sheet)
            continue;
        pages += sheet->GetDword("Počet stran"_cz);
        const int32_t counted = SheetCountedFiles(sheet->GetByte("Druh podkladu"));
        for (int32_t n = 1; n <= counted; ++n) {
            const std::string item = "Soubor" + std::to_string(n);
            const TQXFile *file = sheet->GetFile(item.c_str());
            if (file && !file->IsEmpty())
                ++files;
        }
    }
    attachment.SetDword("Počet stran"_cz, pages);
    attachment.SetDword("Počet souboru"_cz, files);
}

// The span points into a static array, so it stays valid after the return.
std::span<const TAttachmentQuickEntry> AttachmentQuickEntries()
{
    // Two spaces stay where the user writes the ownership sheet's number and the date.
    static constexpr TAttachmentQuickEntry kEntries[] = {
        {"Výpis z KN"_cz, false, "Výpis z katastru nemovitostí pro LV č.  ze dne  ."_cz},
        {"Snímek z katastrální mapy"_cz, false, "Snímek katastrální mapy ze dne  ."_cz},
        {"Fotodokumentace", true, "Fotodokumentace nemovitosti."},
        {"Mapa oblasti", false, "Mapa oblasti."},
    };
    return kEntries;
}
