// What the cost frames ask of their surroundings, and the pictures and description page they
// share.
#pragma once

#include <cstdint>
#include <vector>

class QWidget;

class TQXMethod;
// The method of the window or section page that hosts a frame: an object window (single or
// list item) up the parent chain, else a cost or income section page; null when none.
TQXMethod *FindHostMethod(QWidget *frame);
// The decree index byte of a frame: its host method's, else the low byte of the frame
// parameter its form was given for method frames, else the control lookup of the rules.
uint8_t FrameDecree(QWidget *frame);
class TQXReview;
// The document of the window that holds a frame: the list-item window's object's document, else
// the shell's lookup (appraisal and object windows).
TQXReview *CostOwnerReview(QWidget *frame);
// Year of the owning document's "Datum započtení" (the current year without one).
int CostValuationYear(QWidget *frame);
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
