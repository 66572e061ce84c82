// Floors, unit quantities and extensions of a building.
#include "PodlaziLogic.h"

#include "Cp1250.h"
#include "Konstrukce.h"
#include "KVAElements.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXFormat.h"
#include "QXList.h"
#include "Vyhlaska.h"

#include <cmath>

uint16_t MakeUnitQuantities(TQXDataObject &data)
{
    TQXList *floors = data.GetList("Podlazi");
    TQXList *op = data.GetList("OP");
    if (!op)
        return 0;
    TQXDataClass *opClass = data.GetListClass("OP");
    // The list is emptied before the floors are read, so earlier lines and edits in it are lost,
    // and a record without floors ends with an empty list.
    op->Clear();
    const uint16_t n = floors ? floors->GetSize() : 0;
    for (uint16_t i = 0; i < n; ++i) {
        TQXDataObject *floor = ListElement(floors, i);
        if (!floor)
            continue;
        TQXDataObject *line = TQXDataClassObject::CreateDCO(opClass);
        line->SetByte("Typ", floor->GetByte("Typ"));
        line->SetByte("Idx", floor->GetByte("Idx"));
        line->SetString("Nazev", floor->GetString("Nazev"));
        line->SetByte("Pristavba", floor->GetByte("Pristavba"));
        // The brackets keep a compound area together: for an area of 3+4 the height would
        // otherwise multiply only the 4.
        TQXString text("(");
        text += floor->GetExpression("Plocha");
        text += ")*(";
        text += FormatFixed(floor->GetDouble("Vyska"), 2);
        text += ")";
        line->SetExpression("OP", TQXExpression(text));
        op->Insert(line);
    }
    // This is the size of the floor list, so a null element that was skipped above is still
    // counted.
    return n;
}

void FloorLineInserted(TQXList &list, uint16_t pos, bool copied)
{
    TQXDataObject *line = ListElement(&list, pos);
    if (!line)
        return;
    // The source sits at pos - 1, so pos - 2 is the line above it. With floor numbers 1, 1 a copy
    // at position 2 matches element 0 and keeps 1. A copy of a floor's only line differs from what
    // is above and becomes a new floor.
    if (copied && pos >= 2) {
        TQXDataObject *above = ListElement(&list, static_cast<uint16_t>(pos - 2));
        if (above && above->GetByte("Idx") == line->GetByte("Idx"))
            return;
    }
    // The size already includes the inserted line: a third line added to floors 1 and 2 gets
    // number 3.
    line->SetByte("Idx", static_cast<uint8_t>(list.GetSize()));
}

void FloorLineDeleted(TQXList &list, uint8_t idx)
{
    // The line must be out of the list before this call, or it would find itself and stop the
    // renumbering. Removing one of two lines with number 2 changes nothing; removing the only 1
    // from 1, 2, 2, 3 leaves 1, 1, 2.
    for (uint16_t i = 0; i < list.GetSize(); ++i)
        if (TQXDataObject *line = ListElement(&list, i); line && line->GetByte("Idx") == idx)
            return;
    for (uint16_t i = 0; i < list.GetSize(); ++i)
        if (TQXDataObject *line = ListElement(&list, i); line && line->GetByte("Idx") > idx)
            line->SetByte("Idx", static_cast<uint8_t>(line->GetByte("Idx") - 1));
}

bool FloorCellLocked(TQXList &list, uint16_t row, int column)
{
    // Row 0 has no line above and is thus the head of its floor; the test also keeps row - 1 from
    // wrapping.
    if ((column != 0 && column != 1) || row == 0)
        return false;
    TQXDataObject *line = ListElement(&list, row);
    TQXDataObject *above = ListElement(&list, static_cast<uint16_t>(row - 1));
    return line && above && line->GetByte("Idx") == above->GetByte("Idx");
}

void PropagateFloorHead(TQXList &list, uint16_t row, int column)
{
    TQXDataObject *head = ListElement(&list, row);
    if (!head || (column != 0 && column != 1))
        return;
    // The parts of a floor are adjacent, so the first different number ends the run. Lines above
    // row are not touched, so call this with the floor's first line.
    for (uint16_t i = row + 1; i < list.GetSize(); ++i) {
        TQXDataObject *line = ListElement(&list, i);
        if (!line || line->GetByte("Idx") != head->GetByte("Idx"))
            break;
        if (column == 0)
            line->SetByte("Typ", head->GetByte("Typ"));
        else
            line->SetString("Nazev", head->GetString("Nazev"));
    }
}

uint8_t CycleFloorType(TQXDataObject &line)
{
    const uint8_t now = line.GetByte("Typ");
    const uint8_t type = now < 2 ? static_cast<uint8_t>(now + 1) : 0;
    line.SetByte("Typ", type);
    return type;
}

void ExtensionDeleted(TQXDataObject &data, uint8_t p)
{
    // Both lists store the extension by position, so they have to be renumbered together.
    for (const char *name : {"Podlazi", "OP"}) {
        TQXList *list = data.GetList(name);
        for (uint16_t i = 0; list && i < list->GetSize(); ++i) {
            TQXDataObject *line = ListElement(list, i);
            if (!line)
                continue;
            const uint8_t x = line->GetByte("Pristavba");
            // 255 means the main part and must not be shifted. Deleting extension 1 turns 0, 1, 2,
            // 255 into 0, 255, 1, 255.
            if (x == p)
                line->SetByte("Pristavba", 255);
            else if (x > p && x != 255)
                line->SetByte("Pristavba", static_cast<uint8_t>(x - 1));
        }
    }
}

TSelItems ExtensionItems(TQXDataObject &data)
{
    TSelItems items;
    items.Add(255, "Původní část"_cz);
    TQXList *list = data.GetList("Pristavba");
    for (uint16_t i = 0; list && i < list->GetSize(); ++i)
        if (TQXDataObject *e = ListElement(list, i))
            items.Add(i, e->GetString("Nazev").ToCharPtr());
    items.AddEnd();
    return items;
}

TFloorAreaCaptions FloorAreaCaptions(uint8_t D)
{
    TFloorAreaCaptions c;
    c.Caption[0] = "Podlahové plochy jednotek:"_cz;
    c.Caption[1] = "Podlahové plochy balkonů:"_cz;
    c.Caption[2] = "Podlahové plochy teras a sklepů:"_cz;
    c.Caption[3] = "Podlahové plochy místností se zkoseným stropem pod 2m, místnosti sklepů a garáží v RD:"_cz;
    // This branch returns with the first and fourth captions from above and the fourth grid
    // visible. Below it the fourth grid is hidden, though its caption stays filled.
    if (IsVyhlaskaAtLeast(D, 13)) {
        c.Caption[1] = "Podlahové plochy balkonů, teras a pavlačí:"_cz;
        c.Caption[2] = "Podlahové plochy sklepů a půd, které nejsou místnostmi:"_cz;
        return c;
    }
    c.FourthVisible = false;
    c.Caption[2] = IsVyhlaskaAtMost(D, 8) ? "Podlahové plochy teras:"_cz : "Podlahové plochy teras a sklepů:"_cz;
    return c;
}

TQXString FloorAreaCellText(const TQXString &expression)
{
    TQXString text(expression);
    text += ";= ";
    const double v = expression.IsEmpty() ? std::nan("") : TQXExpression(expression).Evaluate();
    text += std::isnan(v) ? TQXString("???") : FormatFixed(v, 2);
    text += " m2";
    return text;
}
