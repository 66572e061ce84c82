/*
 * Walks nested lists of attachment records and their file sets to total the embedded bytes, turns
 * that total into a bar position and a percentage text, and builds the display lines. The list
 * walkers share ForEachObject, and both line builders end in Line, differing in how they treat a
 * page count of zero. Nothing is kept between calls; the records handed in hold all the state.
 */
#include "Attachments.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXFormat.h"
#include "QXList.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>

namespace {

template <typename Visit>
void ForEachObject(TQXList *list, Visit visit)
{
    // A null list counts as empty, and entries that are not data objects are passed over.
    for (uint16_t i = 0; list && i < list->GetSize(); ++i)
        if (auto *o = dynamic_cast<TQXDataObject *>(list->GetItem(i)))
            visit(*o);
}

TBQAttachmentLine Line(TQXDataObject &record, bool showZero)
{
    TBQAttachmentLine line;
    line.SourceIcon = record.GetBool("Podklad");
    const bool attachment = record.GetBool("Příloha"_cz);
    line.AttachmentIcon = attachment;
    const uint32_t pages = record.GetDword("Počet stran"_cz);
    line.Columns.push_back(record.GetString("Text"));
    line.Columns.push_back(attachment && (showZero || pages != 0) ? FormatInt(pages, false) : TQXString());
    const TQXList *files = record.GetList("Soubory");
    line.Columns.emplace_back(files == nullptr || files->GetSize() == 0 ? "ne" : "ano");
    return line;
}

}  // namespace

uint64_t SumBQAttachmentSizes(TQXList *records)
{
    uint64_t sum = 0;
    ForEachObject(records, [&sum](TQXDataObject &record) {
        ForEachObject(record.GetList("Soubory"), [&sum](TQXDataObject &set) {
            // The slots are named "Soubor1" to "Soubor8"; a null slot adds nothing to the sum.
            for (int i = 1; i <= 8; ++i)
                if (TQXFile *file = set.GetFile(("Soubor" + std::to_string(i)).c_str()))
                    sum += file->GetSize();
        });
    });
    return sum;
}

int32_t BQAttachmentBarPosition(uint64_t size)
{
    // Clamping before the cast keeps the value within int32_t, whatever the 64-bit total.
    return static_cast<int32_t>(std::min(size, kBQAttachmentSizeLimit));
}

TQXString BQAttachmentBarText(uint64_t size)
{
    if (size == 0)
        return TQXString("0 %");
    // a tenth up at least: the bar's first pixel of fill stands for more than nothing
    const double tenths = std::max(1.0, std::round(static_cast<double>(size) * 1000.0 / kBQAttachmentSizeLimit));
    // 2097152 bytes make 500 tenths, so 50 percent; a single byte rounds to 0 and is lifted to one
    // tenth.
    return FormatFloat(tenths / 10.0, 1) + " %";
}

TBQAttachmentLine MakeBQAttachmentLine(TQXDataObject &record) { return Line(record, true); }

TBQAttachmentLine RedrawBQAttachmentLine(TQXDataObject &record)
{
    // a redraw is no edit: an unchanged count is not written again
    if (!record.GetBool("Příloha"_cz) && record.GetDword("Počet stran"_cz) != 0)
        record.SetDword("Počet stran"_cz, 0);
    return Line(record, false);
}

void SetBQSheetKindFlags(TQXDataObject &sheet)
{
    const uint8_t kind = sheet.GetByte("Druh podkladu");
    // Flag and kind numbers differ: kind 5 sets "IsDruhFoto33". False values are written too, so
    // changing the kind clears the earlier flag.
    const std::pair<const char *, bool> flags[] = {
        {"IsDruhFoto1", kind == 1 || kind == 30}, {"IsDruhFoto2", kind == 2}, {"IsDruhFoto3", kind == 3},
        {"IsDruhFoto33", kind == 5},              {"IsDruhFoto4", kind == 6}, {"IsDruhFoto5", kind == 7},
        {"IsDruhFoto6", kind == 8},               {"IsDruhFoto8", kind == 9},
    };
    for (const auto &[flag, on] : flags)
        sheet.SetBool(flag, on);
}

void SetBQSheetKindFlags(TQXList *records)
{
    ForEachObject(records, [](TQXDataObject &record) {
        ForEachObject(record.GetList("Soubory"), [](TQXDataObject &sheet) { SetBQSheetKindFlags(sheet); });
    });
}
