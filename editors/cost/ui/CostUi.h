// What the cost frames share: the document's side-bar entry of the cost approach, the
// equipment pictures and the description page.
#pragma once

#include <cstdint>
#include <vector>

class QWidget;

// The two numbers of the document's side-bar entry of the cost approach (key 15 the current,
// 16 the future state): the property type and the valuation mode; 0 and 0 without the entry.
struct TBankEntry {
    int32_t PropertyType = 0, Mode = 0;
};
TBankEntry BankEntryOf(QWidget *frame, int32_t key);

class QPixmap;
// The pictures of the equipment catalogue's entries by the image number the catalogue gives
// them: 0 substandard, 1 standard, 2 above standard, 3 missing (tiles lettered as the quality
// columns "P", "S", "N", "C"), 8 the user's own entry; the numbers between are empty.
std::vector<QPixmap> EquipmentQualityImages();

class TQXRichText;
// The "Popis" page of a frame: the rich text on the valued object's "Description" (the frame's
// second data object), in a nested frame "FTextEditorFrame1" that fills the page; category is the
// text-store category of the descriptions it offers (0: the general texts only).
QWidget *DescriptionPage(QWidget *owner, TQXRichText **text, uint16_t category = 0);
