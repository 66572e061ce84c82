// What the cost frames share: the document's side-bar entry of the cost approach, the
// equipment pictures and the description page.
#pragma once

#include "QXString.h"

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

class TQXComboBox;
class TQXDataObject;
// The description cell of a construction line ("Popis", its catalogue entry in "Select") over
// the equipment catalogue: the entries of the line's kind, element and column when the list
// drops down; when the cell is stored, a name not taken from the list is typed text ("Select"
// 0xFFFF) and the catalogue hears of each new name once, as the user's own entry or as used.
class TEquipmentDescriptionCell {
public:
    void DropDown(TQXComboBox *combo, TQXDataObject &line, uint8_t decree, uint32_t kind, uint8_t column);
    void Stored(const TQXComboBox *combo, TQXDataObject &line, uint32_t kind);

private:
    // the line's description as the catalogue last heard it
    TQXString FShown;
};

class TQXRichText;
// The "Popis" page of a frame: the rich text on the valued object's "Description" (the frame's
// second data object), in a nested frame "FTextEditorFrame1" that fills the page; category is the
// text-store category of the descriptions it offers (0: the general texts only).
QWidget *DescriptionPage(QWidget *owner, TQXRichText **text, uint16_t category = 0);
